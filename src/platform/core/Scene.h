#pragma once

#include <string>
#include <vector>

namespace th {

class GameObject;

// A value handle to a loaded (or loading) scene; stays safe to hold after the scene is gone
// (IsValid turns false).
class Scene {
public:
    Scene() = default;
    explicit Scene(int handle) : handle_(handle) {}

    bool IsValid() const;
    int handle() const { return handle_; }
    std::string name() const;
    std::string path() const;
    int buildIndex() const;
    bool isLoaded() const;
    int rootCount() const;
    std::vector<GameObject*> GetRootGameObjects() const;

    friend bool operator==(const Scene& a, const Scene& b) { return a.handle_ == b.handle_; }

private:
    int handle_ = 0;
};

}  // namespace th
