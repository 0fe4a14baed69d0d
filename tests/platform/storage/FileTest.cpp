/*
 * Tests the File helpers for reading, writing, moving and deleting against a real temporary
 * directory. The central promise is that a write is all or nothing: content goes to a temporary
 * beside the target and a rename swaps it in, so a failure at any stage leaves the old file whole.
 * A fault hook, called at the data, sync and rename stages, lets the tests break a write at a
 * chosen point or look at the folder midway. Many tests also check the log, since a missing file
 * is quiet on read or delete while other failures are reported.
 */
#include <sys/stat.h>

#include <string>
#include <vector>

#include "StorageFixture.h"
#include "platform/storage/File.h"

namespace th::test {
namespace {

namespace fs = std::filesystem;
using FileTest = StorageTest;

TEST_F(FileTest, TextAndBytesRoundTripAndOverwriteLeavesOnlyTheTarget) {
    std::string save = dataDir + "/Data_save.json";
    ASSERT_TRUE(File::WriteAllText(save, R"({"Diamond":10})"));
    ASSERT_TRUE(File::WriteAllText(save, R"({"Diamond":25})"));
    EXPECT_EQ(File::ReadAllText(save), R"({"Diamond":25})");

    // The data holds NULs and a CR LF pair, which C string handling or newline translation would
    // damage.
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 0x00, 0x0d, 0x0a, 0x1a, 0x00, 0xff};
    std::string photo = dataDir + "/Level7.png";
    ASSERT_TRUE(File::WriteAllBytes(photo, png));
    EXPECT_EQ(File::ReadAllBytes(photo), png);
    EXPECT_EQ(File::ReadAllText(photo)->size(), png.size());  // embedded NULs survive text reads too

    ASSERT_TRUE(File::WriteAllText(dataDir + "/empty.txt", ""));
    // An empty file reads as an empty string, which is distinct from the empty optional given for
    // a missing one.
    EXPECT_EQ(File::ReadAllText(dataDir + "/empty.txt"), "");

    // The exact listing also proves that no write left a temporary behind.
    EXPECT_EQ(Listing(dataDir), (std::set<std::string>{"Data_save.json", "Level7.png", "empty.txt"}));
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(FileTest, ReadsOfMissingFilesAreQuietButOtherFailuresAreLogged) {
    EXPECT_FALSE(File::ReadAllText(dataDir + "/missing.json").has_value());
    EXPECT_FALSE(File::ReadAllBytes(dataDir + "/missing.png").has_value());
    EXPECT_TRUE(log.entries().empty());

    ASSERT_TRUE(File::CreateDirectories(dataDir + "/Download"));
    // The path exists but is a folder, so this counts as a real failure and is logged with its
    // path.
    EXPECT_FALSE(File::ReadAllText(dataDir + "/Download").has_value());
    ASSERT_EQ(log.messages(LogLevel::Error).size(), 1u);
    EXPECT_NE(log.messages(LogLevel::Error)[0].find(dataDir + "/Download"), std::string::npos);
}

TEST_F(FileTest, WriteIntoMissingFolderOrOverFolderFailsWithPathInError) {
    std::string nowhere = dataDir + "/no/such/folder/Data_save.json";
    EXPECT_FALSE(File::WriteAllText(nowhere, "x"));
    // Writing does not create parent folders, not even the topmost one; callers must use
    // CreateDirectories first.
    EXPECT_FALSE(File::DirectoryExists(dataDir + "/no"));

    ASSERT_TRUE(File::CreateDirectories(dataDir + "/Download"));
    EXPECT_FALSE(File::WriteAllText(dataDir + "/Download", "x"));
    EXPECT_TRUE(File::DirectoryExists(dataDir + "/Download"));
    // The refused write over the folder left no temporary beside it either.
    EXPECT_EQ(Listing(dataDir), (std::set<std::string>{"Download"}));

    std::vector<std::string> errors = log.messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find(nowhere), std::string::npos);
    EXPECT_NE(errors[1].find("is a directory"), std::string::npos);
}

// Each way a write can die part-way: the old save must survive whole and no temporary may remain.
TEST_F(FileTest, InterruptedWriteKeepsOldContentAndLeavesNoTemporary) {
    struct Case {
        const char* name;
        File::WriteStage stage;
        std::size_t failAt;  // for the data stage: bytes already written when the disk fails
    };
    const Case cases[] = {
        {"before any data", File::WriteStage::Data, 0},
        {"after the first chunk", File::WriteStage::Data, File::kWriteChunkBytes},
        {"at the flush", File::WriteStage::Sync, 0},
        {"at the rename", File::WriteStage::Rename, 0},
    };
    const std::string oldContent = R"({"Level":3,"Star":12})";
    // Three full chunks and 123 bytes more, so a failure after the first chunk leaves plenty still
    // unwritten.
    const std::string newContent(3 * File::kWriteChunkBytes + 123, 'n');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string save = dataDir + "/Data_save.json";
        ASSERT_TRUE(File::WriteAllText(save, oldContent));
        log.Clear();

        std::size_t mostBytesSeen = 0;
        // Returning true makes the current step fail. In the data stage the hook compares the
        // bytes written so far with failAt: 0 strikes on the first call, kWriteChunkBytes once a
        // full chunk is out. The other stages fail as soon as they are reached.
        File::SetWriteFaultForTesting([&](File::WriteStage stage, std::size_t bytesWritten) {
            if (stage == File::WriteStage::Data) mostBytesSeen = std::max(mostBytesSeen, bytesWritten);
            return stage == c.stage && (stage != File::WriteStage::Data || bytesWritten >= c.failAt);
        });
        EXPECT_FALSE(File::WriteAllText(save, newContent));
        // The hook refers to this round's locals and would also break the next round's write of
        // the old content, so it is removed at once.
        File::SetWriteFaultForTesting({});

        if (c.stage == File::WriteStage::Data) {
            EXPECT_EQ(mostBytesSeen, c.failAt);  // the failure really struck part-way through
        }
        EXPECT_EQ(File::ReadAllText(save), oldContent);
        EXPECT_EQ(Listing(dataDir), std::set<std::string>{"Data_save.json"});
        std::vector<std::string> errors = log.messages(LogLevel::Error);
        // Exactly one error is expected per failed write, naming the target path, not just the
        // temporary.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(save), std::string::npos);
        EXPECT_NE(errors[0].find("injected"), std::string::npos);
    }
}

TEST_F(FileTest, InterruptedFirstWriteCreatesNothing) {
    File::SetWriteFaultForTesting(
        [](File::WriteStage stage, std::size_t) { return stage == File::WriteStage::Sync; });
    EXPECT_FALSE(File::WriteAllText(dataDir + "/GuideConfig.json", "{}"));
    // There was no earlier file here, so an empty folder shows that neither a partial target nor a
    // temporary remains.
    EXPECT_TRUE(Listing(dataDir).empty());
}

// Just before the rename the new content sits complete in a temporary beside the target, while the
// target still holds the old content: the swap is a single rename.
TEST_F(FileTest, NewContentIsCompleteInATemporaryBeforeTheSwap) {
    std::string save = dataDir + "/Home_save.json";
    ASSERT_TRUE(File::WriteAllText(save, "old"));
    std::vector<std::string> tempContents;
    std::optional<std::string> targetAtRename;
    File::SetWriteFaultForTesting([&](File::WriteStage stage, std::size_t) {
        // The hook only observes: it returns false at every stage, so the write runs to its end.
        if (stage != File::WriteStage::Rename) return false;
        targetAtRename = File::ReadAllText(save);
        for (const std::string& name : Listing(dataDir)) {
            // Whatever is not the target must be the temporary, so the test does not depend on how
            // temporaries are named.
            if (name != "Home_save.json") tempContents.push_back(*File::ReadAllText(dataDir + "/" + name));
        }
        return false;
    });
    ASSERT_TRUE(File::WriteAllText(save, "new"));
    // The optional starts empty, so this also fails if the hook never reached the rename stage.
    EXPECT_EQ(targetAtRename, "old");
    EXPECT_EQ(tempContents, std::vector<std::string>{"new"});
    EXPECT_EQ(File::ReadAllText(save), "new");
    EXPECT_EQ(Listing(dataDir), std::set<std::string>{"Home_save.json"});
}

TEST_F(FileTest, ReplacingAFileKeepsItsPermissions) {
    std::string path = dataDir + "/secret.json";
    ASSERT_TRUE(File::WriteAllText(path, "a"));
    // A mode of 0600 lets only the owner read and write. Because a write swaps in a new file, that
    // file would carry its own mode unless the old one were copied over.
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    ASSERT_TRUE(File::WriteAllText(path, "b"));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(FileTest, ExistsDeleteCreateDirectoriesAndMove) {
    std::string a = dataDir + "/a.json";
    std::string b = dataDir + "/b.json";
    std::string folder = dataDir + "/Download/Level";
    EXPECT_FALSE(File::Exists(a));
    ASSERT_TRUE(File::WriteAllText(a, "A"));
    ASSERT_TRUE(File::WriteAllText(b, "B"));
    EXPECT_TRUE(File::Exists(a));

    ASSERT_TRUE(File::CreateDirectories(folder));
    EXPECT_TRUE(File::CreateDirectories(folder));  // already there
    EXPECT_TRUE(File::DirectoryExists(folder));
    // Exists answers for files only and DirectoryExists for folders only, so neither can stand in
    // for the other.
    EXPECT_FALSE(File::Exists(folder));
    EXPECT_FALSE(File::DirectoryExists(a));
    EXPECT_TRUE(log.entries().empty());

    EXPECT_TRUE(File::Move(a, b));  // replaces the target
    EXPECT_FALSE(File::Exists(a));
    EXPECT_EQ(File::ReadAllText(b), "A");

    EXPECT_TRUE(File::Delete(b));
    EXPECT_FALSE(File::Exists(b));
    EXPECT_FALSE(File::Delete(b));  // nothing left: false, and quiet
    EXPECT_TRUE(log.entries().empty());

    // Failures are logged.
    EXPECT_FALSE(File::Move(a, b));
    // Delete refuses a folder even when it is empty, as this one is.
    EXPECT_FALSE(File::Delete(folder));
    EXPECT_TRUE(File::DirectoryExists(folder));
    // An ordinary file takes the place where a parent folder would be needed, so the folder below
    // it cannot be created.
    ASSERT_TRUE(File::WriteAllText(dataDir + "/blocker", "x"));
    EXPECT_FALSE(File::CreateDirectories(dataDir + "/blocker/sub"));
    // One error each for the move, whose source was already moved away, the folder delete and the
    // blocked folder creation.
    EXPECT_EQ(log.messages(LogLevel::Error).size(), 3u);
}

}  // namespace
}  // namespace th::test

namespace th::test {
namespace {

// The browser build flushes its saves to IndexedDB from this listener: it must hear of every
// completed change, with the path, and of nothing that failed.
TEST_F(FileTest, TheChangeListenerHearsEveryCompletedChangeAndNoFailedOne) {
    std::vector<std::string> heard;
    File::SetChangeListener([&](const fs::path& path) { heard.push_back(path.filename().string()); });
    ASSERT_TRUE(File::WriteAllText(dataDir + "/Data_save.json", "{}"));
    ASSERT_TRUE(File::WriteAllBytes(dataDir + "/Level1.png", std::vector<std::uint8_t>{1, 2, 3}));
    // A move is reported once, under its new name. The delete that follows reports Level2.png
    // again, which is why that name is expected twice.
    ASSERT_TRUE(File::Move(dataDir + "/Level1.png", dataDir + "/Level2.png"));
    ASSERT_TRUE(File::Delete(dataDir + "/Level2.png"));
    EXPECT_FALSE(File::WriteAllText(dataDir + "/no/such/folder/x.json", "x"));
    EXPECT_FALSE(File::Delete(dataDir + "/missing.json"));
    // Failing at the rename means the new data was written but never swapped in, so the target did
    // not change and the listener must stay silent.
    File::SetWriteFaultForTesting(
        [](File::WriteStage stage, std::size_t) { return stage == File::WriteStage::Rename; });
    EXPECT_FALSE(File::WriteAllText(dataDir + "/Data_save.json", "{\"torn\":1}"));
    File::SetWriteFaultForTesting({});
    // With the listener removed, the write of prefs.json below succeeds without appearing in the
    // list.
    File::SetChangeListener({});
    ASSERT_TRUE(File::WriteAllText(dataDir + "/prefs.json", "{}"));
    EXPECT_EQ(heard, (std::vector<std::string>{"Data_save.json", "Level1.png", "Level2.png", "Level2.png"}));
}

}  // namespace
}  // namespace th::test
