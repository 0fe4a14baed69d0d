#pragma once

#include <memory>
#include <string_view>

#include "platform/render/Material.h"

namespace th {

// The named surface kinds models are drawn with ("matte", "wood", "fabric", "ceramic", "metal",
// "leaf", "glass", "glow"), each one shared material. Part colours live in the mesh's vertex
// colours, so one material serves every colour. Unknown names get "matte" (and a warning).
class MaterialLibrary {
public:
    static std::shared_ptr<Material> Get(std::string_view name);
    // How see-through a piece looks when the game switches its material to the blended form.
    static constexpr float kSeeThroughAlpha = 0.55f;
};

}  // namespace th
