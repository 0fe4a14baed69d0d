#include <gtest/gtest.h>

#include <optional>

#include "GlFixture.h"
#include "UIFixture.h"
#include "fx/Arrowhead.h"
#include "level/play/CurrentLevelFunitureManager.h"
#include "level/play/CurrentLevelManager.h"
#include "level/play/CurrentLevelSaver.h"
#include "platform/core/LayerMask.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/render/ImageConversion.h"
#include "platform/render/ProceduralSprites.h"
#include "platform/storage/File.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "ui/CurrentLevelUI.h"
#include "ui/FunitureDisplay.h"
#include "ui/GameEendingUI.h"
#include "ui/MaskParam.h"
#include "ui/MaskUI.h"
#include "ui/MiniHintUI.h"
#include "ui/SteerUI.h"
#include "ui/UIName.h"

namespace th::test {
namespace {

// The first room of the game with the HUD, the main panel and the panels over it, drawn for real.
class LevelRenderTest : public UIWorld<GlFixture> {
protected:
    void SetUp() override {
        UIWorld<GlFixture>::SetUp();
        if (IsSkipped()) return;
        game->DataManager->SetCurrentLevelId(1);
        game->DataManager->SetStarCount(6);
        game->DataManager->SetJemCount(40);
        SceneManager::LoadScene("Scene/Level1", LoadSceneMode::Additive);
        Frames(2);
        level = CurrentLevelManager::Instance.get();
        ASSERT_NE(level, nullptr);
        manager = MakeManager();
        Camera* ui = manager->UCamera();
        ui->clearFlags = CameraClearFlags::Depth;
        ui->cullingMask = 1u << LayerMask::NameToLayer("UI");
        // The room carries its HUD; a room without one gets the template's.
        hud = dynamic_cast<CurrentLevelUI*>(level->LevelUI.get());
        if (!hud) {
            hud = PrefabLibrary::Instantiate(CurrentLevelUI::kHudKey)->GetComponent<CurrentLevelUI>();
            level->LevelUI = hud;
        }
        hud->Init();
        hud->RefreshUI({0.4f, LevelStep::AddtoNewfurniture, false, false});
        Frames(70);  // the main panel has faded in
    }
    // A pixel at a point of the 1080 x 1920 reference frame (from the lower left).
    static Color AtReference(const Texture2D& image, float x, float y) {
        return image.GetPixel(static_cast<int>(x / 2.0f), static_cast<int>(y / 2.0f));
    }

    CurrentLevelManager* level = nullptr;
    UIManager* manager = nullptr;
    CurrentLevelUI* hud = nullptr;
};

TEST_F(LevelRenderTest, TheHudDrawsOverTheRoom) {
    Texture2D image = Frame();
    WritePng(image, "hud_over_level");
    ExpectNotBlank(image, 200);
    // The pause button (teal) at the upper left, the bar's green fill at its left end, cream counters.
    Color pause = AtReference(image, 92, 1920 - 236);
    EXPECT_GT(pause.g, pause.r + 0.15f);
    Color fill = AtReference(image, 540 + 60 - 200, 1920 - 236);
    EXPECT_GT(fill.g, fill.r + 0.15f);
    Color pill = AtReference(image, 540 + 125, 1920 - 92);
    EXPECT_GT(pill.r, 0.9f);
    EXPECT_GT(pill.g, 0.85f);
}

TEST_F(LevelRenderTest, TheTrayOpensOverTheRoomWithItsCards) {
    CurrentLevelFunitureManager* slot = level->Saver->FunitureManagers.front().get();
    ASSERT_NE(slot, nullptr);
    // The room's variants have no pictures of their own: the cards draw them.
    hud->DisplayUI->Display(slot, nullptr, false);
    Frames(1);
    Texture2D image = Frame();
    WritePng(image, "tray_open");
    ExpectNotBlank(image, 200);
    // The two cards are white; the second shows its price. The cards sit 34 below the tray's middle,
    // wherever the tray's bottom margin puts it.
    float cardMiddle = hud->DisplayUI->GetComponent<RectTransform>()->anchoredPosition().y - 34;
    Color card = AtReference(image, 540 - 378 + 80, cardMiddle - 70);
    EXPECT_GT(card.r, 0.95f);
    EXPECT_GT(card.b, 0.95f);
    EXPECT_TRUE(hud->DisplayUI->items[1]->NotBuy->activeSelf());
    // The second card's picture is the coral bed, drawn for the card on a clear ground.
    const Sprite* picture = hud->DisplayUI->items[1]->img->sprite.get();
    ASSERT_NE(picture, nullptr);
    const Texture2D& pixels = *picture->texture();
    int coral = 0, clear = 0;
    for (int y = 0; y < pixels.height(); y += 4)
        for (int x = 0; x < pixels.width(); x += 4) {
            Color c = pixels.GetPixel(x, y);
            if (c.a < 0.05f) ++clear;
            if (c.a > 0.9f && c.r > c.g + 0.2f && c.r > c.b + 0.2f) ++coral;
        }
    EXPECT_GT(coral, 20);
    EXPECT_GT(clear, 200);
    EXPECT_FALSE(slot->configs[1].obj->activeSelf());  // put back as it was in the room
    EXPECT_FALSE(hud->DisplayUI->items[2]->gameObject()->activeSelf());
}

TEST_F(LevelRenderTest, TheEndingShowsAndKeepsAPhotographOfTheRoom) {
    // The room's own ending camera, shown as the level controller shows it at the end: the room seen
    // whole into its texture.
    ASSERT_TRUE(level->EndingCamera && level->EndingCamera->targetTexture);
    Camera* main = level->MainCamera.get();
    Camera* ending = level->EndingCamera.get();
    ending->gameObject()->SetActive(true);
    hud->gameObject()->SetActive(false);
    game->DataManager->LevelStarCount()[1] = 2;
    game->DataManager->SetCurrentLevelRewardCount(10);
    game->DataManager->SetCurrentLevelADRewardCount(30);
    Frame();  // the ending camera's texture holds the room

    manager->ShowPanel(UIName::GameEendingUI, {}, nullptr).Forget();
    Frames(80);
    auto* panel = dynamic_cast<GameEendingUI*>(manager->GetPanel(UIName::GameEendingUI));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->Stars[0]->gameObject()->activeInHierarchy());
    EXPECT_TRUE(panel->Stars[1]->gameObject()->activeInHierarchy());
    EXPECT_FALSE(panel->Stars[2]->gameObject()->activeInHierarchy());
    Texture2D image = Frame();
    WritePng(image, "ending_screen");
    ExpectNotBlank(image, 200);

    // The photograph was written from the ending camera: decoded, it is the room, not a blank.
    auto bytes = File::ReadAllBytes(GameEendingUI::PhotoPath(1));
    ASSERT_TRUE(bytes.has_value());
    Texture2D photo(1, 1);
    ASSERT_TRUE(ImageConversion::LoadImage(photo, *bytes));
    EXPECT_EQ(photo.width(), ending->targetTexture->width());
    EXPECT_EQ(photo.height(), ending->targetTexture->height());
    ExpectNotBlank(photo, 100);
    int room = 0;
    for (int y = 0; y < photo.height(); y += 6)
        for (int x = 0; x < photo.width(); x += 6) {
            Color c = photo.GetPixel(x, y);
            Color clear = main->backgroundColor;
            if (std::fabs(c.r - clear.r) + std::fabs(c.g - clear.g) + std::fabs(c.b - clear.b) > 0.1f) ++room;
        }
    EXPECT_GT(room, (photo.width() / 6) * (photo.height() / 6) / 4);  // at least a quarter is the room
}

TEST_F(LevelRenderTest, TheTutorialMaskDarkensAllButAHoleOverAPieceWithTheHandOnIt) {
    GameObject* teddy = GameObject::Find("Teddy");
    ASSERT_NE(teddy, nullptr);
    Texture2D before = Frame();
    manager->ShowPanel("MaskUI", MaskParam{2, "Teddy", 3, "Teddy"}, nullptr).Forget();
    Frames(70);
    ASSERT_NE(dynamic_cast<MaskUI*>(manager->GetPanel("MaskUI")), nullptr);
    Texture2D image = Frame();
    WritePng(image, "tutorial_mask");
    // The hole sits where the piece is on screen and keeps it as bright as before; the rest darkens.
    Vector3 piece = level->MainCamera->WorldToScreenPoint(teddy->transform()->position());
    const float scale = static_cast<float>(image.width()) / static_cast<float>(Screen::width());
    auto change = [&](float x, float y) {
        const int px = static_cast<int>(x * scale), py = static_cast<int>(y * scale);
        Color a = before.GetPixel(px, py), b = image.GetPixel(px, py);
        return (b.r + b.g + b.b) / std::max(0.01f, a.r + a.g + a.b);
    };
    EXPECT_GT(change(piece.x, piece.y), 0.9f);
    EXPECT_LT(change(piece.x, piece.y + Screen::height() * 0.25f), 0.5f);
    EXPECT_LT(change(20, 20), 0.5f);
    EXPECT_LT(change(Screen::width() - 20.0f, Screen::height() - 20.0f), 0.5f);
}

// Whatever the mask points at, everything of the room outside its hole lies under its darkening,
// exactly as the sheets' colour blends over it: the rug beside the hole and the clutter's remove
// buttons too, not only the floor and walls.
TEST_F(LevelRenderTest, EveryRoomObjectOutsideTheMasksHoleIsDarkened) {
    Texture2D before = Frame();
    const float scale = static_cast<float>(before.width()) / static_cast<float>(Screen::width());
    GameObject* rug = GameObject::Find("Room/Rug");
    ASSERT_NE(rug, nullptr);
    // Points of the rug's coloured field, in its own plane, and where they show.
    std::vector<Vector2> rugPoints;
    for (float x : {-0.8f, -0.4f, 0.0f, 0.4f, 0.8f})
        for (float z : {-0.5f, 0.0f, 0.5f}) {
            Vector3 p =
                level->MainCamera->WorldToScreenPoint(rug->transform()->TransformPoint(Vector3(x, 0.02f, z)));
            rugPoints.emplace_back(p.x, p.y);
        }
    struct Target {
        MaskParam param;
        const char* what;
    };
    for (const Target& target :
         {Target{MaskParam{2, "Teddy", 3, "Teddy"}, "the teddy beside the rug"},
          Target{MaskParam{1, "ClearLaundry", 1, "ClearLaundry"}, "the laundry on the rug"},
          Target{MaskParam{1, "SlotBed", 1, "SlotBed"}, "the bed's slot button"}}) {
        SCOPED_TRACE(target.what);
        manager->ShowPanel("MaskUI", target.param, nullptr).Forget();
        Frames(70);
        auto* mask = dynamic_cast<MaskUI*>(manager->GetPanel("MaskUI"));
        ASSERT_NE(mask, nullptr);
        ASSERT_TRUE(mask->isShow);
        Texture2D image = Frame();
        WritePng(image, std::string("mask_over_room_") + target.param.pParam);
        // The hole with its rim, and the hand, on screen.
        auto screenRect = [&](const char* path, Vector2& lo, Vector2& hi) {
            Transform* t = mask->transform()->Find(path);
            ASSERT_NE(t, nullptr) << path;
            Vector3 corners[4];
            t->GetComponent<RectTransform>()->GetWorldCorners(corners);
            lo = RectTransformUtility::WorldToScreenPoint(manager->UCamera(), corners[0]);
            hi = RectTransformUtility::WorldToScreenPoint(manager->UCamera(), corners[2]);
        };
        Vector2 spotLo, spotHi, handLo, handHi;
        screenRect("Hand/Spotlight", spotLo, spotHi);
        screenRect("Hand/Pointer", handLo, handHi);
        const Vector2 centre = (spotLo + spotHi) * 0.5f;
        const float hole = (spotHi.x - spotLo.x) * 0.5f * 0.8f;  // the hole and its warm rim
        auto outside = [&](Vector2 at) {
            const bool inHand = at.x >= handLo.x && at.x <= handHi.x && at.y >= handLo.y && at.y <= handHi.y;
            return (at - centre).magnitude() > hole + 2.0f && !inHand;
        };
        const Color sheet = mask->transform()->Find("Hand/Above")->GetComponent<Image>()->color;
        auto darkened = [&](Vector2 at) {
            const int px = static_cast<int>(at.x * scale), py = static_cast<int>(at.y * scale);
            Color a = before.GetPixel(px, py), b = image.GetPixel(px, py);
            Color expected = Color::Lerp(a, sheet, sheet.a);
            return std::fabs(b.r - expected.r) < 0.05f && std::fabs(b.g - expected.g) < 0.05f &&
                   std::fabs(b.b - expected.b) < 0.05f;
        };
        int rugSeen = 0;
        for (Vector2 at : rugPoints) {
            if (!outside(at)) continue;
            ++rugSeen;
            EXPECT_TRUE(darkened(at)) << "rug at " << at.x << ", " << at.y;
        }
        EXPECT_GT(rugSeen, 0) << "some of the rug lies outside the hole";
        int bright = 0;
        for (int y = 0; y < Screen::height(); y += 3)
            for (int x = 0; x < Screen::width(); x += 3) {
                const Vector2 at(static_cast<float>(x), static_cast<float>(y));
                if (outside(at) && !darkened(at)) ++bright;
            }
        EXPECT_EQ(bright, 0) << "pixels outside the hole that escape the darkening";
        manager->HidePanel("MaskUI");
        Frames(2);
    }
}

TEST_F(LevelRenderTest, TheTalkBoxTypesItsLineOverTheRoom) {
    const std::string line = "This is Mia's new bedroom, and it needs you!";
    manager->ShowPanel("SteerUI", line, nullptr).Forget();
    Frames(150);
    auto* box = dynamic_cast<SteerUI*>(manager->GetPanel("SteerUI"));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->notice, nullptr);
    EXPECT_EQ(box->notice->text, line);
    Texture2D image = Frame();
    WritePng(image, "talk_box");
    ExpectNotBlank(image, 200);
}

TEST_F(LevelRenderTest, TheHintButtonOpensTheRoomsTipsOverTheRoom) {
    Texture2D before = Frame();
    WritePng(before, "guides_hud_hint_button");
    // The hint button (teal ring, cream middle) at the upper right, where the pause button mirrors it.
    Color ring = AtReference(before, 1080 - 92 - 54, 1920 - 236);
    EXPECT_GT(ring.g, ring.r + 0.15f);
    hud->ShowHint();
    Frames(200);  // three parts, a second each
    auto* hint = dynamic_cast<MiniHintUI*>(manager->GetPanel(UIName::MiniHintUI));
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->animEnd);
    Texture2D image = Frame();
    WritePng(image, "guides_level_hint");
    ExpectNotBlank(image, 200);
    // The card is cream in the middle of the screen, the room around it is dimmed.
    Color card = AtReference(image, 540, 960 - 330);
    EXPECT_GT(card.r, 0.9f);
}

TEST_F(LevelRenderTest, TheGuideArrowArchesFromAPieceToItsSurfaceWithTheFingerOnIt) {
    Texture2D before = Frame();
    GameObject* arrow = PrefabLibrary::Instantiate("Effect/Arrowhead/Arrowhead");
    ASSERT_NE(arrow, nullptr);
    ASSERT_TRUE(level->AddGuideLine("Teddy", "BedTop", arrow));
    Frames(45);
    Texture2D image = Frame();
    WritePng(image, "guides_arrow");
    // Orange arrowheads appear over the room where there were none.
    const float scale = static_cast<float>(image.width()) / static_cast<float>(Screen::width());
    int orange = 0;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) {
            Color a = before.GetPixel(x, y), b = image.GetPixel(x, y);
            const bool isOrange = b.r > 0.85f && b.g > 0.4f && b.g < 0.8f && b.b < 0.3f;
            const bool was = a.r > 0.85f && a.g > 0.4f && a.g < 0.8f && a.b < 0.3f;
            if (isOrange && !was) ++orange;
        }
    EXPECT_GT(orange, 30);
    // The finger is on the arc, on screen.
    auto* arrowhead = arrow->GetComponent<Arrowhead>();
    Vector3 finger = level->MainCamera->WorldToScreenPoint(arrowhead->Fingure->position());
    EXPECT_GT(finger.x * scale, 0.0f);
    EXPECT_LT(finger.x * scale, static_cast<float>(image.width()));
    EXPECT_GT(finger.y * scale, 0.0f);
}

}  // namespace
}  // namespace th::test
