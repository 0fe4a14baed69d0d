#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ptr.h"
#include "platform/render/Sprite.h"

namespace th {

class SpriteRenderer;

// A frame-by-frame animation on the sprite renderer of its object: played or restarted, it shows its
// frames one after another at `framesPerSecond` and hides its object after the last one. The level's
// effect player and the ending screen restart these.
class SpriteRenderEffect : public Behaviour {
public:
    std::vector<std::shared_ptr<Sprite>> animationFrames;
    float framesPerSecond = 10.0f;
    Ptr<SpriteRenderer> spriteRenderer;  // the renderer on the object, found at start
    int32_t currentFrame = 0;
    float timer = 0.0f;  // seconds into the current frame
    bool isPlaying = false;

    SpriteRenderEffect() = default;
    SpriteRenderEffect(const SpriteRenderEffect&) = default;

    // From the first frame, the object shown; nothing without frames.
    void PlayAnimation();
    void StopAnimation();
    void PauseAnimation();
    void ResumeAnimation();
    // From the first frame, the object shown, whether or not there are frames.
    void RestartAnimation();

protected:
    void Start() override;
    void Update() override;

private:
    void BeginFromFirstFrame();
    void ShowFrame(int32_t index);
};

}  // namespace th
