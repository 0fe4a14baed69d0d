#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/storage/File.h"

namespace th::test {

// The built game run as its own process on a data folder of its own, so a test can send it the
// signals a terminal, a session manager or a dying battery would. Its output goes to out.txt in `dir`.
class RunningGame {
public:
    // `exe` is the game; `args` go after it (the data folder is added).
    RunningGame(std::filesystem::path dir, const std::string& exe, const std::string& args)
        : dir_(std::move(dir)) {
        std::filesystem::create_directories(dir_ / "data");
        const std::string command = "cd '" + dir_.string() + "' && exec '" + exe + "' " + args +
                                    " --data-dir '" + (dir_ / "data").string() + "' > out.txt 2>&1";
        pid_ = ::fork();
        if (pid_ == 0) {
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~RunningGame() { Kill(); }
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    std::string Output() const { return File::ReadAllText((dir_ / "out.txt").string()).value_or(""); }
    std::filesystem::path Data(const std::string& name) const { return dir_ / "data" / name; }
    std::string ReadData(const std::string& name) const {
        return File::ReadAllText(Data(name).string()).value_or("");
    }

    // True once `holds` is true; false when the game ended or time ran out first.
    template <class Holds>
    bool WaitUntil(Holds holds, std::chrono::seconds limit) {
        using namespace std::chrono_literals;
        for (auto until = std::chrono::steady_clock::now() + limit;
             std::chrono::steady_clock::now() < until;) {
            if (holds()) return true;
            if (Ended()) return holds();
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }
    // True once the log holds `line`.
    bool WaitFor(const std::string& line, std::chrono::seconds limit) {
        return WaitUntil([&] { return Output().find(line) != std::string::npos; }, limit);
    }

    void Send(int signal) const { ::kill(pid_, signal); }
    // Killed outright, as the system does when it runs out of memory or the battery dies.
    void Kill() {
        if (pid_ <= 0 || exited_) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status_, 0);
        exited_ = true;
    }

    // The exit code once the game ends within `limit`; -1 for a hang or an end by signal.
    int WaitForExit(std::chrono::seconds limit) {
        using namespace std::chrono_literals;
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

    std::filesystem::path dir_;
    pid_t pid_ = -1;
    int status_ = 0;
    bool exited_ = false;
};

}  // namespace th::test
