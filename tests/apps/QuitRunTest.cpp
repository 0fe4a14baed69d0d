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

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// One headless game in room 1 with a data folder of its own, run as its own process so a test can
// send it signals as a terminal or a session manager would.
class RunningGame {
public:
    explicit RunningGame(const fs::path& dir) : dir_(dir) {
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
        const std::string command = "cd '" + dir_.string() +
                                    "' && exec '" TH_GAME_EXE "' --headless --level 1 --data-dir '" +
                                    (dir_ / "data").string() + "' > out.txt 2>&1";
        pid_ = ::fork();
        if (pid_ == 0) {
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~RunningGame() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        fs::remove_all(dir_);
    }

    std::string Output() const { return th::File::ReadAllText(dir_ / "out.txt").value_or(""); }
    fs::path Data(const std::string& name) const { return dir_ / "data" / name; }

    // True once the log holds `line`; false when the game ended or time ran out first.
    bool WaitFor(const std::string& line, std::chrono::seconds limit) {
        for (auto until = std::chrono::steady_clock::now() + limit;
             std::chrono::steady_clock::now() < until;) {
            if (Output().find(line) != std::string::npos) return true;
            if (Ended()) return Output().find(line) != std::string::npos;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    void Send(int signal) const { ::kill(pid_, signal); }

    // The exit code once the game ends within `limit`; -1 for a hang or an end by signal.
    int WaitForExit(std::chrono::seconds limit) {
        for (auto until = std::chrono::steady_clock::now() + limit;
             std::chrono::steady_clock::now() < until;) {
            if (Ended()) return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
            std::this_thread::sleep_for(50ms);
        }
        return -1;
    }

private:
    bool Ended() {
        if (!exited_ && ::waitpid(pid_, &status_, WNOHANG) == pid_) exited_ = true;
        return exited_;
    }

    fs::path dir_;
    pid_t pid_ = -1;
    int status_ = 0;
    bool exited_ = false;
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
