#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/render/Model.h"

namespace th {

class GameObject;
class Transform;

// Models as data: assets/models/<key>.json, read and built once, then shared.
//
//   {"name": "chair", "contactShadow": true, "parts": [
//     {"name": "seat", "shape": "roundedBox", "size": [0.5, 0.08, 0.5], "radius": 0.03,
//      "position": [0, 0.45, 0], "rotation": [0, 0, 0], "color": "#E9A23B", "material": "wood",
//      "mirror": "xz"}]}
//
// "shape" is box, roundedBox, cylinder, sphere, cone, wedge or plane; "segments" sets the facets
// around round shapes; "mirror" ("x", "z" or "xz") adds copies mirrored across those axes (legs).
class ModelLibrary {
public:
    // The model of a key ("bed"), loaded on first use; null (logged) when missing or malformed.
    static std::shared_ptr<const Model> Get(std::string_view key);
    // Reads model text; nothing, with `error` set, on malformed input.
    static std::optional<Model> Parse(const std::string& text, std::string& error);
    // A game object drawing the model: MeshFilter + MeshRenderer with the model's shared materials.
    static GameObject* Instantiate(std::string_view key, Transform* parent = nullptr);
    static GameObject* Instantiate(const std::shared_ptr<const Model>& model, Transform* parent = nullptr);
    static void ClearCache();
};

}  // namespace th
