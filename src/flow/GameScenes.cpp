/*
 * Connects the game's scenes and components to the scene system. Install sets up scene files and
 * the build order, Available tells whether the start scene can be found, and ComponentNames
 * gathers registered component names while also keeping their registrations linked in.
 */
#include "flow/GameScenes.h"

#include <string>
#include <typeinfo>

#include "ads/AdsContr.h"
#include "ads/QuorAnalyticsManager.h"
#include "ads/ThreadedCallbackManager.h"
#include "data/DataManager.h"
#include "flow/CoroutinesDummy.h"
#include "flow/GameInit.h"
#include "flow/GameManager.h"
#include "flow/InputManager.h"
#include "flow/MusicController.h"
#include "home/BrushButton.h"
#include "home/BrushManager.h"
#include "home/HomeManager.h"
#include "home/HomeSaverManager.h"
#include "home/HomeUpgrade.h"
#include "level/play/LevelComponents.h"
#include "map/AccomplishmentItem.h"
#include "map/AccomplishmentUI.h"
#include "map/BigMapUI.h"
#include "map/CloudEffect.h"
#include "map/MapButton.h"
#include "map/MapConfig.h"
#include "map/MapManager.h"
#include "platform/scene/AssetType.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneAssets.h"
#include "platform/scene/SceneFiles.h"
#include "ui/BasePanel.h"
#include "ui/HomUI.h"
#include "ui/UIManager.h"

namespace th {

// The player data rides on the game manager's object in the main scene.
TH_COMPONENT(DataManager);

// Scenes loaded by index depend on the list set here, so this has to run before GameInit asks for
// the main scene.
void GameScenes::Install() {
    SceneFiles::Install();
    // Position in the list is the build index: the start scene is 0 and the main scene is 1, the
    // number GameInit loads. Inserting a scene between them would make GameInit load the wrong
    // one.
    SceneFiles::SetBuildList({kStartScene, kMainScene});
}

bool GameScenes::Available() {
    // Needed by the resolver's signature; its text is dropped, since callers get just a yes or no.
    std::string error;
    return SceneAssets::resolver().Exists(AssetType::Scene, kStartScene, error);
}

// Returns the names of the types in the array in their order, followed by the level components. A
// component whose source file nothing else refers to belongs in the array, or the linker may leave
// its registration out.
std::vector<std::string> GameScenes::ComponentNames() {
    // Naming each type keeps its translation unit, and with it its registration, in the program.
    const std::type_info* types[] = {&typeid(GameInit),
                                     &typeid(GameManager),
                                     &typeid(DataManager),
                                     &typeid(MusicController),
                                     &typeid(CoroutinesDummy),
                                     &typeid(InputManager),
                                     &typeid(UIManager),
                                     &typeid(BasePanel),
                                     &typeid(HomUI),
                                     &typeid(AdsContr),
                                     &typeid(QuorAnalyticsManager),
                                     &typeid(ThreadedCallbackManager),
                                     &typeid(HomeManager),
                                     &typeid(HomeSaverManager),
                                     &typeid(HomeUpgrade),
                                     &typeid(BrushManager),
                                     &typeid(BrushButton),
                                     &typeid(MapManager),
                                     &typeid(CloudEffect),
                                     &typeid(MapButton),
                                     &typeid(MapConfig),
                                     &typeid(BigMapUI),
                                     &typeid(AccomplishmentUI),
                                     &typeid(AccomplishmentItem)};
    std::vector<std::string> names;
    // The names come from the registry, not from typeid, whose own text differs between compilers.
    for (const std::type_info* type : types)
        names.push_back(ComponentRegistry::NameOf(*type));
    // The level components keep their own list, so one added there appears here without a change.
    for (const std::string& name : LevelComponents::Names())
        names.push_back(name);
    return names;
}

}  // namespace th
