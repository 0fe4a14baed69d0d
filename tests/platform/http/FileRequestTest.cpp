/*
 * Tests how file URLs are turned into reads below the streaming-assets folder. Accepted URLs go
 * through an asynchronous request, which completes while frames are stepped, or through the
 * blocking Get. Refused URLs are checked twice, through Resolve for the message and through Get
 * for a response with status 0 and no body.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "LoopbackSupport.h"
#include "platform/async/Task.h"
#include "platform/http/FileRequest.h"
#include "platform/storage/ScopedEnv.h"
#include "platform/storage/Storage.h"
#include "support/EngineFixture.h"

using namespace th;
using test::ScratchDir;
using test::StepUntil;

namespace {

// A streaming-assets folder of our own, with a file beside it that no request may reach.
class FileRequestTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        dir.Put("assets/StreamingAssets/Audio/click.mp3", "ID3-click");
        dir.Put("assets/StreamingAssets/Audio/my song.mp3", "ID3-song");
        dir.Put("assets/StreamingAssetsX/other.mp3", "sibling");
        dir.Put("assets/secret.txt", "keep out");
        Storage::SetAssetsRoot(dir / "assets");
        // The root is read after the assets folder is set, since the URLs in the tests are built
        // from it.
        root = Storage::streamingAssetsPath();
    }
    void TearDown() override {
        Storage::SetAssetsRoot("");
        EngineFixture::TearDown();
    }

    test::ScopedEnv noEnv{"TH_ASSETS_DIR", std::nullopt};
    ScratchDir dir;
    std::string root;
};

TEST_F(FileRequestTest, ReadsStreamingAssetsByFileUrlOnTheMainLoop) {
    EXPECT_EQ(FileRequest::UrlFor("Audio/click.mp3"), "file://" + root + "/Audio/click.mp3");
    Task<HttpResponse> task = FileRequest::GetAsync(FileRequest::UrlFor("Audio/click.mp3"));
    // Even a local file is not delivered inside GetAsync; the task needs stepped frames to
    // complete.
    EXPECT_FALSE(task.IsCompleted());
    ASSERT_TRUE(StepUntil([&] { return task.IsCompleted(); }));
    EXPECT_TRUE(task.Result().ok());
    EXPECT_EQ(task.Result().text(), "ID3-click");

    // The same files by other spellings of their path.
    for (const std::string& url :
         {"file://" + root + "//Audio/./click.mp3", "file://" + root + "/Audio/../Audio/click.mp3",
          "file://" + root + "/Audio/my%20song.mp3"}) {
        HttpResponse response = FileRequest::Get(url);
        EXPECT_TRUE(response.ok()) << url << ": " << response.error;
    }
    // Inside the folder a missing file is an answered request with 404, unlike a refusal, whose
    // status is 0.
    HttpResponse missing = FileRequest::Get(FileRequest::UrlFor("Audio/none.mp3"));
    EXPECT_EQ(missing.status, 404);
    EXPECT_FALSE(missing.ok());
}

TEST_F(FileRequestTest, RefusesEverythingOutsideTheStreamingAssetsFolder) {
    // The rules have to hold after percent-decoding: %2e%2e is "..", so two of them climb from
    // Audio to assets, where secret.txt really exists. The sibling file exists as well, so a plain
    // prefix comparison of the paths would let root + "X/other.mp3" through.
    const std::string refused[] = {
        "http://127.0.0.1/Audio/click.mp3",
        root + "/Audio/click.mp3",  // no scheme
        "file://" + root + "/../secret.txt",
        "file://" + root + "/Audio/%2e%2e/%2e%2e/secret.txt",
        "file://" + root + "X/other.mp3",  // a sibling folder sharing the prefix
        "file://" + root,
        "file://" + root + "/",
        "file://" + root + "/Audio/click.mp3%00.txt",
        "file://" + root + "/Audio\\click.mp3",
        "file://relative/Audio/click.mp3",
        "file:///etc/passwd",
        "file://" + root + "/Audio/%zz.mp3",
    };
    for (const std::string& url : refused) {
        std::string error;
        EXPECT_FALSE(FileRequest::Resolve(url, error).has_value()) << url;
        EXPECT_NE(error.find("refused URL"), std::string::npos) << url;
        HttpResponse response = FileRequest::Get(url);
        EXPECT_EQ(response.status, 0) << url;
        EXPECT_TRUE(response.body.empty()) << url;
    }
}

}  // namespace
