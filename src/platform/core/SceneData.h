#pragma once

#include <string>
#include <vector>

namespace th {

class GameObject;

// Engine-side record of one scene. Game code holds Scene handles instead.
struct SceneData {
    int handle = 0;
    std::string name;
    std::string path;
    int buildIndex = -1;
    bool loaded = false;     // finished loading and activated
    bool activated = false;  // objects may receive lifecycle messages
    bool keepAlive = false;  // the scene of objects kept across loads
    std::vector<GameObject*> roots;

    void RemoveRoot(GameObject* go);
};

}  // namespace th
