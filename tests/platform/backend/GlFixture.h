#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "config/TempDataFolder.h"
#include "platform/backend/EglContext.h"
#include "platform/backend/GlesRenderer.h"
#include "platform/core/Screen.h"
#include "platform/render/Graphics.h"
#include "platform/render/Texture2D.h"
#include "support/EngineFixture.h"

namespace th::test {

// Render tests draw for real through an off-screen EGL context, made once per test binary; without
// one (no EGL display on the machine) they skip and say why.
class GlFixture : public EngineFixture {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Renders one frame and reads the screen back.
    Texture2D Frame();
    // The screen pixel under a world point seen by `camera`.
    static Color At(const Texture2D& image, const class Camera& camera, Vector3 world);
    static void WritePng(const Texture2D& image, const std::string& name);
    // A head-on orthographic camera at z = -10 looking along +z, 10 units tall, clearing to `backdrop`.
    static class Camera* MakeHeadOnCamera(Color backdrop);

    static GlesRenderer* renderer();

private:
    static std::unique_ptr<EglContext>& Context();
    static std::unique_ptr<GlesRenderer>& Renderer();
    static std::string& Why();
};

// Render tests of the game itself: each test also gets a fresh, empty persistent data folder (made
// only when the test runs, removed after the engine is torn down).
class GlDataFixture : public GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        if (IsSkipped()) return;
        folder.emplace();
    }
    void TearDown() override {
        GlFixture::TearDown();
        folder.reset();
    }

    std::optional<TempDataFolder> folder;
};

// Fails when a frame is (nearly) black or shows fewer than `minColours` distinct colours (a clear
// with nothing drawn is one colour).
void ExpectNotBlank(const Texture2D& image, size_t minColours = 2);
void ExpectColorNear(Color actual, Color expected, float tolerance);

}  // namespace th::test
