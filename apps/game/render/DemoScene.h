#pragma once

namespace th {
class Camera;
class GameObject;
}  // namespace th

namespace th::app {

// The room the game shows while no level content exists: a furnished corner under the level
// camera's view (orthographic, 30 degrees down, 45 around), a warm key light and, once the UI
// library draws, a canvas with a title and icons.
struct DemoScene {
    GameObject* root = nullptr;
    Camera* camera = nullptr;
    GameObject* bed = nullptr;
    GameObject* table = nullptr;

    static DemoScene Build();
};

}  // namespace th::app
