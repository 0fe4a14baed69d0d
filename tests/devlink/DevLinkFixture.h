#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "devlink/Client.h"
#include "devtool/DevTool.h"
#include "platform/http/LoopbackSupport.h"
#include "platform/log/LogCapture.h"
#include "platform/storage/File.h"
#include "platform/storage/Storage.h"

namespace th::test {

// A scratch data folder and log capture for a game client and desktop tools on loopback.
class DevLinkFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetEchoToStderr(false);
        ASSERT_TRUE(Storage::SetPersistentDataPath((dir / "data")));
    }
    void TearDown() override {
        tools.clear();
        client.reset();
        Storage::SetPersistentDataPath("");
    }

    // A tool on a free loopback port.
    devtool::DevTool& Tool(devtool::DevToolSettings settings = {}) {
        settings.port = 0;
        tools.push_back(std::make_unique<devtool::DevTool>(settings));
        EXPECT_TRUE(tools.back()->Start()) << tools.back()->lastError();
        return *tools.back();
    }

    // The game's client; discovery goes to `discoveryPort` (0: no discovery request).
    Client& Game(std::uint16_t discoveryPort, std::string key = NetConfig::KeyPassword) {
        DevLinkSettings settings;
        settings.key = std::move(key);
        settings.discoveryAddress = discoveryPort ? "127.0.0.1" : "";
        settings.discoveryPort = discoveryPort ? discoveryPort : 1;
        client = std::make_unique<Client>(settings);
        return *client;
    }

    // Runs the client and every tool until `done`, giving the sockets real time.
    bool Pump(const std::function<bool()>& done, double seconds = 5) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            if (client) client->Update();
            for (auto& tool : tools)
                tool->Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // A tool the client has connected to through the tool's announcement.
    devtool::DevTool& ConnectedTool() {
        Client& game = client ? *client : Game(0);
        devtool::DevToolSettings settings;
        settings.announceTo = {{"127.0.0.1", game.localPort()}};
        devtool::DevTool& tool = Tool(settings);
        EXPECT_TRUE(Pump([&] { return tool.gameConnected() && game.isConnected(); }));
        return tool;
    }

    std::string Download(const std::string& name) const { return dir / ("data/Download/" + name); }
    std::vector<std::string> DownloadFiles() const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(dir / "data/Download", ec))
            names.push_back(e.path().filename().string());
        return names;
    }
    // Every file under the scratch folder, relative to it.
    std::vector<std::string> AllFiles() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
            if (e.is_regular_file())
                names.push_back(std::filesystem::relative(e.path(), dir.path()).string());
        return names;
    }
    std::string WriteSource(const std::string& name, const std::string& content) {
        dir.Put("src/" + name, content);
        return dir / ("src/" + name);
    }

    ScratchDir dir;
    LogCapture log;
    std::unique_ptr<Client> client;
    std::vector<std::unique_ptr<devtool::DevTool>> tools;
};

}  // namespace th::test
