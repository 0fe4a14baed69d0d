#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/storage/File.h"
#include "support/RunningGame.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// One headless game in room 1 with a data folder of its own.
class RunningGame : public th::test::RunningGame {
public:
    explicit RunningGame(const fs::path& dir)
        : th::test::RunningGame(Fresh(dir), TH_GAME_EXE, "--headless --level 1"), dir_(dir) {}
    ~RunningGame() {
        Kill();
        fs::remove_all(dir_);
    }

private:
    static fs::path Fresh(const fs::path& dir) {
        fs::remove_all(dir);
        return dir;
    }
    fs::path dir_;
};

}  // namespace

// Ctrl+C and SIGTERM in the middle of a room quit as the player's own quit does: exit code 0, the
// player data and the room written by the quit itself.
TEST(QuitRunTest, SignalsDuringALevelQuitWithTheSavesWritten) {
    struct Case {
        const char* name;
        int signal;
    };
    const Case cases[] = {{"SIGINT", SIGINT}, {"SIGTERM", SIGTERM}};
    const fs::path base = fs::temp_directory_path() / ("th_quitrun_" + std::to_string(::getpid()));
    std::vector<std::unique_ptr<RunningGame>> games;
    for (const Case& c : cases)
        games.push_back(std::make_unique<RunningGame>(base / c.name));

    for (size_t i = 0; i < games.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        RunningGame& game = *games[i];
        // The room has restored its pieces once its saver reported the (missing) save.
        ASSERT_TRUE(game.WaitFor("Level1 Start", 60s)) << game.Output();
        ASSERT_TRUE(game.WaitFor("初始化新数据", 30s)) << game.Output();
        std::this_thread::sleep_for(300ms);
        // Whatever the game wrote so far goes, so what is on disk afterwards is the quit's own work.
        fs::remove(game.Data("Data_save.json"));
        fs::remove(game.Data("Level1_save.json"));
        game.Send(cases[i].signal);
    }
    for (size_t i = 0; i < games.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        RunningGame& game = *games[i];
        EXPECT_EQ(game.WaitForExit(60s), 0) << game.Output();
        const std::string output = game.Output();
        EXPECT_NE(output.find(std::string("Quitting on ") + cases[i].name), std::string::npos) << output;
        EXPECT_NE(output.find("Tidy Haven stopped after"), std::string::npos) << output;
        const struct {
            const char* file;
            const char* holds;
        } saves[] = {{"Data_save.json", "\"LevelStarCount\""}, {"Level1_save.json", "\"FunMessages\""}};
        for (const auto& save : saves) {
            SCOPED_TRACE(save.file);
            std::string text = th::File::ReadAllText(game.Data(save.file)).value_or("");
            EXPECT_NE(text.find(save.holds), std::string::npos) << output;
        }
    }
}
