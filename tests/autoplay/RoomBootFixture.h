#pragma once

#include <string>

#include "flow/BootFixture.h"
#include "level/play/CurrentLevelManager.h"
#include "platform/core/Screen.h"
#include "platform/input/InputInjector.h"

namespace th::test {

// The game booted from its start scene straight into one of its shipped rooms, on a phone of the
// canvas's reference size unless the test names another screen.
class RoomBootFixture : public BootFixture {
protected:
    explicit RoomBootFixture(int level) : level_(level) { shippedLevels = {level}; }
    void TearDown() override {
        GameManager::launchLevel = 0;
        InputInjector::Reset();
        BootFixture::TearDown();
    }
    void Boot(int width = 1080, int height = 1920) {
        Screen::SetResolution(width, height);
        GameManager::launchLevel = level_;
        SetAdWindow(0.0f);
        SceneManager::LoadScene(0);
        const std::string scene = "Level" + std::to_string(level_);
        ASSERT_TRUE(RunUntil([&scene] { return InContent(scene) && CurrentLevelManager::Instance; }));
        Frames(2);
    }

private:
    int level_;
};

}  // namespace th::test
