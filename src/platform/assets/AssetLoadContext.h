#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

namespace th {

// What a loader gets to build one asset: its key, type and file, the file's bytes, and the assets
// it depends on (already loaded; they stay loaded as long as this asset is).
class AssetLoadContext {
public:
    using DependencyLookup =
        std::function<std::shared_ptr<void>(std::string_view key, std::type_index type, std::string& error)>;

    AssetLoadContext(std::string key, std::string type, std::string file, std::span<const std::uint8_t> bytes,
                     DependencyLookup dependencies)
        : key_(std::move(key)),
          type_(std::move(type)),
          file_(std::move(file)),
          bytes_(bytes),
          dependencies_(std::move(dependencies)) {}

    const std::string& key() const { return key_; }
    const std::string& type() const { return type_; }
    const std::string& file() const { return file_; }
    std::span<const std::uint8_t> bytes() const { return bytes_; }
    std::string_view text() const {
        return std::string_view(reinterpret_cast<const char*>(bytes_.data()), bytes_.size());
    }

    // One of this asset's dependencies (as the catalog lists them), as a T; null with the failure
    // recorded when it is not a listed dependency or not a T.
    template <class T>
    std::shared_ptr<T> Dependency(std::string_view key) {
        return std::static_pointer_cast<T>(Dependency(key, std::type_index(typeid(T))));
    }
    std::shared_ptr<void> Dependency(std::string_view key, std::type_index type) {
        std::string error;
        std::shared_ptr<void> asset = dependencies_ ? dependencies_(key, type, error) : nullptr;
        if (!asset) Fail(error.empty() ? "no dependency '" + std::string(key) + "'" : error);
        return asset;
    }

    // The loader's own failure message; a loader that returns null should say why here.
    void Fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
    }
    const std::string& error() const { return error_; }

private:
    std::string key_;
    std::string type_;
    std::string file_;
    std::span<const std::uint8_t> bytes_;
    DependencyLookup dependencies_;
    std::string error_;
};

}  // namespace th
