/*
 * Checks what happens to a texture's pixels on their way to the GPU, and what is left in memory
 * afterwards. Textures are shown on sprites or a box, a frame is drawn to force the upload, and
 * then both the screen and the texture's own state are examined. Alpha-only images must take their
 * colour from the tint or material. Other textures may drop their pixels once uploaded, provided a
 * callback can paint them again for a renderer that has no copy yet.
 */
#include "GlFixture.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/ProceduralSprites.h"
#include "platform/render/SpriteRenderer.h"

using namespace th;

namespace {

const Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};
const Color kIconGold{0.95f, 0.75f, 0.2f, 1.0f};

class TextureUploadTest : public test::GlFixture {
protected:
    // A 64-pixel texture two units across, its left half `left` and its right half `right`.
    static std::shared_ptr<Texture2D> Halves(TextureFormat format, Color left, Color right) {
        auto t = std::make_shared<Texture2D>(64, 64, format);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                t->SetPixel(x, y, x < 32 ? left : right);
        t->Apply();
        return t;
    }
    // Expects a 64x64 texture. At 32 pixels per unit and with a central pivot, the sprite reaches
    // 1 unit to each side of `at`.
    static SpriteRenderer* MakeSprite(std::shared_ptr<Texture2D> texture, Vector3 at, Color tint) {
        GameObject* go = GameObject::Create("Sprite");
        go->transform()->SetPosition(at);
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = Sprite::Create(std::move(texture), {0, 0, 64, 64}, {0.5f, 0.5f}, 32.0f);
        sr->color = tint;
        return sr;
    }
};

}  // namespace

TEST_F(TextureUploadTest, AlphaImagesDrawWhiteTintedOnSpritesAndMeshes) {
    Camera* cam = MakeHeadOnCamera(kGrey);
    // A sprite whose left half is covered and right half clear, tinted blue.
    auto coverage = Halves(TextureFormat::Alpha8, Color::white(), Color::clear());
    MakeSprite(coverage, {-2, 2, 0}, {0.2f, 0.4f, 1.0f, 1.0f});
    // A box in an unlit green material over a fully covered alpha image.
    GameObject* box = GameObject::Create("Box");
    box->transform()->SetPosition({2, -2, 0});
    PrimitiveParams p;
    p.size = {2, 2, 2};
    box->AddComponent<MeshFilter>()->sharedMesh = PrimitiveMesh::Cached(p);
    auto material = std::make_shared<Material>("Unlit");
    material->color = Color::green();
    // Full coverage everywhere, so the box must come out in exactly the material's green. An image
    // that supplied black instead of white would darken it.
    material->mainTexture = Halves(TextureFormat::Alpha8, Color::white(), Color::white());
    box->AddComponent<MeshRenderer>()->SetSharedMaterial(material);

    Texture2D image = Frame();
    WritePng(image, "alpha_textures");
    // Half a unit left of the sprite's centre is texture column 16, in the covered half; half a
    // unit right is column 48, in the clear half, where the backdrop shows.
    test::ExpectColorNear(At(image, *cam, {-2.5f, 2, 0}), {0.2f, 0.4f, 1.0f, 1.0f}, 0.02f);
    test::ExpectColorNear(At(image, *cam, {-1.5f, 2, 0}), kGrey, 0.02f);
    test::ExpectColorNear(At(image, *cam, {2, -2, 0}), Color::green(), 0.02f);
    // No release was asked for, so the pixels stay in memory after the upload.
    EXPECT_FALSE(coverage->pixelsReleased());
}

TEST_F(TextureUploadTest, PixelsLeaveOnUploadWhenAskedAndArePaintedAgainForANewRenderer) {
    Camera* cam = MakeHeadOnCamera(kGrey);
    // Same picture without a release request, to show that only the texture that asked loses its
    // pixels.
    auto kept = Halves(TextureFormat::RGBA32, kIconGold, kIconGold);
    MakeSprite(kept, {-2, 0, 0}, Color::white());
    auto icon = Halves(TextureFormat::RGBA32, kIconGold, kIconGold);
    int repaints = 0;
    // Has to be set before the first frame, which does the upload. The callback refills the whole
    // texture, because nothing of the old pixels is left by then, and it counts its runs in a
    // local that must outlive any upload.
    icon->ReleasePixelsAfterUpload([&repaints](Texture2D& t) {
        ++repaints;
        for (int y = 0; y < t.height(); ++y)
            for (int x = 0; x < t.width(); ++x)
                t.SetPixel(x, y, kIconGold);
        return true;
    });
    MakeSprite(icon, {2, 0, 0}, Color::white());

    Texture2D image = Frame();
    test::ExpectColorNear(At(image, *cam, {2, 0, 0}), kIconGold, 0.02f);
    test::ExpectColorNear(At(image, *cam, {-2, 0, 0}), kIconGold, 0.02f);
    EXPECT_TRUE(icon->pixelsReleased());
    EXPECT_TRUE(icon->rawData().empty());
    EXPECT_FALSE(kept->pixelsReleased());
    // Later frames draw the GPU copy; nothing is painted again.
    test::ExpectColorNear(At(Frame(), *cam, {2, 0, 0}), kIconGold, 0.02f);
    // The first upload used the pixels painted by Halves, so the callback has not run yet.
    EXPECT_EQ(repaints, 0);

    // A renderer made afterwards (a new context's) uploads the icon from repainted pixels.
    std::string error;
    // This renderer has uploaded nothing so far, while the icon's pixels are already gone from
    // memory, so drawing the icon depends on the callback.
    std::unique_ptr<GlesRenderer> second = GlesRenderer::Create(error);
    ASSERT_NE(second, nullptr) << error;
    Graphics::SetDevice(second.get());
    second->RenderFrame();
    std::vector<uint8_t> rgba;
    // Reads the whole screen, so that At can map world points onto `shot` just as it does for a
    // normal frame.
    ASSERT_TRUE(second->ReadPixels(nullptr, 0, 0, Screen::width(), Screen::height(), rgba));
    Texture2D shot(Screen::width(), Screen::height());
    ASSERT_TRUE(shot.LoadRawData(std::move(rgba)));
    // The fixture's renderer goes back in before the second is destroyed; otherwise Graphics would
    // be left with a device that no longer exists.
    Graphics::SetDevice(renderer());
    second.reset();
    test::ExpectColorNear(At(shot, *cam, {2, 0, 0}), kIconGold, 0.02f);
    // One repaint served the new upload, and the pixels were let go again after it.
    EXPECT_EQ(repaints, 1);
    EXPECT_TRUE(icon->pixelsReleased());
}

TEST_F(TextureUploadTest, IconsArePaintedForTheirFirstUploadAndLetGoAfterIt) {
    Camera* cam = MakeHeadOnCamera(kGrey);
    std::shared_ptr<Sprite> coin = ProceduralSprites::Get("coin", 77);
    const Texture2D& texture = *coin->texture();
    // Getting the sprite does not paint it; that waits until a frame needs the texture. This check
    // therefore has to come before Frame.
    EXPECT_FALSE(texture.painted());
    GameObject* go = GameObject::Create("Coin");
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = coin;
    Texture2D image = Frame();
    Color gold = At(image, *cam, {0, 0, 0});
    EXPECT_GT(gold.r, 0.8f);
    EXPECT_LT(gold.b, 0.5f);
    EXPECT_TRUE(texture.pixelsReleased());
}
