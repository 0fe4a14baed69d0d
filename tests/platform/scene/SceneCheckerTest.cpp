/*
 * Runs SceneChecker over whole asset folders and compares its reports and printed trees with exact
 * text. The valid fixture files are checked in place, while broken ones are written by Folder into
 * a scratch directory that TearDown removes. Checking has to build the objects to count them, so
 * the object count is compared before and after.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "SceneTestSupport.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneChecker.h"
#include "platform/storage/File.h"

namespace th::test {
namespace {

namespace fs = std::filesystem;

class SceneCheckerTest : public SceneFixture {
protected:
    void TearDown() override {
        // Tests that did not call Folder have no path here and nothing to delete.
        if (!scratch_.empty()) fs::remove_all(scratch_);
        SceneFixture::TearDown();
    }

    // A scratch assets folder holding the given files.
    std::string Folder(const std::vector<std::pair<std::string, std::string>>& files) {
        scratch_ = fs::temp_directory_path() / ("scenecheck-" + std::to_string(std::random_device{}()));
        for (const auto& [path, text] : files) {
            // Paths such as prefabs/loop.json need their folder first; for later files in the same
            // folder the call does nothing.
            fs::create_directories((scratch_ / path).parent_path());
            EXPECT_TRUE(File::WriteAllText(scratch_ / path, text));
        }
        // Replaces the resolver in use, so keys are looked up in the scratch folder and not in the
        // fixture files.
        SceneAssets::SetResolver(std::make_shared<FileAssetResolver>(scratch_.string()));
        return scratch_.string();
    }

    fs::path scratch_;
};

TEST_F(SceneCheckerTest, TheFixtureFilesAreValidAndLeaveNothingBehind) {
    std::size_t before = Engine::objectCount();
    auto reports = SceneChecker::CheckAll(TH_SCENE_FIXTURES);
    EXPECT_EQ(Engine::objectCount(), before);
    std::vector<std::string> summary;
    for (const auto& report : reports) {
        // A line reads like "prefabs/table.json prefab 4", with nested prefabs counted in: Table,
        // Lamp, Bulb and Drawer make 4. Generic separators keep the text the same across
        // platforms.
        summary.push_back(fs::path(report.file).lexically_relative(TH_SCENE_FIXTURES).generic_string() + " " +
                          (report.isScene ? "scene " : "prefab ") + std::to_string(report.objectCount));
        for (const SceneError& error : report.errors)
            ADD_FAILURE() << error.ToString();
    }
    EXPECT_EQ(summary,
              (std::vector<std::string>{"prefabs/UI/Badge.json prefab 2", "prefabs/lamp.json prefab 2",
                                        "prefabs/table.json prefab 4", "scenes/Room.json scene 16"}));
}

TEST_F(SceneCheckerTest, TreeShowsPrefabsIdsLayersFlagsAndComponents) {
    std::vector<SceneError> errors;
    std::string tree = SceneChecker::Tree(std::string(TH_SCENE_FIXTURES) + "/prefabs/table.json",
                                          TH_SCENE_FIXTURES, false, errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(tree,
              "Table #top layer=Funiture [MeshFilter, MeshRenderer, BoxCollider]\n"
              "  Lamp <prefabs/lamp> #lamp [Light]\n"
              "    Bulb #bulb [Furniture]\n"
              "  Drawer #drawer inactive [Furniture]\n");
    // With true as the third argument the component values are printed too, and references appear
    // by the object's name.
    tree = SceneChecker::Tree(std::string(TH_SCENE_FIXTURES) + "/prefabs/lamp.json", TH_SCENE_FIXTURES, true,
                              errors);
    EXPECT_NE(tree.find("  . Light {\"enabled\":true,\"type\":\"Directional\",\"color\":{\"r\":1.0,\"g\":0.9,"
                        "\"b\":0.7,\"a\":1.0},\"intensity\":1.5}\n"),
              std::string::npos)
        << tree;
    EXPECT_NE(tree.find("\"Board\":{\"object\":\"Lamp\"}"), std::string::npos) << tree;
}

TEST_F(SceneCheckerTest, BrokenFilesAreReportedOneByOne) {
    std::string root = Folder({
        {"prefabs/loop.json", R"({"root": {"name": "Loop", "children": [{"prefab": "prefabs/loop"}]}})"},
        {"prefabs/ok.json", R"({"root": {"name": "Fine"}})"},
        {"scenes/Bad.json",
         R"({"objects": [{"name": "A", "components": [{"Sofa": {}}]}, {"prefab": "ok"}]})"},
        {"scenes/Text.json", "not json"},
    });
    auto reports = SceneChecker::CheckAll(root);
    ASSERT_EQ(reports.size(), 4u);
    // A file without errors gives one "ok" line and any other a line per error, so the list also
    // proves that one bad file neither stops the check nor spoils its neighbours.
    std::vector<std::string> lines;
    for (const auto& report : reports) {
        std::string name = fs::path(report.file).filename().string();
        if (report.ok()) lines.push_back(name + " ok");
        for (const SceneError& error : report.errors)
            lines.push_back(name + " " + std::string(SceneErrorKindName(error.kind)));
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"loop.json cyclic prefab", "ok.json ok",
                                               "Bad.json unknown component type", "Text.json parse error"}));
    // Nothing was written at this path: the key is worked out from the text alone, by dropping the
    // root, "prefabs/" and the extension.
    EXPECT_EQ(SceneChecker::PrefabKeyOf(root + "/prefabs/UI/Pause/Pause.json", root), "UI/Pause/Pause");
}

}  // namespace
}  // namespace th::test
