/*
 * Feeds wrong scene files to the loader and checks the kind, wording and order of the errors, and
 * that a failed build leaves no objects. RoomWith wraps a fragment of JSON in a small scene, and
 * Build registers the text with resolver_, runs SceneFiles::Build and returns the errors. The last
 * test takes the same kind of text through SceneManager instead, where the errors end up in the
 * log and the scene loaded earlier must survive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneTestSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/log/LogCapture.h"
#include "platform/scene/LifecycleHold.h"

namespace th::test {
namespace {

class SceneErrorTest : public SceneFixture {
protected:
    // A scene whose object Room/Table gets `table` as its extra members.
    static std::string RoomWith(const std::string& table) {
        // The extra members land after the name and a comma, so they must be non-empty and come
        // without surrounding braces: "colour": 1 gives {"name": "Table", "colour": 1}. The room
        // has an id for the rows that refer to it or repeat it.
        return R"({"objects": [{"id": "room", "name": "Room", "children": [{"name": "Table", )" + table +
               "}]}]}";
    }

    // Registers the text as scene Case, whose own errors therefore begin with "Case.json", and
    // requires the build to fail with the object count unchanged. The caller gets the errors to
    // compare.
    std::vector<SceneError> Build(const std::string& text) {
        resolver_->texts["scene:Case"] = text;
        std::vector<SceneError> errors;
        std::size_t before = Engine::objectCount();
        LifecycleHold hold;
        EXPECT_FALSE(SceneFiles::Build("Case", errors));
        EXPECT_EQ(Engine::objectCount(), before) << "a failed build leaves objects behind";
        return errors;
    }
};

TEST_F(SceneErrorTest, EachErrorKindNamesFileObjectPathAndField) {
    struct Case {
        const char* what;
        std::string text;
        SceneErrorKind kind;
        std::string message;  // the start of SceneError::ToString()
    };
    // An instance appears in a path under its prefab's root name, so prefab p shows as P, while
    // one that could not be opened appears as its key in angle brackets. List positions are
    // zero-based: in [1, "two"] the wrong element is Levels[1]. Each row may hold just one
    // mistake, because the loop demands exactly one error.
    const std::vector<Case> cases = {
        {"unknown component", RoomWith(R"("components": [{"Sofa": {}}])"), SceneErrorKind::UnknownComponent,
         "Case.json: Room/Table: components[0]: unknown component type 'Sofa'"},
        {"base type", RoomWith(R"("components": [{"Collider": {}}])"), SceneErrorKind::UnknownComponent,
         "Case.json: Room/Table: components[0]: 'Collider' is a base type"},
        {"unknown field", RoomWith(R"("components": [{"BoxCollider": {"sise": {"x": 1}}}])"),
         SceneErrorKind::UnknownField, "Case.json: Room/Table: BoxCollider.sise: unknown field"},
        {"unknown nested field", RoomWith(R"("components": [{"Furniture": {"Main": {"Nmae": "x"}}}])"),
         SceneErrorKind::UnknownField, "Case.json: Room/Table: Furniture.Main.Nmae: unknown field"},
        {"unknown object key", RoomWith(R"("colour": 1)"), SceneErrorKind::UnknownField,
         "Case.json: Room/Table: colour: unknown object key"},
        {"wrong type", RoomWith(R"("components": [{"Light": {"intensity": "bright"}}])"),
         SceneErrorKind::WrongType, "Case.json: Room/Table: Light.intensity: expected number, got string"},
        {"wrong list element", RoomWith(R"("components": [{"Furniture": {"Levels": [1, "two"]}}])"),
         SceneErrorKind::WrongType,
         "Case.json: Room/Table: Furniture.Levels[1]: expected integer, got string"},
        {"enum member", RoomWith(R"("components": [{"Light": {"type": "Spot"}}])"), SceneErrorKind::WrongType,
         "Case.json: Room/Table: Light.type: unknown LightType member 'Spot' (Directional)"},
        {"layer name", RoomWith(R"("layer": "Attic")"), SceneErrorKind::WrongType,
         "Case.json: Room/Table: layer: unknown layer 'Attic'"},
        {"dangling reference", RoomWith(R"("components": [{"Furniture": {"Board": {"ref": "nowhere"}}}])"),
         SceneErrorKind::DanglingReference,
         "Case.json: Room/Table: Furniture.Board: no object or component with id 'nowhere'"},
        {"reference without the type",
         RoomWith(R"("components": [{"Furniture": {"BoardCollider": {"ref": "room"}}}])"),
         SceneErrorKind::DanglingReference,
         "Case.json: Room/Table: Furniture.BoardCollider: object 'Room' has no "
         "BoxCollider"},
        {"reference into a plain object",
         RoomWith(R"("components": [{"Furniture": {"Board": {"ref": "room/x"}}}])"),
         SceneErrorKind::DanglingReference,
         "Case.json: Room/Table: Furniture.Board: 'room' is not a prefab instance, so 'room/x' names "
         "nothing"},
        {"override target",
         RoomWith(R"("children": [{"prefab": "p", "overrides": {"ghost": {"active": false}}}])"),
         SceneErrorKind::DanglingReference,
         "Case.json: Room/Table/P: overrides.ghost: prefab 'p' has no object or component with id 'ghost'"},
        {"override of a missing component",
         RoomWith(R"("children": [{"prefab": "p", "overrides": {"": {"Light": {}}}}])"),
         SceneErrorKind::DanglingReference, "Case.json: Room/Table/P: Light: 'P' has no Light to override"},
        {"cyclic prefab", RoomWith(R"("children": [{"prefab": "a"}])"), SceneErrorKind::CyclicPrefab,
         "b.json: Room/Table/A/B/<a>: prefab: prefab cycle: a -> b -> a"},
        {"missing prefab", RoomWith(R"("children": [{"prefab": "nothing"}])"), SceneErrorKind::MissingAsset,
         "Case.json: Room/Table/<nothing>: prefab: no prefab 'nothing'"},
        {"missing sprite",
         RoomWith(
             R"("rectTransform": {}, "components": [{"Image": {"sprite": {"asset": "sprites/nothing"}}}])"),
         SceneErrorKind::MissingAsset, "Case.json: Room/Table: Image.sprite: no sprite 'sprites/nothing'"},
        {"missing model", RoomWith(R"("model": {"asset": "models/nothing"})"), SceneErrorKind::MissingAsset,
         "Case.json: Room/Table: model: no model 'models/nothing'"},
        {"missing font",
         RoomWith(R"("rectTransform": {}, "components": [{"Text": {"font": {"asset": "fonts/nothing"}}}])"),
         SceneErrorKind::MissingAsset, "Case.json: Room/Table: Text.font: no font 'fonts/nothing'"},
        {"asset key of another kind",
         RoomWith(R"("components": [{"Furniture": {"Surface": {"asset": "wood"}}}])"),
         SceneErrorKind::MissingAsset,
         "Case.json: Room/Table: Furniture.Surface: material keys start with 'materials/': 'wood'"},
        {"duplicate id", RoomWith(R"("id": "room")"), SceneErrorKind::DuplicateId,
         "Case.json: Room/Table: id: id 'room' is used twice in the file"},
        {"not JSON", R"({"objects": [)", SceneErrorKind::Parse, "Case.json: parse error"},
        {"not a scene", R"({"things": []})", SceneErrorKind::Format,
         "Case.json: a scene file is an object with an \"objects\" list"},
    };
    // A bare but valid prefab, so overrides on it fail for their target: it has no id "ghost", and
    // the empty key means its root, which has no Light.
    resolver_->texts["prefab:p"] = R"({"root": {"name": "P"}})";
    // Prefabs a and b contain each other. Starting from a, b is opened, and its request for a
    // closes the cycle, so the error belongs to b.json and not to the scene file.
    resolver_->texts["prefab:a"] = R"({"root": {"name": "A", "children": [{"prefab": "b"}]}})";
    resolver_->texts["prefab:b"] = R"({"root": {"name": "B", "children": [{"prefab": "a"}]}})";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<SceneError> errors = Build(c.text);
        // The message is built just when the size is not 1, so a non-empty list has at least two
        // entries here and errors[1] shows the surplus one.
        ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[1].ToString());
        EXPECT_EQ(errors[0].kind, c.kind) << SceneErrorKindName(errors[0].kind);
        std::string text = errors[0].ToString();
        EXPECT_EQ(text.substr(0, c.message.size()), c.message) << text;
    }
}

TEST_F(SceneErrorTest, EveryErrorOfAFileIsReportedNotJustTheFirst) {
    std::vector<SceneError> errors = Build(R"({"objects": [
        {"name": "A", "components": [{"Sofa": {}}, {"Light": {"intensity": "x", "colr": {}}}]},
        {"name": "B", "components": [{"Furniture": {"Board": {"ref": "ghost"}, "Funiture": 1.5}}]}]})");
    std::vector<std::string> lines;
    for (const SceneError& error : errors)
        lines.push_back(error.ToString());
    // The order is part of the check and differs from the text: the unknown colr comes before the
    // wrong intensity, and the dangling Board after the wrong Funiture, though both pairs are
    // written the other way round.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Case.json: A: components[0]: unknown component type 'Sofa'",
                         "Case.json: A: Light.colr: unknown field",
                         "Case.json: A: Light.intensity: expected number, got string",
                         "Case.json: B: Furniture.Funiture: expected integer, got 1.5",
                         "Case.json: B: Furniture.Board: no object or component with id 'ghost'",
                     }));
}

TEST_F(SceneErrorTest, AFailedSceneLoadLeavesNothingAndLogsTheErrors) {
    ASSERT_TRUE(LoadScene("Scene/Room"));
    std::size_t objects = Engine::objectCount();
    // The table prefab is valid and the Light's value is not, so the load fails with usable
    // content beside the error. The object count below shows whether any of it stayed.
    resolver_->texts["scene:Broken"] = RoomWith(R"("children": [{"prefab": "prefabs/table"}],
        "components": [{"Light": {"intensity": false}}])");
    LogCapture capture;
    // Additive, so a successful load would have left two scenes; a count of 1 with Room still
    // active shows that the failed one was not kept.
    auto op = SceneManager::LoadSceneAsync("Broken", LoadSceneMode::Additive);
    Frames(3);
    EXPECT_TRUE(op->isDone());
    // A failed load must still finish, or code waiting for isDone() would wait forever.
    EXPECT_TRUE(op->failed());
    EXPECT_EQ(Engine::objectCount(), objects);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Room");
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_TRUE(capture.Contains("  Broken.json: Room/Table: Light.intensity: expected number, got boolean"));
}

}  // namespace
}  // namespace th::test
