/*
 * Checks that the renderer without a GPU still fills render targets with the camera's clear
 * colour, so code that copies or reads them back gets meaningful pixels. A half-width camera
 * leaves both a red and an untouched area to tell apart after each step.
 */
#include <gtest/gtest.h>

#include "platform/backend/NullRenderer.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderTexture.h"
#include "support/EngineFixture.h"

using namespace th;

namespace {

class NullRendererTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Graphics::SetDevice(&device);
    }
    void TearDown() override {
        // The device is a member of the fixture, so it is unhooked before it is destroyed.
        Graphics::SetDevice(nullptr);
        EngineFixture::TearDown();
    }
    NullRenderer device;
};

}  // namespace

TEST_F(NullRendererTest, CamerasClearTheirTargetsSoReadBacksAndCopiesWork) {
    Camera* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::red();
    cam->targetTexture = std::make_shared<RenderTexture>(8, 4);
    cam->rect = {0.5f, 0, 0.5f, 1};  // the right half only
    device.RenderFrame();
    auto shot = cam->targetTexture->ToTexture2D();
    EXPECT_EQ(shot->GetPixel(6, 2), Color::red());
    EXPECT_EQ(shot->GetPixel(1, 2), Color::clear());

    auto copy = RenderTexture::GetTemporary(4, 2);
    // Halving 8x4 to 4x2 moves the red half from columns 4-7 to columns 2-3.
    Graphics::Blit(cam->targetTexture.get(), copy.get());
    auto small = copy->ToTexture2D();
    EXPECT_EQ(small->GetPixel(3, 1), Color::red());
    EXPECT_EQ(small->GetPixel(0, 0), Color::clear());

    RenderTexture::SetActive(cam->targetTexture.get());
    Texture2D part(2, 2);
    EXPECT_TRUE(part.ReadPixels({6, 0, 2, 2}, 0, 0));
    EXPECT_FALSE(part.ReadPixels({7, 0, 2, 2}, 0, 0));  // runs off the target
    RenderTexture::SetActive(nullptr);
    // Read after the refused call, so this also shows that the earlier pixels survived it.
    EXPECT_EQ(part.GetPixel(1, 1), Color::red());
    EXPECT_EQ(device.framesRendered(), 1);
}
