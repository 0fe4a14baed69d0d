/*
 * Checks that a small JSON paint file becomes a material: its base surface kind with the paint's
 * own colour. The fixture gives a test its own scratch folder, Paint writes a file into it, and a
 * FileAssetResolver rooted there loads it by a materials/ key without the extension. Results are
 * compared with MaterialLibrary, which also answers when no paint file exists.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/render/MaterialLibrary.h"
#include "platform/scene/FileAssetResolver.h"
#include "platform/storage/File.h"
#include "support/EngineFixture.h"

namespace th::test {
namespace {

namespace fs = std::filesystem;

// Paint files beside the library's surface kinds: materials/<name>.json in a scratch assets folder.
class PaintMaterialTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The random suffix keeps runs that overlap on one machine from writing into, or deleting,
        // each other's folder.
        root = fs::temp_directory_path() / ("paints-" + std::to_string(std::random_device{}()));
        fs::create_directories(root / "materials");
    }
    void TearDown() override {
        fs::remove_all(root);
        EngineFixture::TearDown();
    }
    void Paint(const std::string& name, const std::string& text) {
        ASSERT_TRUE(File::WriteAllText(root / "materials" / (name + ".json"), text));
    }

    fs::path root;
};

TEST_F(PaintMaterialTest, APaintIsItsBaseKindInItsOwnColourAndIsSharedByEveryUse) {
    Paint("lavender", R"({"base": "fabric", "color": "#C8B6E2"})");
    FileAssetResolver files(root.string());
    std::string error;
    auto paint = files.LoadMaterial("materials/lavender", error);
    ASSERT_NE(paint, nullptr) << error;
    auto fabric = MaterialLibrary::Get("fabric");
    EXPECT_EQ(paint->name(), "lavender");
    EXPECT_NEAR(paint->color.r, 0xC8 / 255.0f, 1e-3f);
    EXPECT_NEAR(paint->color.g, 0xB6 / 255.0f, 1e-3f);
    EXPECT_NEAR(paint->color.b, 0xE2 / 255.0f, 1e-3f);
    // The colour string has no alpha digits, so alpha must come from the base kind, as the
    // glossiness does.
    EXPECT_FLOAT_EQ(paint->color.a, fabric->color.a);
    EXPECT_FLOAT_EQ(paint->GetFloat("_Glossiness"), fabric->GetFloat("_Glossiness"));
    // Pointer equality: a second load must hand back the same material, not an equal copy.
    EXPECT_EQ(files.LoadMaterial("materials/lavender", error), paint);
    EXPECT_NE(fabric->color.r, paint->color.r) << "the library's kind keeps its own colour";
    // Without a file the name is still a library kind.
    EXPECT_EQ(files.LoadMaterial("materials/wood", error), MaterialLibrary::Get("wood"));
}

TEST_F(PaintMaterialTest, ABrokenPaintFileIsRefusedNamingTheFileAndWhy) {
    struct Case {
        std::string text;
        std::string why;
    };
    // Valid JSON without a base gets the same "expected {" reason as text that is no JSON at all;
    // the last two cases have the right shape but an unusable value.
    const std::vector<Case> cases = {
        {"not json", "expected {"},
        {R"({"color": "#FFFFFF"})", "expected {"},
        {R"({"base": "velvet", "color": "#FFFFFF"})", "no surface kind 'velvet'"},
        {R"({"base": "matte", "color": "pink"})", "\"color\" must be"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].text);
        const std::string name = "paint" + std::to_string(i);
        Paint(name, cases[i].text);
        FileAssetResolver files(root.string());
        std::string error;
        EXPECT_EQ(files.LoadMaterial("materials/" + name, error), nullptr);
        EXPECT_NE(error.find(name + ".json"), std::string::npos) << error;
        EXPECT_NE(error.find(cases[i].why), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace th::test
