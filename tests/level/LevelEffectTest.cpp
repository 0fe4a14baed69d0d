/*
 * Checks the player of the level's four furniture effects. A play call must show the hidden effect
 * at the given point, turned like the main camera, start it at its first frame, and send its sound
 * and log line. When its frames run out the effect hides itself again. The sound does not depend
 * on the effect being there.
 */
#include <functional>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "fx/SpriteRenderEffect.h"
#include "level/furniture/LevelEffect.h"
#include "platform/render/Camera.h"
#include "platform/render/ProceduralSprites.h"
#include "platform/render/SpriteRenderer.h"
#include "support/MathAsserts.h"

namespace th::test {
namespace {

using Sound = LevelServices::Sound;

class LevelEffectTest : public LevelTestBase {
protected:
    // An effect waiting hidden in the scene, as the level's effect player keeps its four.
    SpriteRenderEffect* Effect(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        // Hidden before its components are added, so that being active later can come only from a
        // play call.
        go->SetActive(false);
        go->AddComponent<SpriteRenderer>();
        auto* effect = go->AddComponent<SpriteRenderEffect>();
        effect->animationFrames = {ProceduralSprites::Get("star", 32), ProceduralSprites::Get("star", 64)};
        return effect;
    }
};

TEST_F(LevelEffectTest, EachEffectPlaysAtItsPlaceFacingTheCameraWithItsSoundAndLogLine) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    // A turn unlike the effects' own starting rotation, so the rotation check passes only if the
    // play call really turned them.
    cameraObject->transform()->SetRotation(Quaternion::Euler(30, 45, 0));
    cameraObject->AddComponent<Camera>();
    auto* player = GameObject::Create("Effect")->AddComponent<LevelEffect>();
    player->GetFormBox = Effect("GetFormBox");
    player->ChangeFuniture = Effect("ChangeFuniture");
    player->UpdateFUniture = Effect("UpdateFUniture");
    player->Remove = Effect("Remove");

    struct Case {
        SpriteRenderEffect* effect;
        std::function<void(Vector3)> play;
        Sound sound;
        std::vector<std::string> log;
    };
    // Built after the four effects are assigned, since the rows take their raw pointers here. The
    // lambdas give the calls one shape, as PlayUpdateFUniture also wants a scale.
    const Case cases[] = {
        {player->GetFormBox.get(),
         [&](Vector3 p) { player->PlayGetFormBox(p); },
         Sound::GetFormBoxEffect,
         {}},
        {player->ChangeFuniture.get(),
         [&](Vector3 p) { player->PlayChangeFuniture(p); },
         Sound::ChangeFunitureEffect,
         {"changefuniture"}},
        {player->UpdateFUniture.get(),
         [&](Vector3 p) { player->PlayUpdateFUniture(p, Vector3(2, 2, 2)); },
         Sound::UpdateFUnitureEffect,
         {"updfuniture"}},
        {player->Remove.get(), [&](Vector3 p) { player->PlayRemove(p); }, Sound::RemoveEffect, {}},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect->name());
        sounds.clear();
        logs.Clear();
        // x runs from 1 to 4, so an effect played in another's place would stand at the wrong
        // point. No frame passes before the checks: the first sprite has to show at once.
        Vector3 at(x += 1, 0.5f, -2);
        c.play(at);
        EXPECT_TRUE(c.effect->gameObject()->activeSelf());
        EXPECT_TRUE(c.effect->isPlaying);
        EXPECT_EQ(c.effect->currentFrame, 0);
        EXPECT_EQ(c.effect->GetComponent<SpriteRenderer>()->sprite, c.effect->animationFrames[0]);
        ExpectNear(c.effect->transform()->position(), at, 1e-6f);
        EXPECT_TRUE(c.effect->transform()->rotation() == cameraObject->transform()->rotation());
        EXPECT_EQ(sounds, std::vector<Sound>{c.sound});
        EXPECT_EQ(logs.messages(LogLevel::Info), c.log);
    }
    // The scale goes to the effect it was given for: Remove, played after it, keeps its size of 1.
    ExpectNear(player->UpdateFUniture->transform()->localScale(), Vector3(2, 2, 2), 1e-6f);
    ExpectNear(player->Remove->transform()->localScale(), Vector3(1, 1, 1), 1e-6f);
    // Each hides again when its frames are over.
    Frames(20);
    // No frame ran during the first loop, so all four were still showing when the 20 frames (a
    // third of a second) began.
    for (const Case& c : cases)
        EXPECT_FALSE(c.effect->gameObject()->activeSelf());
}

// None of the player's effects is assigned here, so the play calls have to pass over the empty
// reference and still reach the sound, in the order of the calls.
TEST_F(LevelEffectTest, AMissingEffectStillPlaysItsSound) {
    auto* player = GameObject::Create("Effect")->AddComponent<LevelEffect>();
    player->PlayRemove(Vector3::zero());
    player->PlayGetFormBox(Vector3::zero());
    EXPECT_EQ(sounds, (std::vector<Sound>{Sound::RemoveEffect, Sound::GetFormBoxEffect}));
}

}  // namespace
}  // namespace th::test
