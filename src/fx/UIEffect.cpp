#include "fx/UIEffect.h"

#include "fx/FrameClock.h"
#include "platform/core/GameObject.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"

namespace th {

TH_COMPONENT(UIEffect, image, animationFrames, framesPerSecond);

void UIEffect::Awake() {
    if (!image) image = GetComponent<Image>();
    if (animationFrames.empty()) {
        Debug::LogError("动画帧数组为空！");
        return;
    }
    frameDuration = 1.0f / framesPerSecond;
    isPlaying = false;
}

void UIEffect::OnEnable() {
    currentFrame = 0;
    timer = 0.0f;
    // Without frames there is nothing to start (the error was logged when the object was made).
    isPlaying = !animationFrames.empty();
    ShowFrame(0);
}

void UIEffect::ShowFrame(int32_t index) {
    if (!image || index < 0 || index >= static_cast<int32_t>(animationFrames.size())) return;
    image->sprite = animationFrames[static_cast<size_t>(index)];
}

void UIEffect::Update() {
    if (!isPlaying) return;
    timer += Time::deltaTime();
    // Frames given after the object was made still play at their rate.
    const float period = frameDuration > 0.0f ? frameDuration : 1.0f / framesPerSecond;
    if (!FrameClock::Due(timer, period)) return;
    currentFrame += 1;
    if (currentFrame < static_cast<int32_t>(animationFrames.size())) {
        ShowFrame(currentFrame);
    } else {
        isPlaying = false;  // the last frame stays
    }
}

}  // namespace th
