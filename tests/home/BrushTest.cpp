/*
 * Builds a small room around one paintable wall and checks how a paint is chosen, paid for, shown
 * and saved. Open wires the room by hand and runs a frame, a test then picks paints through the
 * brush, and the results are read from the brush's record, the wall's material, the button's
 * sprite, the wallet and the log. A saved record has to be on disk before Open, and Leave must
 * come before a second Open.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HomeFixture.h"
#include "home/BrushButton.h"
#include "home/BrushManager.h"
#include "level/play/CurrentLevelManager.h"
#include "level/play/CurrentLevelSaver.h"
#include "platform/render/MeshRenderer.h"
#include "platform/serial/JsonUtility.h"

using namespace th;

namespace {

// A fixture room with one paintable wall: paint 0 (owned from the start), paint 1 for 10 diamonds,
// paint 2 for 5 stars. The room is built anew for each opening, as a level scene would be.
class BrushTest : public test::HomeWorld {
protected:
    void Open() {
        // The room's name is also the start of its save file's name, BrushRoom_save.json, which a
        // test below writes by hand. Change both together.
        GameObject* room = GameObject::Create("BrushRoom");
        level = room->AddComponent<CurrentLevelManager>();
        saver = room->AddComponent<CurrentLevelSaver>();
        level->Saver = saver;
        GameObject* effects = GameObject::Create("Effect", room->transform());
        level->Effect = effects->AddComponent<LevelEffect>();
        GameObject* sparkle = GameObject::Create("UpdateFUniture", effects->transform());
        level->Effect->UpdateFUniture = sparkle->AddComponent<SpriteRenderEffect>();

        GameObject* wall = GameObject::Create("Wall", room->transform());
        // A turn of its own, so that a test can see the lean added to it without replacing it.
        wall->transform()->SetLocalEulerAngles({0, 90, 0});
        renderer = wall->AddComponent<MeshRenderer>();
        brush = wall->AddComponent<BrushManager>();
        for (size_t i = 0; i < paints.size(); ++i) {
            BrushConfig paint;
            paint.TargetMaterial = paints[i];
            paint.Count = i == 1 ? 10 : i == 2 ? 5 : 0;
            paint.Type = i == 2 ? MoneyType::Star : MoneyType::Jem;
            brush->configs.push_back(paint);
        }
        brush->MeshRenderers.emplace_back(renderer);
        GameObject* buttonObject = GameObject::Create("BrushButton", room->transform());
        // A place away from the origin, so that the sparkle is seen to move to the button.
        buttonObject->transform()->SetPosition({1, 2, 3});
        image = buttonObject->AddComponent<Image>();
        image->sprite = normal;
        button = buttonObject->AddComponent<BrushButton>();
        button->manager = brush;
        button->_Finishsprite = finished;
        brush->_button = button;
        saver->BrushManagers.emplace_back(brush);
        // Everything is linked before this frame runs, so that the components find their room,
        // effect and button in place when they start.
        Frames(1);
    }
    // Runs a frame after Destroy so that the room is really gone. The raw pointers below are stale
    // from here until the next Open sets them again.
    void Leave() {
        Object::Destroy(level->gameObject());
        Frames(1);
    }
    int32_t Current() const { return brush->ManagerSaver.CurrentId; }

    // Held by the fixture, not by the room, so the same materials are there after a reload and can
    // be compared by pointer.
    std::vector<std::shared_ptr<Material>> paints{std::make_shared<Material>("Paint0"),
                                                  std::make_shared<Material>("Paint1"),
                                                  std::make_shared<Material>("Paint2")};
    // Two different sprites, so the one on the button tells whether it shows its normal or its
    // finished look.
    std::shared_ptr<Sprite> normal = ProceduralSprites::Get("coin", 32);
    std::shared_ptr<Sprite> finished = ProceduralSprites::Get("tick", 32);
    // The objects behind these pointers belong to the room: they are null before the first Open
    // and valid until Leave.
    CurrentLevelManager* level = nullptr;
    CurrentLevelSaver* saver = nullptr;
    BrushManager* brush = nullptr;
    BrushButton* button = nullptr;
    MeshRenderer* renderer = nullptr;
    Image* image = nullptr;
};

TEST_F(BrushTest, ANewRecordOwnsTheFirstPaintAndShowsIt) {
    Open();
    EXPECT_EQ(brush->ManagerSaver.CurrentId, 0);
    EXPECT_EQ(brush->ManagerSaver.HasBuy, std::vector<int32_t>{0});
    EXPECT_EQ(renderer->sharedMaterial(), paints[0]);
    EXPECT_TRUE(logs.Contains("Finish!"));
    EXPECT_EQ(image->sprite, normal);
    // The brush object leans back by 25 degrees and keeps its turn.
    EXPECT_NEAR(brush->transform()->localEulerAngles().x, 25.0f, 1e-3f);
    EXPECT_NEAR(brush->transform()->localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_NEAR(brush->baseRotate.x, 25.0f, 1e-6f);
}

TEST_F(BrushTest, ASavedLaterPaintComesBackFinished) {
    LevelSaver save;
    BrushManagerSaver record(0);
    record.CurrentId = 2;
    record.HasBuy = {0, 2};
    save.BrushManagerSavers.push_back(record);
    // Written before Open, so that the room finds the record when it starts.
    ASSERT_TRUE(folder->Write("BrushRoom_save.json", JsonUtility::ToJson(save)));
    Open();
    EXPECT_EQ(renderer->sharedMaterial(), paints[2]);
    EXPECT_EQ(image->sprite, finished);
}

TEST_F(BrushTest, ChoosingAPaintPaysOnceAndRefusesWhatCannotBePaid) {
    // One choice of paint, the money held before it and what has to be true after it.
    struct Case {
        int32_t paint;
        int32_t diamonds, stars;
        int32_t current;  // the paint applied afterwards
        std::vector<int32_t> owned;
        int32_t diamondsAfter;
        bool sparkle;
    };
    // The rows run in order on one room, so the owned paints carry over while the money is set
    // afresh for each row. In the third, 12 diamonds less the price of 10 leave 2; the fourth goes
    // back to paint 0 and keeps those 2; the fifth takes paint 1 again with no diamonds at all.
    const Case cases[] = {
        {1, 9, 0, 0, {0}, 9, false},     // one diamond short: nothing changes, nothing is said
        {2, 0, 4, 0, {0}, 0, false},     // stars short
        {1, 12, 0, 1, {0, 1}, 2, true},  // bought
        {0, 2, 0, 0, {0, 1}, 2, true},   // owned from the start: free
        {1, 0, 0, 1, {0, 1}, 0, true},   // bought before: free
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paint);
        Diamonds(c.diamonds);
        Stars(c.stars);
        // Without this, the sparkle message of an earlier row would still be found and a later
        // check could pass on it.
        logs.Clear();
        brush->Open(c.paint);
        EXPECT_EQ(Current(), c.current);
        EXPECT_EQ(renderer->sharedMaterial(), paints[static_cast<size_t>(c.current)]);
        EXPECT_EQ(brush->ManagerSaver.HasBuy, c.owned);
        EXPECT_EQ(wallet->JemCount(), c.diamondsAfter);
        EXPECT_EQ(logs.Contains("updfuniture"), c.sparkle);
        if (c.sparkle) {
            // The one shared sparkle is moved to the button and enlarged for each paint applied.
            EXPECT_EQ(level->Effect->UpdateFUniture->transform()->position(),
                      button->transform()->position());
            EXPECT_EQ(level->Effect->UpdateFUniture->transform()->localScale(), Vector3(1.5f, 1.5f, 1.5f));
        }
        // A refused choice must not report a shortage of money either.
        EXPECT_TRUE(shortOf.empty());
    }
    // The last row leaves paint 1 on the wall, so the button has its finished look.
    EXPECT_EQ(image->sprite, finished);
}

TEST_F(BrushTest, TheChoiceSurvivesAReloadOfTheLevel) {
    Open();
    // Exactly the price of paint 1, so having just enough counts as enough.
    Diamonds(10);
    brush->Open(1);
    Leave();
    // The brush and its record are new objects here, so the choice has to come back through the
    // save.
    Open();
    EXPECT_EQ(Current(), 1);
    EXPECT_EQ(brush->ManagerSaver.HasBuy, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(renderer->sharedMaterial(), paints[1]);
    EXPECT_EQ(image->sprite, finished);
}

}  // namespace
