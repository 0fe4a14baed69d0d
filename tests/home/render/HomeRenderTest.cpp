#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "GlFixture.h"
#include "ads/AdsContr.h"
#include "ads/QuorAdsBase.h"
#include "config/TempDataFolder.h"
#include "content/FileContentSource.h"
#include "content/ResourceManager.h"
#include "data/DataManager.h"
#include "flow/GameManager.h"
#include "flow/GameScenes.h"
#include "flow/LevelManager.h"
#include "home/HomeManager.h"
#include "home/HomeSaverManager.h"
#include "home/HomeUpgrade.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/render/ImageConversion.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/scene/SceneFiles.h"
#include "platform/sdk/ads/TestAdOverlay.h"
#include "platform/sdk/ads/TestBannerAd.h"
#include "platform/serial/JsonUtility.h"
#include "platform/storage/File.h"
#include "platform/storage/Storage.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "support/ScreenChecks.h"
#include "ui/BasePanel.h"
#include "ui/CardPicture.h"
#include "ui/FunitureDisplay.h"
#include "ui/FunitureDisplayItem.h"
#include "ui/HomUI.h"
#include "ui/UIManager.h"
#include "ui/UIName.h"

using namespace th;
using th::test::BannerRect;
using th::test::ExpectButtonsClearOf;
using th::test::ScreenRect;

namespace {

// The shipped home scene, opened on a save and drawn at the game's portrait resolution.
class HomeRenderTest : public test::GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        if (IsSkipped()) return;
        folder.emplace();
        GameScenes::Install();
    }
    void TearDown() override {
        GlFixture::TearDown();
        folder.reset();
    }

    // Opens the home in `zone` with every spot before it furnished with its last variant; with
    // `furnished` the zone's own spots are too.
    void Open(int32_t zone, bool furnished) {
        Engine::Reset();
        GameScenes::Install();
        GameObject* go = GameObject::Create("GameManager");
        auto* game = go->AddComponent<GameManager>();
        game->test = true;
        game->DataManager = go->AddComponent<DataManager>();
        game->DataManager->data.FinishLevels = {1};  // past the first level: the camera frames the zone
        game->CreateEventBus();
        HomeSaver save;
        save.HomeZone = zone;
        for (int32_t id = 0; id < 16; ++id) {
            HomeUpgradeSaver record(id);
            int32_t spotZone = id / 4 + 1;
            if (spotZone < zone || (spotZone == zone && furnished)) {
                record.status = EUpdStatus::seted;
                record.CurrentFunitureId = 1 + id % 2;
                record.hasBuy = {-1, record.CurrentFunitureId};
            }
            save.HomeUpgradeSavers.push_back(record);
        }
        ASSERT_TRUE(folder->Write("HomeSave_save.json", JsonUtility::ToJson(save)));
        SceneManager::LoadScene("Scene/Home");
        Frames(3);
        ASSERT_TRUE(HomeManager::Instance);
        // A furnished zone hands over to the next at once; look at the zone itself.
        Tweens::Kill(camera()->transform());
        HomeManager::Instance->MoveCamToZone(zone, false);
    }
    static Camera* camera() { return HomeManager::Instance->MainCamera.get(); }
    static HomeUpgrade* FirstSpot(int32_t zone) {
        return HomeManager::Instance->zones().at(zone).LstHupd.front().get();
    }

    std::optional<test::TempDataFolder> folder;
};

TEST_F(HomeRenderTest, EveryZoneBeforeAndAfterItsUpgrades) {
    const char* names[] = {"living", "kitchen", "bedroom", "porch"};
    for (int32_t zone = 1; zone <= 4; ++zone) {
        Open(zone, false);
        Texture2D before = Frame();
        WritePng(before, std::string("home_") + names[zone - 1] + "_before");
        test::ExpectNotBlank(before, 64);
        // The first spot of the zone offers its star button (sampled beside the price).
        Transform* button = FirstSpot(zone)->UpgradeButton->transform();
        Color star = At(before, *camera(), button->position() - camera()->transform()->right() * 0.22f);
        EXPECT_GT(star.r, 0.8f) << names[zone - 1];
        EXPECT_LT(star.b, 0.5f) << names[zone - 1];
        Vector3 bigPiece = FirstSpot(zone)->transform()->position() + Vector3(0, 0.5f, -0.2f);
        Color was = At(before, *camera(), bigPiece);

        Open(zone, true);
        Texture2D after = Frame();
        WritePng(after, std::string("home_") + names[zone - 1] + "_after");
        test::ExpectNotBlank(after, 64);
        // The furnished zone looks different where its big piece stands.
        Color now = At(after, *camera(), bigPiece);
        EXPECT_GT(std::abs(was.r - now.r) + std::abs(was.g - now.g) + std::abs(was.b - now.b), 0.1f)
            << names[zone - 1];
    }
}

// The game booted from its start scene into the home, with its screen panel over it.
TEST_F(HomeRenderTest, TheHomeScreenOverTheHome) {
    Engine::Reset();
    GameScenes::Install();
    ResourceManager::SetSource(std::make_shared<FileContentSource>());
    QuorAdsBase::Setting()->appOpenAdsProtectionCd = 0.0f;
    SceneManager::LoadScene(0);
    BasePanel* panel = nullptr;
    for (int i = 0; i < 900 && !(panel && panel->isShow && LevelManager::Instance().Home); ++i) {
        Frames(1);
        panel = UIManager::Instance ? UIManager::Instance->GetPanel(UIName::HomeUI) : nullptr;
    }
    ASSERT_TRUE(panel && panel->isShow);
    Frames(90);  // past the fade-in
    auto* home = dynamic_cast<HomUI*>(panel);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->LevelTxt->text, "1");
    Texture2D shot = Frame();
    WritePng(shot, "home_screen");
    test::ExpectNotBlank(shot, 64);
    // The play button's coral shows at the bottom middle of the screen, above the ad banner.
    // The play button's coral shows at the bottom middle of the screen (sampled left of its label).
    Rect playRect = ScreenRect(*home->PlayBtn->GetComponent<RectTransform>());
    EXPECT_NEAR(playRect.x + playRect.width / 2, shot.width() / 2.0f, 1.0f);
    EXPECT_LT(playRect.yMax(), shot.height() / 3.0f);
    Color play = shot.GetPixel(static_cast<int>(playRect.x + playRect.width * 0.08f),
                               static_cast<int>(playRect.y + playRect.height / 2));
    EXPECT_GT(play.r, 0.8f);
    EXPECT_LT(play.b, 0.55f);
    // Once the ad banner shows across the bottom, no button of the home screen sits under it.
    // The ad network answers on its own thread in real time, so a busy machine may need more frames
    // than an idle one: wait 900 frames and at least 20 s.
    std::optional<Rect> banner;
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int i = 0; !(banner = BannerRect()) && (i < 900 || std::chrono::steady_clock::now() < giveUp); ++i)
        Frames(1);
    ASSERT_TRUE(banner);
    EXPECT_NEAR(banner->width, static_cast<float>(shot.width()), 1.0f);
    EXPECT_NEAR(banner->yMin(), 0.0f, 1.0f);
    EXPECT_GE(ExpectButtonsClearOf(*banner, *home->gameObject()), 3u);  // settings, play, all spots

    // A star pays for the sofa; once the unlock flight lands the variant tray opens with its cards.
    GameManager::Instance->DataManager->SetStarCount(1);
    HomeUpgrade* sofa = HomeManager::Instance->zones().at(1).LstHupd.front().get();
    sofa->UpgradeButton->Press();
    FunitureDisplay* tray = home->FunitureDisplay.get();
    ASSERT_NE(tray, nullptr);
    for (int i = 0; i < 600 && !tray->gameObject()->activeInHierarchy(); ++i)
        Frames(1);
    ASSERT_TRUE(tray->gameObject()->activeInHierarchy());
    Frames(30);
    Texture2D open = Frame();
    WritePng(open, "home_tray");
    test::ExpectNotBlank(open, 64);
    // Neither the tray's cards nor its ad button sit under the banner.
    banner = BannerRect();
    ASSERT_TRUE(banner);
    EXPECT_GE(ExpectButtonsClearOf(*banner, *tray->gameObject()), 2u);
    // Each card's picture sits inside its card, clear of the price pill below it.
    size_t cards = 0;
    for (const Ptr<FunitureDisplayItem>& item : tray->items) {
        if (!item || !item->gameObject()->activeInHierarchy() || !item->img) continue;
        ++cards;
        const Rect card = ScreenRect(*item->GetComponent<RectTransform>());
        const Rect picture = ScreenRect(*item->img->rectTransform());
        EXPECT_GE(picture.xMin(), card.xMin()) << item->gameObject()->name();
        EXPECT_LE(picture.xMax(), card.xMax()) << item->gameObject()->name();
        EXPECT_LE(picture.yMax(), card.yMax()) << item->gameObject()->name();
    }
    EXPECT_GE(cards, 3u);
    ResourceManager::SetSource(nullptr);
}

// Half the height a card needs to hold the piece with a margin: the corners of its box as the card
// camera sees them. A tall or wide piece needs more than its box's size alone suggests.
float CardFit(const Bounds& bounds, Quaternion look) {
    float half = 0.0f;
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner(i & 1 ? bounds.extents.x : -bounds.extents.x,
                             i & 2 ? bounds.extents.y : -bounds.extents.y,
                             i & 4 ? bounds.extents.z : -bounds.extents.z);
        const Vector3 seen = Quaternion::Inverse(look) * corner;
        half = std::max({half, std::fabs(seen.x), std::fabs(seen.y)});
    }
    return half * 1.15f;
}

// Pixels of the piece within `band` pixels of the card's edge.
size_t OpaqueOnTheRim(const Texture2D& card, int band) {
    size_t n = 0;
    for (int y = 0; y < card.height(); ++y)
        for (int x = 0; x < card.width(); ++x) {
            const bool rim = x < band || y < band || x >= card.width() - band || y >= card.height() - band;
            if (rim && card.GetPixel(x, y).a > 0.5f) ++n;
        }
    return n;
}

// The tray's card pictures of the home's variants are drawn from their models, seen as the home sees
// them. Every variant a spot offers has its shipped picture; TH_CARD_DIR=<folder> writes them afresh.
TEST_F(HomeRenderTest, EveryVariantHasACardPictureOfItsModel) {
    Open(1, false);
    std::vector<std::pair<std::string, std::string>> pieces;  // prefab key, picture key
    for (const auto& [number, zone] : HomeManager::Instance->zones())
        for (const Ptr<HomeUpgrade>& spot : zone.LstHupd)
            for (const HomeUpgradeConfig& config : spot->_configs) {
                EXPECT_TRUE(config.displaySpirte) << spot->name();
                if (config.displaySpirte && config.displaySpirte->texture()) {
                    const Texture2D& shipped = *config.displaySpirte->texture();
                    EXPECT_EQ(OpaqueOnTheRim(shipped, shipped.width() / 16), 0u)
                        << config.obj->name() << "'s shipped card touches its edge";
                }
                pieces.emplace_back("prefabs/home/" + config.obj->name(), "home/" + config.obj->name());
            }
    ASSERT_EQ(pieces.size(), 48u);
    const char* writeTo = std::getenv("TH_CARD_DIR");
    for (const auto& [prefab, picture] : pieces) {
        Engine::Reset();
        SceneFiles::Install();
        Screen::SetResolution(CardPicture::kSize, CardPicture::kSize);
        GameObject::Create("Key Light")
            ->AddComponent<Light>()
            ->transform()
            ->SetEulerAngles({47.8f, 54.0f, 0});
        GameObject* piece = PrefabLibrary::Instantiate(prefab);
        ASSERT_NE(piece, nullptr) << prefab;
        Bounds bounds = piece->GetComponent<MeshRenderer>()->bounds();
        GameObject* eye = GameObject::Create("Card Camera");
        Quaternion look = Quaternion::Euler(30, 45, 0);
        eye->transform()->SetPositionAndRotation(bounds.center - look * Vector3::forward() * 20.0f, look);
        Camera* camera = eye->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize =
            std::max({0.4f, bounds.extents.magnitude() * 0.95f, CardFit(bounds, look)});
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = Color(0.98f, 0.95f, 0.9f, 0.0f);
        Texture2D card = Frame();
        test::ExpectNotBlank(card, 16);
        // The piece fills a fair part of its card, and the card stays see-through around it.
        size_t covered = 0;
        const auto& px = card.rawData();
        for (size_t i = 3; i < px.size(); i += 4)
            covered += px[i] > 128 ? 1 : 0;
        EXPECT_GT(covered, px.size() / 4 / 25) << prefab;
        EXPECT_LT(covered, px.size() / 4 * 9 / 10) << prefab;
        EXPECT_EQ(OpaqueOnTheRim(card, card.width() / 16), 0u) << prefab << " touches its card's edge";
        if (writeTo) {
            std::vector<uint8_t> png = ImageConversion::EncodeToPNG(card);
            std::string path = std::string(writeTo) + "/" + picture.substr(5) + ".png";
            ASSERT_TRUE(File::WriteAllBytes(path, png)) << path;
        }
    }
}

}  // namespace
