#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "GlFixture.h"
#include "ads/QuorAdsBase.h"
#include "autoplay/LevelAutoplayer.h"
#include "content/FileContentSource.h"
#include "content/ResourceManager.h"
#include "data/Data.h"
#include "data/DataManager.h"
#include "flow/GameManager.h"
#include "flow/GameScenes.h"
#include "flow/HomeSceneManager.h"
#include "level/play/CurrentLevelManager.h"
#include "level/play/CurrentLevelSaver.h"
#include "map/AccomplishmentItem.h"
#include "map/AccomplishmentUI.h"
#include "map/BigMapUI.h"
#include "map/MapManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/input/InputInjector.h"
#include "platform/log/LogCapture.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageConversion.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Sprite.h"
#include "platform/serial/JsonUtility.h"
#include "platform/storage/File.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/ScreenChecks.h"
#include "support/ShippedRooms.h"
#include "ui/GameEendingUI.h"
#include "ui/UIManager.h"
#include "ui/UIName.h"

using namespace th;

namespace {

using test::ShippedRoom;

constexpr const char* kTutorialDone = R"({"cfgData": [
    {"ID": 1, "GuiName": "FirstHome", "PreGuide": 0, "NextGuide": 2, "SubGuide": "[101,102]", "Finished": 1},
    {"ID": 2, "GuiName": "FirstLevel", "PreGuide": 1, "NextGuide": 0, "SubGuide": "[201,202,203,204,205,206,207]",
     "Finished": 1}]})";

// The part of a photograph that is not the ending camera's clear colour: how much of the picture the
// room fills, and the box around it.
struct RoomInPicture {
    float share = 0.0f;  // of all pixels
    int left = 0, right = -1, bottom = 0, top = -1;
};

RoomInPicture FindRoom(const Texture2D& photo, Color clear) {
    RoomInPicture room;
    room.left = photo.width();
    room.bottom = photo.height();
    int count = 0;
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x) {
            Color c = photo.GetPixel(x, y);
            if (std::fabs(c.r - clear.r) + std::fabs(c.g - clear.g) + std::fabs(c.b - clear.b) < 0.06f)
                continue;
            ++count;
            room.left = std::min(room.left, x);
            room.right = std::max(room.right, x);
            room.bottom = std::min(room.bottom, y);
            room.top = std::max(room.top, y);
        }
    room.share = static_cast<float>(count) / static_cast<float>(photo.width() * photo.height());
    return room;
}

std::optional<Texture2D> ReadPhoto(int32_t level) {
    auto bytes = File::ReadAllBytes(GameEendingUI::PhotoPath(level));
    if (!bytes) return std::nullopt;
    Texture2D photo(1, 1);
    if (!ImageConversion::LoadImage(photo, *bytes)) return std::nullopt;
    return photo;
}

bool SamePixels(const Texture2D& a, const Texture2D& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); y += 7)
        for (int x = 0; x < a.width(); x += 7) {
            Color p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            if (std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b) > 0.02f) return false;
        }
    return true;
}

// The game booted for real, drawn through the off-screen GL context, straight into a shipped room that
// the autoplayer then finishes by touches, through the room's normal ending.
class RoomPhotographFixture : public test::GlDataFixture {
protected:
    void TearDown() override {
        GameManager::launchLevel = 0;
        InputInjector::Reset();
        ResourceManager::SetSource(nullptr);
        GlDataFixture::TearDown();
    }

    static bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i)
            Frames(1);
        return done();
    }

    // Boots a player who finished `finished` (tutorial seen, no advertising window) into room `room`.
    CurrentLevelManager* BootInto(const ShippedRoom& room, std::vector<int32_t> finished) {
        Engine::Reset();
        // On a phone of the canvas's reference size, as the launcher's autoplay runs.
        Screen::SetResolution(1080, 1920);
        GameScenes::Install();
        ResourceManager::SetSource(std::make_shared<FileContentSource>());
        QuorAdsBase::Setting()->appOpenAdsProtectionCd = 0.0f;
        Data data;
        // The room being launched becomes the current level, which copies its rewards from the table.
        data.CurrentLevelId = finished.empty() ? 0 : finished.back();
        data.FinishLevels = std::move(finished);
        data.CurrentZone = 1;
        data.HasFinishLevel = !data.FinishLevels.empty();
        data.JemCount = 85;
        data.LevelStarCount.assign(20, 0);
        for (int32_t done : data.FinishLevels)
            data.LevelStarCount[static_cast<size_t>(done)] = 2;
        EXPECT_TRUE(folder->Write("Data_save.json", JsonUtility::ToJson(data)));
        EXPECT_TRUE(folder->Write("GuideConfig.json", kTutorialDone));
        GameManager::launchLevel = room.level;
        SceneManager::LoadScene(0);
        const bool open = RunUntil(
            [&room] {
                const CurrentLevelManager* level = CurrentLevelManager::Instance.get();
                UIManager* ui = UIManager::Instance.get();
                return HomeSceneManager::Instance().IsCurScene(room.scene) && ui && !ui->IsLoading() &&
                       level && level->Saver && level->Saver->gameObject()->name() == room.scene;
            },
            1800);
        if (!open) return nullptr;
        Frames(2);
        return CurrentLevelManager::Instance.get();
    }

    // Plays the open room to its end. While the ending screen is up (once its parts have grown in) the
    // screen is drawn into `endingShot` and the panel kept in `ending`.
    RoomReport PlayThroughTheEnding() {
        LevelAutoplayer player([this] {
            Engine::Step();
            if (ending) return;
            UIManager* ui = UIManager::Instance.get();
            for (const char* name : {UIName::LevelFinishWinUI, UIName::GameEendingUI}) {
                auto* panel = ui ? dynamic_cast<GameEendingUI*>(ui->GetPanel(name)) : nullptr;
                if (!panel || !panel->isShow || !ui->IsPanelShow(name)) continue;
                ending = panel;
                Frames(75);  // faded in, every part grown in
                endingShot.emplace(Frame());
                return;
            }
        });
        return player.Play();
    }

    Ptr<GameEendingUI> ending;
    std::optional<Texture2D> endingShot;
};

// Every shipped room, finished: its ending camera's photograph is written at the camera's size and
// shows the whole room, filling the picture.
class EveryRoomPhotographTest : public RoomPhotographFixture {
public:
    explicit EveryRoomPhotographTest(ShippedRoom room) : room_(std::move(room)) {}
    void TestBody() override {
        ASSERT_GT(room_.level, 0) << room_.scene;
        CurrentLevelManager* level = BootInto(room_, {});
        ASSERT_NE(level, nullptr) << "room " << room_.level << " (" << room_.scene << ") did not open";
        ASSERT_TRUE(level->EndingCamera) << room_.scene << " has no ending camera";
        ASSERT_TRUE(level->EndingCamera->targetTexture)
            << room_.scene << "'s ending camera has no target texture";
        const int width = level->EndingCamera->targetTexture->width();
        const int height = level->EndingCamera->targetTexture->height();
        const Color clear = level->EndingCamera->backgroundColor;
        EXPECT_FALSE(File::Exists(GameEendingUI::PhotoPath(room_.level)));

        const RoomReport report = PlayThroughTheEnding();
        EXPECT_TRUE(report.finished) << report.Summary();
        ASSERT_TRUE(ending) << "no ending screen was seen";

        std::optional<Texture2D> photo = ReadPhoto(room_.level);
        ASSERT_TRUE(photo) << "no readable " << GameEendingUI::PhotoPath(room_.level);
        WritePng(*photo, "photo_" + room_.scene);
        ASSERT_TRUE(endingShot);
        WritePng(*endingShot, "photo_ending_" + room_.scene);
        ASSERT_TRUE(ending->DisplayUI && ending->DisplayUI->sprite);
        EXPECT_TRUE(SamePixels(*ending->DisplayUI->sprite->texture(), *photo))
            << "the ending shows the photograph";
        EXPECT_EQ(photo->width(), width);
        EXPECT_EQ(photo->height(), height);
        // The whole room in view, nothing cut at an edge, and big in the picture.
        RoomInPicture room = FindRoom(*photo, clear);
        EXPECT_GT(room.share, 0.5f) << "the room fills too little of the picture";
        EXPECT_GT(room.left, width / 100) << "cut at the left";
        EXPECT_LT(room.right, width - 1 - width / 100) << "cut at the right";
        EXPECT_GT(room.bottom, height / 100) << "cut at the bottom";
        EXPECT_LT(room.top, height - 1 - height / 100) << "cut at the top";
        EXPECT_GT(room.right - room.left, width * 7 / 10) << "the room is small across the picture";
        EXPECT_GT(room.top - room.bottom, height * 8 / 10) << "the room is small up the picture";
    }

private:
    ShippedRoom room_;
};

// One test per room, named "EveryRoom.Room09_Level9".
const bool kRegistered = test::RegisterPerRoom<RoomPhotographFixture>(
    TH_SOURCE_ASSETS_DIR, "EveryRoom", __FILE__, __LINE__,
    [](const ShippedRoom& room) { return new EveryRoomPhotographTest(room); });

using RoomPhotographTest = RoomPhotographFixture;

// A player on the map replays room 2 and finishes it: the ending screen shows the new photograph and the
// album's page of room 2 shows it too, where the rooms without one keep the stand-in picture.
TEST_F(RoomPhotographTest, TheEndingShowsTheFinishedRoomAndTheAlbumKeepsIt) {
    const ShippedRoom room{2, "Level2"};
    CurrentLevelManager* level = BootInto(room, {1, 2, 3});
    ASSERT_NE(level, nullptr);
    const Vector2 size(static_cast<float>(level->EndingCamera->targetTexture->width()),
                       static_cast<float>(level->EndingCamera->targetTexture->height()));
    const RoomReport report = PlayThroughTheEnding();
    EXPECT_TRUE(report.finished) << report.Summary();
    ASSERT_TRUE(ending);
    ASSERT_TRUE(endingShot);
    WritePng(*endingShot, "photo_ending_screen");

    std::optional<Texture2D> photo = ReadPhoto(2);
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->width(), static_cast<int>(size.x));
    EXPECT_EQ(photo->height(), static_cast<int>(size.y));
    // The ending screen's picture is the photograph written, and it is what the screen shows in its frame.
    ASSERT_TRUE(ending->DisplayUI && ending->DisplayUI->sprite);
    const Texture2D& shown = *ending->DisplayUI->sprite->texture();
    EXPECT_TRUE(SamePixels(shown, *photo));
    const Rect frame = test::ScreenRect(*ending->DisplayUI->rectTransform());
    const Color onScreen = endingShot->GetPixel(static_cast<int>(frame.x + frame.width / 2),
                                                static_cast<int>(frame.y + frame.height / 2));
    const Color inPhoto = photo->GetPixel(photo->width() / 2, photo->height() / 2);
    EXPECT_LT(std::fabs(onScreen.r - inPhoto.r) + std::fabs(onScreen.g - inPhoto.g) +
                  std::fabs(onScreen.b - inPhoto.b),
              0.1f)
        << "the middle of the photograph's frame on screen";

    // Back on the map, the album's page of room 2 shows the photograph; rooms 1 and 3 have none.
    ASSERT_TRUE(RunUntil(
        [] {
            return MapManager::Instance && MapManager::Instance->started() &&
                   !MapManager::Instance->refreshing() && !UIManager::Instance->IsLoading();
        },
        900));
    MapManager::Instance->BigMapUI->transform()
        ->Find("BookButton")
        ->gameObject()
        ->GetComponent<Button>()
        ->onClick.Invoke();
    AccomplishmentUI* album = nullptr;
    ASSERT_TRUE(RunUntil(
        [&album] {
            album = dynamic_cast<AccomplishmentUI*>(UIManager::Instance->GetPanel(UIName::AccomplishmentUI));
            return album && album->isShow;
        },
        120));
    Frames(90);  // faded in
    Texture2D shot = Frame();
    WritePng(shot, "photo_album");
    int pages = 0;
    for (const Ptr<AccomplishmentItem>& page : album->spawnItems) {
        if (!page || !page->gameObject()->activeSelf()) continue;
        ++pages;
        SCOPED_TRACE("page of level " + std::to_string(page->CurentLevel));
        ASSERT_TRUE(page->LevelImg && page->LevelImg->sprite);
        EXPECT_EQ(page->LevelImg->sprite == page->Placeholder, page->CurentLevel != 2);
        if (page->CurentLevel != 2) continue;
        EXPECT_TRUE(SamePixels(*page->LevelImg->sprite->texture(), *photo));
        const Rect picture = test::ScreenRect(*page->LevelImg->rectTransform());
        EXPECT_NEAR(picture.width / picture.height, size.x / size.y, 0.02f) << "the card's picture is 4:3";
        const Color middle = shot.GetPixel(static_cast<int>(picture.x + picture.width / 2),
                                           static_cast<int>(picture.y + picture.height / 2));
        EXPECT_LT(std::fabs(middle.r - inPhoto.r) + std::fabs(middle.g - inPhoto.g) +
                      std::fabs(middle.b - inPhoto.b),
                  0.1f);
    }
    EXPECT_EQ(pages, 3);
}

}  // namespace
