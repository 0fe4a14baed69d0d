#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "GlFixture.h"
#include "flow/GameManager.h"
#include "flow/GameScenes.h"
#include "level/play/CurrentLevelFunitureManager.h"
#include "level/play/CurrentLevelManager.h"
#include "level/play/CurrentLevelSaver.h"
#include "level/play/LevelHud.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageConversion.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneFiles.h"
#include "platform/storage/File.h"
#include "support/ImageChecks.h"

namespace th::test {
namespace {

// The shipped first room, opened as the game opens it (without the HUD's panels around it).
class LevelRoomRenderTest : public GlDataFixture {
protected:
    void Open(int levelId = 1) {
        Engine::Reset();
        GameScenes::Install();
        GameObject* go = GameObject::Create("GameManager");
        go->AddComponent<GameManager>()->test = true;
        GameManager::Instance->CreateEventBus();
        SceneManager::LoadScene("Scene/Level" + std::to_string(levelId));
        Frames(3);
        level = CurrentLevelManager::Instance.get();
        ASSERT_NE(level, nullptr);
    }

    // Draws the card picture of every variant of the room's slots (`count` in all).
    void DrawCardsOf(int levelId, size_t count);

    CurrentLevelManager* level = nullptr;
};

TEST_F(LevelRoomRenderTest, TheFirstBedroomIsSeenWholeFromItsCorner) {
    Open();
    Texture2D image = Frame();
    WritePng(image, "level1_room");
    ExpectNotBlank(image, 200);
    // The room's floor, both walls and the bed all fall inside the portrait view.
    Camera* camera = level->MainCamera.get();
    for (Vector3 world : {Vector3(-2.9f, 0, -2.9f), Vector3(2.9f, 0, 2.9f), Vector3(-2.9f, 3.4f, 2.95f),
                          Vector3(2.95f, 3.4f, -2.9f), Vector3(0.8f, 0.6f, 1.86f)}) {
        Vector3 p = camera->WorldToViewportPoint(world);
        EXPECT_GT(p.x, 0.0f) << world.x << "," << world.y << "," << world.z;
        EXPECT_LT(p.x, 1.0f);
        EXPECT_GT(p.y, 0.0f);
        EXPECT_LT(p.y, 1.0f);
    }
}

// The tray's card pictures of the room's variants are drawn from their models, seen as the room sees
// them. Every variant has its shipped picture; TH_CARD_DIR=<folder> writes them afresh.
TEST_F(LevelRoomRenderTest, EveryVariantHasACardPictureOfItsModel) {
    struct Room {
        int level;
        size_t variants;
    };
    for (Room room : {Room{1, 2}, Room{2, 5}, Room{3, 5}, Room{4, 4}, Room{5, 4}, Room{9, 6}, Room{10, 5},
                      Room{11, 6}, Room{12, 6}}) {
        SCOPED_TRACE("room " + std::to_string(room.level));
        DrawCardsOf(room.level, room.variants);
    }
}

void LevelRoomRenderTest::DrawCardsOf(int levelId, size_t count) {
    Open(levelId);
    std::vector<GameObject*> variants;
    for (const Ptr<CurrentLevelFunitureManager>& slot : level->Saver->FunitureManagers)
        for (const FunitureConfig& config : slot->configs) {
            EXPECT_TRUE(config.Pic) << config.obj->name();
            variants.push_back(config.obj.get());
        }
    ASSERT_EQ(variants.size(), count);
    const char* writeTo = std::getenv("TH_CARD_DIR");
    Screen::SetResolution(256, 256);
    constexpr int kCardLayer = 31;  // only the card camera sees it
    GameObject* eye = GameObject::Create("Card Camera");
    Camera* camera = eye->AddComponent<Camera>();
    camera->orthographic = true;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.98f, 0.95f, 0.9f, 0.0f);
    camera->cullingMask = 1u << kCardLayer;
    camera->depth = 100;
    level->MainCamera->gameObject()->SetActive(false);
    if (level->LevelUI) level->LevelUI->gameObject()->SetActive(false);  // no HUD on a card
    for (GameObject* variant : variants) {
        const int layer = variant->layer();
        const bool shown = variant->activeSelf();
        variant->SetActive(true);
        variant->SetLayer(kCardLayer);
        variant->transform()->SetLocalScale(Vector3::one());
        Bounds bounds = variant->GetComponent<MeshRenderer>()->bounds();
        Quaternion look = Quaternion::Euler(30, 45, 0);
        eye->transform()->SetPositionAndRotation(bounds.center - look * Vector3::forward() * 20.0f, look);
        camera->orthographicSize = std::max(0.4f, bounds.extents.magnitude() * 1.1f);  // tall pieces too
        Texture2D image = Frame();
        ExpectNotBlank(image, 16);
        if (writeTo) {
            std::vector<uint8_t> png = ImageConversion::EncodeToPNG(image);
            std::string path = std::string(writeTo) + "/" + variant->name() + ".png";
            ASSERT_TRUE(File::WriteAllBytes(path, png)) << path;
        }
        variant->SetLayer(layer);
        variant->SetActive(shown);
    }
}

}  // namespace
}  // namespace th::test
