#pragma once

namespace th {
class Camera;
class GameObject;
}  // namespace th

namespace th::app {

// The room the game shows while no level content exists: a furnished corner under the level
// camera's view (orthographic, 30 degrees down, 45 around), a warm key light, and a canvas with the
// currency counters, a title banner and a tray with a progress bar and buttons.
struct DemoScene {
    GameObject* root = nullptr;
    Camera* camera = nullptr;
    GameObject* bed = nullptr;
    GameObject* table = nullptr;
    GameObject* canvas = nullptr;
    GameObject* title = nullptr;  // the banner's text object

    static DemoScene Build();
};

}  // namespace th::app
