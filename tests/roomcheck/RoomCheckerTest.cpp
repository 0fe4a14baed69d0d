/*
 * Runs the room checker over a small set of game files, first as they are and then with one thing
 * spoiled at a time. The scene, map and level table are parsed once in SetUp and kept in memory; a
 * case edits them there, and Check writes them over the copy on disk before the checker reads the
 * folder. The source fixture is never written to. A case passes when one of the reported lines
 * contains the expected words, so other complaints may stand beside it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "RoomChecker.h"
#include "platform/serial/Json.h"
#include "platform/storage/File.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;
using th::Json;

namespace {

// The fixture's files, read to be changed into a bad room and written to a folder of their own.
struct Files {
    // Edits go straight into these trees: the lookups below return references into them, not
    // copies. Such a reference is good only until the list around it changes, so look an entry up
    // again after an erase.
    Json scene, map, table;

    // The object of the room with this id, anywhere in the tree.
    Json& Object(const std::string& id) {
        Json* found = Find(scene["objects"], id);
        // Throwing makes a misspelt id fail the test, where a quiet miss would leave the room
        // unspoiled.
        if (!found) throw std::runtime_error("no object " + id);
        return *found;
    }
    Json& Row(int level) {
        for (Json& row : table["cfgData"])
            if (row["Level"] == level) return row;
        throw std::runtime_error("no row");
    }
    // The component of this type on an object.
    Json& Component(const std::string& id, const std::string& type) {
        // Each entry of the list is an object with the component's type as its key and the fields
        // as its value.
        for (Json& entry : Object(id)["components"])
            if (entry.contains(type)) return entry[type];
        throw std::runtime_error("no " + type + " on " + id);
    }

private:
    // Goes depth first, parent before children, and stops at the first match. Null means that
    // neither this list nor anything under it has the id.
    static Json* Find(Json& list, const std::string& id) {
        for (Json& object : list) {
            // Objects without an id read as an empty string and are passed over.
            if (object.value("id", "") == id) return &object;
            if (object.contains("children"))
                if (Json* inner = Find(object["children"], id)) return inner;
        }
        return nullptr;
    }
};

class RoomCheckerTest : public th::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        dir = fs::temp_directory_path() / ("th_roomcheck_" + std::to_string(::getpid()));
        // Clears what a run that was cut short may have left under the same process id.
        fs::remove_all(dir);
        // The whole folder is copied, as the checker is given a folder and not just the three
        // files edited here.
        fs::copy(TH_ROOMCHECK_FIXTURE, dir, fs::copy_options::recursive);
        files.scene = Read("scenes/Level1.json");
        files.map = Read("scenes/Map.json");
        files.table = Read("Resources/Config/LevelConfig.json");
    }
    void TearDown() override {
        fs::remove_all(dir);
        EngineFixture::TearDown();
    }
    // The file must exist: the result of ReadAllText is dereferenced without a look.
    Json Read(const std::string& file) { return Json::parse(*th::File::ReadAllText(dir / file)); }
    void Write(const std::string& file, const Json& json) {
        // A failure here leaves only this helper; the test is marked failed, but Check carries on.
        ASSERT_TRUE(th::File::WriteAllText((dir / file).string(), json.dump(2)));
    }
    // All three files are written each time, so nothing a former case changed stays on disk.
    std::vector<std::string> Check() {
        Write("scenes/Level1.json", files.scene);
        Write("scenes/Map.json", files.map);
        Write("Resources/Config/LevelConfig.json", files.table);
        return th::RoomChecker::CheckAll(dir.string(), rooms);
    }
    // Joined into one string, so that a failed comparison prints every problem at once.
    static std::string Lines(const std::vector<std::string>& lines) {
        std::string all;
        for (const std::string& line : lines)
            all += line + "\n";
        return all;
    }

    fs::path dir;
    Files files;
    // Filled in by CheckAll with the number of rooms it checked.
    int rooms = 0;
};

TEST_F(RoomCheckerTest, TheFixtureRoomPassesAndARowWithoutAShippedSceneIsOnlyCheckedAsARow) {
    EXPECT_EQ(Lines(Check()), "");
    // The table also has a row for level 2, but only Level1 comes with a scene, so one room is
    // counted.
    EXPECT_EQ(rooms, 1);
}

TEST_F(RoomCheckerTest, EachBadRoomIsRefusedNamingTheRoomAndTheCulprit) {
    struct Case {
        const char* name;
        std::function<void(Files&)> change;
        // Looked for anywhere in a line. The cases about the table and the hook leave out the
        // piece's name and match the rest of the sentence.
        std::string said;  // the refusal, from its start
    } cases[] = {
        {"a star rule naming a kind the room lacks",
         [](Files& f) { f.Component("vase", "BaseFurnitureRules")["PutType"]["AddStar"] = {"书架"}; },
         "room 1 (Level1): piece 'Vase': its star rules name 书架, and the room has no such surface"},
        {"a star kind the piece may not be put on",
         [](Files& f) { f.Component("cube", "BaseFurnitureRules")["PutType"]["list"] = {"桌子"}; },
         "room 1 (Level1): piece 'Cube': earns its star only on 地面, where it may not be put (it may go on "
         "桌子)"},
        {"a piece wider than the gap between the floor's side planes",
         [](Files& f) {
             // 2.1 is just over the floor's 2.00, so the piece is too wide for it before any other
             // piece is considered.
             f.Component("cube", "BoxCollider")["size"] = {{"x", 2.1}, {"y", 0.5}, {"z", 0.5}};
         },
         "room 1 (Level1): piece 'Cube': (2.10 x 0.50 x 0.50) fits on none of the surfaces where it earns "
         "its "
         "star: Floor 2.00 x 2.00"},
        {"a piece that fits alone but not beside the fixed furniture",
         [](Files& f) {
             // The block covers 1.8 * 1.8 = 3.24 of the floor's 4.00 m2, which leaves 0.76. The
             // cube below needs 1.00, though alone it would fit easily.
             f.Component("block", "BoxCollider")["size"] = {{"x", 1.8}, {"y", 0.7}, {"z", 1.8}};
             // Half the height of 0.7, so the block stands with its underside at 0.
             f.Object("block")["transform"]["position"] = {{"x", 0.0}, {"y", 0.35}, {"z", 0.0}};
             f.Component("cube", "BoxCollider")["size"] = {{"x", 1.0}, {"y", 0.5}, {"z", 1.0}};
         },
         "room 1 (Level1): piece 'Cube': the pieces cannot all fit their star surfaces: Floor has 0.76 m2 "
         "left"},
        {"two pieces that do not fit on one table together",
         [](Files& f) {
             f.Component("vase", "BoxCollider")["size"] = {{"x", 0.5}, {"y", 0.3}, {"z", 0.5}};
             // Sends the cube to the table for its star as well, where the vase alone already
             // takes 0.5 * 0.5 = 0.25 m2.
             f.Component("cube", "BaseFurnitureRules")["PutType"]["AddStar"] = {"桌子"};
         },
         "the pieces cannot all fit their star surfaces: TableTop has 0.11 m2 left (beside "},
        {"two pieces for one hook point",
         [](Files& f) {
             // The allowed kinds change together with the star kind; otherwise the piece would be
             // refused for a star kind it may not be put on, as in the second case.
             f.Component("cube", "BaseFurnitureRules")["PutType"] = {{"list", {"挂钩"}},
                                                                     {"AddStar", {"挂钩"}}};
         },
         "the pieces cannot all fit their star surfaces: HookBoard has every hook taken (beside "},
        {"a box piece missing from the level's pieces",
         [](Files& f) { f.Component("level", "CurrentLevelSaver")["DragFuniture"].erase(1); },
         "room 1 (Level1): piece 'Vase': is in the organize box 'OrganizeBox' but not in the level's list of "
         "draggable pieces"},
        {"the level object named otherwise", [](Files& f) { f.Object("level")["name"] = "Bedroom"; },
         "room 1 (Level1): its level object is named 'Bedroom', not 'Level1'"},
        {"no row for the room",
         [](Files& f) {
             f.table["cfgData"].erase(0);
             // Row 2 must not wait for the level just erased, or the case would also break the
             // rule about waiting for a level without a row.
             f.Row(2)["OpenLevel"] = 0;
         },
         "room scene 'Level1': has no row in the level table"},
        {"a map node that is no house", [](Files& f) { f.Row(1)["MapNode"] = "Castle"; },
         "room 1 (Level1): map node 'Castle' is no house of the map"},
        {"a zone the map does not have", [](Files& f) { f.Row(2)["OpenZone"] = 7; },
         "room 2 (Level2): opens zone 7, which the map does not have (zones 1, 2)"},
        {"waiting for a level without a row", [](Files& f) { f.Row(2)["OpenLevel"] = 5; },
         "room 2 (Level2): waits for level 5, which has no row"},
        {"waiting for a later level", [](Files& f) { f.Row(1)["OpenLevel"] = 2; },
         "room 1 (Level1): waits for level 2, which does not come before it"},
        {"two rows for one scene", [](Files& f) { f.Row(2)["LevelScene"] = "Level1"; },
         "room 1 (Level1): scene 'Level1' is named by more than one row"},
        {"no ending camera",
         [](Files& f) { f.Component("level", "CurrentLevelManager").erase("EndingCamera"); },
         "room 1 (Level1): no ending camera, so the room is never photographed: add beside the Main Camera "
         "under CameraRig {\"id\": \"endingCamera\""},
        {"an ending camera without its texture",
         [](Files& f) { f.Component("endingCamera", "Camera").erase("targetTexture"); },
         "room 1 (Level1): ending camera 'Ending Camera' has no target texture, so the room is never "
         "photographed: give its Camera \"targetTexture\": {\"width\": 640, \"height\": 480}"},
        {"a photograph that is not 4:3",
         [](Files& f) {
             // Width and height swapped: 480 x 640 is 3:4.
             f.Component("endingCamera", "Camera")["targetTexture"] = {{"width", 480}, {"height", 640}};
         },
         "room 1 (Level1): ending camera 'Ending Camera' draws 480 x 640, but the ending's frame and the "
         "album's "
         "cards are 4:3"},
    };
    // Taken before the first change. Every case starts again from this copy, so the faults do not
    // pile up and the order of the cases does not matter.
    const Files fixture = files;
    for (const Case& c : cases) {
        // Adds the case's name to any failure below, including one inside Check.
        SCOPED_TRACE(c.name);
        files = fixture;
        c.change(files);
        const std::vector<std::string> problems = Check();
        bool said = false;
        for (const std::string& line : problems)
            said = said || line.find(c.said) != std::string::npos;
        // An expectation and not an assertion, so the remaining cases still run after one fails.
        EXPECT_TRUE(said) << "expected: " << c.said << "\ngot:\n" << Lines(problems);
    }
}

}  // namespace
