#pragma once

#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"

namespace th {

// The components of one kind that are active and enabled, in the order they were enabled. Components
// Add themselves in OnEnable and Remove themselves in OnDisable; Engine::Reset empties the set.
template <class T>
class EnabledSet {
public:
    static const std::vector<T*>& items() { return List(); }
    static void Add(T* component) { List().push_back(component); }
    static void Remove(T* component) {
        auto& list = List();
        list.erase(std::remove(list.begin(), list.end(), component), list.end());
    }

private:
    static std::vector<T*>& List() {
        static std::vector<T*> list;
        static bool hooked = [] {
            Engine::AddResetHook([] { list.clear(); });
            return true;
        }();
        (void)hooked;
        return list;
    }
};

}  // namespace th
