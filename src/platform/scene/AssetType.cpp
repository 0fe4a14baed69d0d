/*
 * Gives the words that messages use for each kind of asset.
 */
#include "platform/scene/AssetType.h"

namespace th {

std::string_view AssetTypeName(AssetType type) {
    switch (type) {
        case AssetType::Model:
            return "model";
        case AssetType::Mesh:
            return "mesh";
        case AssetType::Material:
            return "material";
        case AssetType::Sprite:
            return "sprite";
        case AssetType::AudioClip:
            return "audio clip";
        case AssetType::Font:
            return "font";
        case AssetType::Prefab:
            return "prefab";
        case AssetType::Scene:
            return "scene";
    }
    // Reached only by a value outside the enumerators; leaving out a default case lets compilers
    // warn about an unnamed kind.
    return "asset";
}

}  // namespace th
