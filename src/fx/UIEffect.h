#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ptr.h"
#include "platform/render/Sprite.h"

namespace th {

class Image;

// A frame-by-frame animation on a UI image that starts from its first frame whenever its object is
// activated and stays on its last frame when it ends.
class UIEffect : public Behaviour {
public:
    Ptr<Image> image;
    std::vector<std::shared_ptr<Sprite>> animationFrames;
    float framesPerSecond = 20.0f;
    int32_t currentFrame = 0;
    float frameDuration = 0.0f;  // seconds a frame shows
    float timer = 0.0f;
    bool isPlaying = false;

    UIEffect() = default;
    UIEffect(const UIEffect&) = default;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void ShowFrame(int32_t index);
};

}  // namespace th
