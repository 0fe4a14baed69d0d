#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "platform/assets/AssetSystem.h"
#include "platform/assets/AsyncOperationHandle.h"

namespace th {

// What an asset is loaded as: its type, and how the keyed asset system loads that type and gives its
// result (always a std::shared_ptr<T>).
struct AssetRequest {
    std::type_index type = std::type_index(typeid(void));
    std::function<AsyncOperationHandle<>(const std::string& key)> startLoad;
    std::function<std::any(const AsyncOperationHandle<>& handle)> result;

    template <class T>
    static AssetRequest Of() {
        return AssetRequest{std::type_index(typeid(T)),
                            [](const std::string& key) {
                                return AsyncOperationHandle<>(AssetSystem::LoadAssetAsync<T>(key));
                            },
                            [](const AsyncOperationHandle<>& handle) -> std::any {
                                return handle.Convert<std::shared_ptr<T>>().Result();
                            }};
    }
};

}  // namespace th
