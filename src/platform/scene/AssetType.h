#pragma once

#include <string_view>

namespace th {

// The kinds of asset a scene or prefab file can name by key. Scenes are listed too: the resolver
// serves their text like prefabs.
enum class AssetType { Model, Mesh, Material, Sprite, AudioClip, Font, Prefab, Scene };

// "model", "mesh", ... for messages.
std::string_view AssetTypeName(AssetType type);

}  // namespace th
