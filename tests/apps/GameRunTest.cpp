/*
 * Runs the built game as a separate process through the shell and judges it only by what it leaves
 * behind: exit code, printed text, PNG files and data folder. Each test hands Run an environment
 * part and the game's arguments, then searches the captured output. All files live in one
 * temporary folder per test, which is also the game's working directory, so relative names such as
 * "shots" land there. Within a test, later runs replace the output but share the same data folder.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "config/LevelData.h"
#include "config/LevelDataCfg.h"
#include "platform/render/ImageConversion.h"
#include "platform/render/Texture2D.h"
#include "platform/storage/File.h"
#include "support/ImageChecks.h"

namespace fs = std::filesystem;

namespace {

// The built game, run as a player would: from a folder that has nothing to do with the build.
class GameRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folders.
        // Leftovers under a reused id are removed first, so each test starts without saved data.
        dir = fs::temp_directory_path() / ("th_gamerun_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "empty");
    }
    // The folder made read-only by one test can still go while it is empty, because deleting it
    // takes write permission on its parent, not on itself.
    void TearDown() override { fs::remove_all(dir); }

    // Exit code of the game; its output lands in `output`.
    int Run(const std::string& env, const std::string& args) {
        // An inherited TH_ASSETS_DIR is dropped so that it cannot decide where assets come from,
        // yet a test may set it again, since env applies assignments after removals. The `env`
        // text may hold further -u options, assignments or a launching command such as setpriv.
        // The shell itself opens out.txt before any change of user, so output is captured even
        // from a game that may not write there.
        std::string command = "cd '" + dir.string() + "' && env -u TH_ASSETS_DIR " + env +
                              " '" TH_GAME_EXE "' " + args + " --data-dir '" + (dir / "data").string() +
                              "' > out.txt 2>&1";
        int status = std::system(command.c_str());
        output = th::File::ReadAllText((dir / "out.txt").string()).value_or("");
        // A game killed by a signal normally comes back from the shell as 128 plus the signal
        // number, so a crash passes for neither 0 nor 1. The -1 is for a shell that did not exit
        // by itself.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The picture of a PNG file, or null when it is not one.
    static std::unique_ptr<th::Texture2D> Picture(const fs::path& file) {
        auto bytes = th::File::ReadAllBytes(file.string());
        // The 1 by 1 size is only a placeholder; loading gives the texture the picture's own size,
        // which the autoplay test checks.
        auto image = std::make_unique<th::Texture2D>(1, 1);
        if (!bytes || !th::ImageConversion::LoadImage(*image, *bytes)) return nullptr;
        return image;
    }

    fs::path dir;
    std::string output;
};

// The rooms of the shipped level table whose scene ships, in table order.
std::vector<th::LevelData> ShippedRooms() {
    std::vector<th::LevelData> rows;
    auto text = th::File::ReadAllText(TH_SOURCE_ASSETS_DIR "/Resources/Config/LevelConfig.json");
    // A table that cannot be read or parsed yields an empty list, which the caller must reject, or
    // its loop over the rooms would check nothing.
    if (!text || !th::LevelDataCfg::ParseTable(*text, rows)) return {};
    std::vector<th::LevelData> shipped;
    for (const th::LevelData& row : rows)
        if (fs::exists(TH_SOURCE_ASSETS_DIR "/scenes/" + row.LevelScene + ".json")) shipped.push_back(row);
    return shipped;
}

}  // namespace

TEST_F(GameRunTest, FindsItsAssetsFromAnyFolderAndDrawsTheHome) {
    // Long enough for the start scene's advertising window and the boot into the home.
    ASSERT_EQ(Run("", "--headless --frames 540 --screenshot-dir shots"), 0) << output;
    EXPECT_NE(output.find("Assets from " TH_SOURCE_ASSETS_DIR), std::string::npos) << output;
    EXPECT_EQ(output.find("[error] Storage"), std::string::npos) << output;
    EXPECT_NE(output.find("Scene Home entered in "), std::string::npos) << output;
    EXPECT_NE(output.find("Boot finished in "), std::string::npos) << output;

    // The file is named after the frame it shows, padded to six digits, so 540 frames end with
    // 000540.
    auto bytes = th::File::ReadAllBytes((dir / "shots/screenshot_000540.png").string());
    ASSERT_TRUE(bytes.has_value()) << output;
    th::Texture2D shot(1, 1);
    ASSERT_TRUE(th::ImageConversion::LoadImage(shot, *bytes));
    EXPECT_GT(th::test::DistinctColours(shot), 64u) << "the home is drawn, not the clear colour alone";
}

TEST_F(GameRunTest, StopsWithOneLineSayingWhyWhenItCannotStartAsAsked) {
    const std::string empty = (dir / "empty").string();
    // Each case gives the run a different reason to refuse. SDL_VIDEODRIVER is removed along with
    // the display variables, because a driver chosen there could provide a window without any
    // display.
    struct Case {
        const char* name;
        std::string env;
        std::string args;
        std::string said;
    } cases[] = {
        {"assets-dir without assets", "", "--headless --frames 1 --assets-dir '" + empty + "'",
         "--assets-dir '" + empty + "' is not an assets folder"},
        {"environment without assets", "TH_ASSETS_DIR='" + empty + "'", "--headless --frames 1",
         "TH_ASSETS_DIR '" + empty + "' is not an assets folder"},
        {"window without a display", "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--frames 1",
         "cannot open a window: no display"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run(c.env, c.args), 1) << output;
        EXPECT_NE(output.find(c.said), std::string::npos) << output;
    }
    // Asked to fall back, the window-less run goes on off-screen.
    EXPECT_EQ(Run("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--offscreen-fallback --frames 1"), 0)
        << output;
    EXPECT_NE(output.find("drawing off-screen as asked"), std::string::npos) << output;
}

TEST_F(GameRunTest, ReadOnlyDataFolderIsReportedOnceAndTheRoomPlaysOnUnsaved) {
    const fs::path data = dir / "data";
    fs::create_directories(data);
    // Read and enter for everyone, write for nobody: the game can open the folder under whichever
    // user it runs, but cannot create a file in it.
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // Permissions hold nobody back who runs as root: the game then runs as an unprivileged user.
    const std::string asPlayer = ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
    ASSERT_EQ(Run(asPlayer, "--headless --level 1 --frames 480"), 0) << output;
    EXPECT_NE(output.find("Level1 Start"), std::string::npos) << output;

    size_t namings = 0;
    std::string report;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // Lines are counted by the folder's path, whatever their wording, so a warning repeated at
        // each failed save would raise the count above one. With exactly one such line, `report`
        // is that line.
        if (line.find(data.string()) == std::string::npos) continue;
        ++namings;
        report = line;
    }
    EXPECT_EQ(namings, 1u) << output;
    EXPECT_NE(report.find("cannot be written (Permission denied)"), std::string::npos) << report;
    EXPECT_NE(report.find("without saving"), std::string::npos) << report;
    EXPECT_TRUE(fs::is_empty(data)) << "nothing was written into the read-only folder";
}

TEST_F(GameRunTest, HeadlessAutoplayPlaysEveryShippedRoomAndPicturesEachOnOneContactSheet) {
    const std::vector<th::LevelData> rooms = ShippedRooms();
    ASSERT_FALSE(rooms.empty());
    ASSERT_EQ(Run("", "--headless --autoplay --screenshot-dir shots"), 0) << output;
    const fs::path shots = dir / "shots";
    for (const th::LevelData& room : rooms) {
        SCOPED_TRACE(room.LevelScene);
        // Sixteen bytes fit the longest positive int: 4 letters, 10 digits, the underscore and the
        // closing zero. Level 3 gives "room03_", hence room03_start.png and room03_end.png.
        char stem[16];
        std::snprintf(stem, sizeof stem, "room%02d_", static_cast<int>(room.Level));
        EXPECT_NE(output.find("autoplay: room " + std::to_string(room.Level) + " (" + room.LevelScene +
                              "): 3 stars"),
                  std::string::npos)
            << output;
        auto start = Picture(shots / (std::string(stem) + "start.png"));
        auto end = Picture(shots / (std::string(stem) + "end.png"));
        // Stops the test here if either picture is missing or unreadable, since the checks below
        // dereference both.
        ASSERT_TRUE(start && end) << output;
        EXPECT_EQ(start->width(), 1080);
        EXPECT_EQ(start->height(), 1920);
        EXPECT_GT(th::test::DistinctColours(*start), 64u) << "the room is drawn";
        EXPECT_NE(start->rawData(), end->rawData()) << "the room as left differs from its start";
    }
    // Two tiles of 270 by 480 pixels a room, four to a row, with a gap of 8 around each.
    auto sheet = Picture(shots / "contact_sheet.png");
    ASSERT_TRUE(sheet) << output;
    // Each room gives a start and an end tile. Five rooms would make 10 tiles in (10 + 3) / 4 = 3
    // rows, so 8 + 4 * 278 = 1120 wide and 8 + 3 * 488 = 1472 high. A single room fills only two
    // columns, which is why the width takes the smaller of tiles and 4.
    const int tiles = static_cast<int>(rooms.size()) * 2;
    EXPECT_EQ(sheet->width(), 8 + std::min(tiles, 4) * (270 + 8));
    EXPECT_EQ(sheet->height(), 8 + (tiles + 3) / 4 * (480 + 8));
}
