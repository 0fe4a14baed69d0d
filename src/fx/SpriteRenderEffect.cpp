/*
 * Steps a sprite renderer through a list of sprites by elapsed time. Playing and restarting both
 * go through BeginFromFirstFrame, and Update then advances at most one frame per call. Stopping
 * and pausing only clear the playing flag, so resuming carries on from the frame and timer left
 * behind.
 */
#include "fx/SpriteRenderEffect.h"

#include "fx/FrameClock.h"
#include "platform/core/GameObject.h"
#include "platform/log/Debug.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace th {

TH_COMPONENT(SpriteRenderEffect, animationFrames, framesPerSecond, spriteRenderer);

void SpriteRenderEffect::Start() {
    if (!spriteRenderer) spriteRenderer = GetComponent<SpriteRenderer>();
    if (animationFrames.empty()) Debug::LogError("动画帧未设置！");
}

void SpriteRenderEffect::PlayAnimation() {
    if (animationFrames.empty()) return;
    BeginFromFirstFrame();
}

void SpriteRenderEffect::RestartAnimation() {
    BeginFromFirstFrame();
}

void SpriteRenderEffect::StopAnimation() {
    isPlaying = false;
}

void SpriteRenderEffect::PauseAnimation() {
    isPlaying = false;
}

void SpriteRenderEffect::ResumeAnimation() {
    if (!animationFrames.empty()) isPlaying = true;
}

void SpriteRenderEffect::BeginFromFirstFrame() {
    // The object was hidden when the last run ended, and Update needs it active again.
    gameObject()->SetActive(true);
    isPlaying = true;
    currentFrame = 0;
    timer = 0.0f;
    ShowFrame(0);
}

void SpriteRenderEffect::ShowFrame(int32_t index) {
    // Restarts come before the effect's first frame too (an effect waiting hidden in the scene).
    if (!spriteRenderer) spriteRenderer = GetComponent<SpriteRenderer>();
    // With no frames a restart leaves the sprite alone, and Update hides the object one period
    // later.
    if (!spriteRenderer || index < 0 || index >= static_cast<int32_t>(animationFrames.size())) return;
    spriteRenderer->sprite = animationFrames[static_cast<size_t>(index)];
}

void SpriteRenderEffect::Update() {
    if (!isPlaying) return;
    timer += Time::deltaTime();
    if (!FrameClock::Due(timer, 1.0f / framesPerSecond)) return;
    currentFrame += 1;
    // The last frame also gets its full period: 3 frames at 10 per second hide the object after
    // about 0.3 s.
    if (currentFrame < static_cast<int32_t>(animationFrames.size())) {
        ShowFrame(currentFrame);
    } else {
        isPlaying = false;
        gameObject()->SetActive(false);
    }
}

}  // namespace th
