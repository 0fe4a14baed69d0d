#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"

namespace th {

enum class LightType { Directional = 1 };

// A light shining along its transform's forward direction. The renderer uses the brightest active
// directional light as the key light of the flat-shaded look (a warm default when there is none).
class Light : public Behaviour {
public:
    LightType type = LightType::Directional;
    Color color{1.0f, 0.95f, 0.86f, 1.0f};
    float intensity = 1.0f;

    static const std::vector<Light*>& allEnabled();
    // The brightest enabled directional light, or null.
    static Light* mainDirectional();

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool receivesUpdates() const override { return false; }
};

}  // namespace th
