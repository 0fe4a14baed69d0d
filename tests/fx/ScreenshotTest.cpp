/*
 * Drives the screenshot tool with injected key presses and checks the PNG it writes into a
 * temporary data folder. The tool needs one frame to settle, after which its folder exists and its
 * object is off; it has to be switched on before Space does anything. The saved file is then
 * checked by name, decoded size and log line. File naming and the case without a camera are tested
 * apart from the key.
 */
#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "config/TempDataFolder.h"
#include "fx/CaptureTransparentScreenshot.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputInjector.h"
#include "platform/log/LogCapture.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageConversion.h"
#include "platform/storage/File.h"
#include "support/EngineFixture.h"

namespace th::test {
namespace {

class ScreenshotTest : public EngineFixture {
protected:
    void TearDown() override {
        // Injected keys are cleared so that none stays down for the next test.
        InputInjector::Reset();
        EngineFixture::TearDown();
    }
    // Gives the test its own data folder, so the file counts start from an empty one.
    TempDataFolder data;
    LogCapture logs;
};

TEST_F(ScreenshotTest, TheFileIsNamedAfterTheLocalDateAndTime) {
    struct Case {
        int year, month, day, hour, minute, second;
        const char* name;
    };
    const Case cases[] = {
        {2025, 3, 4, 5, 6, 7, "screenshot_2025-03-04_05-06-07.png"},
        {1999, 12, 31, 23, 59, 59, "screenshot_1999-12-31_23-59-59.png"},
    };
    for (const Case& c : cases) {
        std::tm t{};
        // std::tm counts years from 1900 and months from 0, so March 2025 is stored as 125 and 2.
        // The first case has single digits throughout to prove the zero padding.
        t.tm_year = c.year - 1900;
        t.tm_mon = c.month - 1;
        t.tm_mday = c.day;
        t.tm_hour = c.hour;
        t.tm_min = c.minute;
        t.tm_sec = c.second;
        EXPECT_EQ(CaptureTransparentScreenshot::FileName(t), c.name);
    }
}

TEST_F(ScreenshotTest, TheToolWaitsSwitchedOffAndSavesAPictureOfItsSizeOnSpace) {
    GameObject* cameraObject = GameObject::Create("Camera");
    auto* camera = cameraObject->AddComponent<Camera>();
    GameObject* go = GameObject::Create("ScreenshotTool");
    auto* tool = go->AddComponent<CaptureTransparentScreenshot>();
    tool->cameraToUse = camera;
    tool->screenshotWidth = 36;
    tool->screenshotHeight = 64;
    Frames(1);
    const std::string folder = data.path() + "/Screenshots/";
    EXPECT_EQ(tool->savePath, folder);
    EXPECT_TRUE(File::DirectoryExists(folder));
    EXPECT_FALSE(go->activeSelf()) << "off until something switches it on";

    InputInjector::Key(KeyCode::Space, true);
    Frames(1);
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << "a switched-off tool ignores the key";
    // Space is released and a frame passes before the tool is switched on, so that the next press
    // is a new one and not a key still held.
    InputInjector::Key(KeyCode::Space, false);
    Frames(1);

    go->SetActive(true);
    // Read before the press, so the second used in the file name cannot be earlier than this.
    std::time_t before = std::time(nullptr);
    InputInjector::Key(KeyCode::Space, true);
    Frames(1);
    InputInjector::Key(KeyCode::Space, false);
    Frames(3);  // held or released, one press is one picture
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.push_back(entry.path().filename().string());
    ASSERT_EQ(files.size(), 1u);
    std::vector<std::string> names;  // the names of the seconds the capture may have taken
    // The clock may tick between the press and this check. If it read 10 before and 11 now, the
    // names for both seconds are accepted.
    for (std::time_t t = before; t <= std::time(nullptr); ++t) {
        std::tm local{};
        localtime_r(&t, &local);
        names.push_back(CaptureTransparentScreenshot::FileName(local));
    }
    EXPECT_NE(std::find(names.begin(), names.end(), files[0]), names.end()) << files[0];
    auto bytes = File::ReadAllBytes(folder + files[0]);
    ASSERT_TRUE(bytes);
    // The starting size of 1 x 1 is only a placeholder; loading replaces it with the size stored
    // in the PNG.
    Texture2D picture(1, 1);
    ASSERT_TRUE(ImageConversion::LoadImage(picture, *bytes));
    EXPECT_EQ(picture.width(), 36);
    EXPECT_EQ(picture.height(), 64);
    EXPECT_EQ(logs.messages(LogLevel::Info),
              std::vector<std::string>{"Screenshot saved to " + folder + files[0]});
    EXPECT_EQ(camera->targetTexture, nullptr) << "the camera draws to the screen again";
}

TEST_F(ScreenshotTest, WithoutACameraNothingIsWritten) {
    GameObject* go = GameObject::Create("ScreenshotTool");
    auto* tool = go->AddComponent<CaptureTransparentScreenshot>();
    // Lets the tool set savePath and create the folder, as is_empty throws on a path that does not
    // exist.
    Frames(1);
    // The capture is called directly, so neither the key nor the switched-off object plays a part;
    // failure is an empty path and a warning.
    EXPECT_EQ(tool->CaptureScreenshot(), "");
    EXPECT_TRUE(std::filesystem::is_empty(tool->savePath));
    EXPECT_EQ(logs.messages(LogLevel::Warning), std::vector<std::string>{"Screenshot: no camera to render"});
}

}  // namespace
}  // namespace th::test
