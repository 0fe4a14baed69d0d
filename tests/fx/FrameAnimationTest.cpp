/*
 * Plays two kinds of frame animation over generated sprites and checks which frame is on show at
 * each engine frame. MakeFrames supplies the sprites and FrameOf turns the one on show back into
 * its index, so a run can be compared as a list of numbers. The sprite effect hides its object at
 * the end, while the UI effect stays visible on its last frame. Both report missing frames as an
 * error, which the shared log capture picks up.
 */
#include <memory>
#include <string>
#include <vector>

#include "fx/SpriteRenderEffect.h"
#include "fx/UIEffect.h"
#include "platform/core/GameObject.h"
#include "platform/log/LogCapture.h"
#include "platform/render/ProceduralSprites.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "support/EngineFixture.h"

namespace th::test {
namespace {

class FrameAnimationTest : public EngineFixture {
protected:
    // n distinct frames (the same icon at different pixel sizes).
    static std::vector<std::shared_ptr<Sprite>> MakeFrames(int n) {
        std::vector<std::shared_ptr<Sprite>> frames;
        for (int i = 0; i < n; ++i)
            frames.push_back(ProceduralSprites::Get("star", 16 + 8 * i));
        return frames;
    }
    // The index of the frame the sprite is, -1 when none.
    static int FrameOf(const std::shared_ptr<Sprite>& sprite,
                       const std::vector<std::shared_ptr<Sprite>>& frames) {
        for (size_t i = 0; i < frames.size(); ++i)
            if (frames[i] == sprite) return static_cast<int>(i);
        return -1;
    }

    // A member, so it is already listening when a test body adds its components.
    LogCapture logs;
};

TEST_F(FrameAnimationTest, ASpriteEffectShowsEachFrameForItsTimeAndHidesWhenItsTimeIsUp) {
    // An effect waiting hidden in the scene, restarted before it ever ran: 5 frames at 10 per second.
    GameObject* go = GameObject::Create("Puff");
    go->SetActive(false);
    auto* renderer = go->AddComponent<SpriteRenderer>();
    auto* effect = go->AddComponent<SpriteRenderEffect>();
    effect->animationFrames = MakeFrames(5);
    effect->framesPerSecond = 10.0f;

    effect->RestartAnimation();
    EXPECT_TRUE(go->activeSelf());
    std::vector<int> shown;
    // The sprite is read before the frame is stepped, so the first entry is what the restart
    // itself put up. The limit of 40 ends the loop if the effect never hides; 30 entries are
    // expected.
    for (int frame = 0; frame < 40 && go->activeSelf(); ++frame) {
        shown.push_back(FrameOf(renderer->sprite, effect->animationFrames));
        Frames(1);
    }
    // 0.1 s is 6 frames at 60 fps: each sprite 6 times, then hidden exactly 0.5 s after the restart.
    std::vector<int> expected;
    for (int f = 0; f < 5; ++f)
        expected.insert(expected.end(), 6, f);
    EXPECT_EQ(shown, expected);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_FALSE(effect->isPlaying);

    // A restart plays it again from the first frame; a pause holds the frame, a resume goes on.
    effect->RestartAnimation();
    // Frames 0 to 5 show sprite 0, so after 7 frames sprite 1 is up.
    Frames(7);
    EXPECT_EQ(FrameOf(renderer->sprite, effect->animationFrames), 1);
    effect->PauseAnimation();
    // Without the pause, 7 + 30 frames would run past the effect's 30 and hide the object.
    Frames(30);
    EXPECT_EQ(FrameOf(renderer->sprite, effect->animationFrames), 1);
    EXPECT_TRUE(go->activeSelf());
    effect->ResumeAnimation();
    // The paused time does not count: 7 + 6 = 13 frames played, and 13 / 6 rounds down to sprite
    // 2.
    Frames(6);
    EXPECT_EQ(FrameOf(renderer->sprite, effect->animationFrames), 2);
    EXPECT_TRUE(logs.messages(LogLevel::Error).empty());
}

TEST_F(FrameAnimationTest, ASpriteEffectWithoutFramesSaysSoAndDoesNotPlay) {
    GameObject* go = GameObject::Create("Empty");
    go->AddComponent<SpriteRenderer>();
    auto* effect = go->AddComponent<SpriteRenderEffect>();
    Frames(1);
    // Comparing the whole list also proves that the error is logged once.
    EXPECT_EQ(logs.messages(LogLevel::Error), std::vector<std::string>{"动画帧未设置！"});
    // Hidden first, so that a PlayAnimation that switched the object on despite having no frames
    // would show.
    go->SetActive(false);
    effect->PlayAnimation();
    EXPECT_FALSE(go->activeSelf());
    EXPECT_FALSE(effect->isPlaying);
    effect->ResumeAnimation();
    EXPECT_FALSE(effect->isPlaying);
}

TEST_F(FrameAnimationTest, AUIEffectStartsOnEveryActivationAndStaysOnItsLastFrame) {
    GameObject* go = GameObject::Create("Sparkle");
    go->SetActive(false);
    auto* image = go->AddComponent<Image>();
    auto* effect = go->AddComponent<UIEffect>();
    effect->image = image;
    effect->animationFrames = MakeFrames(3);
    effect->framesPerSecond = 20.0f;  // 3 engine frames each

    go->SetActive(true);
    // Activation derives the duration from the rate: 1 / 20 = 0.05 s.
    EXPECT_FLOAT_EQ(effect->frameDuration, 0.05f);
    std::vector<int> shown;
    for (int frame = 0; frame < 12; ++frame) {
        shown.push_back(FrameOf(image->sprite, effect->animationFrames));
        Frames(1);
    }
    // Three sprites of three frames fill 9 entries; the last 3 show the final sprite being held.
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 0, 1, 1, 1, 2, 2, 2, 2, 2, 2}));
    EXPECT_FALSE(effect->isPlaying);
    EXPECT_TRUE(go->activeSelf());

    go->SetActive(false);
    go->SetActive(true);
    // No frame is stepped here, so the activation alone has to bring back the first sprite.
    EXPECT_EQ(FrameOf(image->sprite, effect->animationFrames), 0);
    EXPECT_TRUE(effect->isPlaying);
}

TEST_F(FrameAnimationTest, AUIEffectWithoutFramesSaysSoWhenMadeAndNeverPlays) {
    GameObject* go = GameObject::Create("Broken");
    go->AddComponent<Image>();
    auto* effect = go->AddComponent<UIEffect>();
    // The object is active, so the error is expected as soon as the component is added, before a
    // frame runs.
    EXPECT_EQ(logs.messages(LogLevel::Error), std::vector<std::string>{"动画帧数组为空！"});
    EXPECT_FALSE(effect->isPlaying);
    Frames(3);
    EXPECT_EQ(effect->currentFrame, 0);
}

}  // namespace
}  // namespace th::test
