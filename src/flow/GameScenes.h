#pragma once

#include <string>
#include <vector>

namespace th {

// The game's scenes as the launcher and tests boot them: scene files resolved by key ("Scene/Home" is
// assets/scenes/Home.json) and the build list of the start scene (0) and the main scene (1).
class GameScenes {
public:
    static constexpr const char* kStartScene = "Scene/Start";
    static constexpr const char* kMainScene = "Scene/Main";

    // Registers the build list and the scene file resolver (again after every engine reset).
    static void Install();
    // Whether the start scene ships in the assets folder.
    static bool Available();
    // The names under which scene files know the game's own components (keeps their registrations
    // linked into every program that boots the game).
    static std::vector<std::string> ComponentNames();
};

}  // namespace th
