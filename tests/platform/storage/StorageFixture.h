#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "ScopedEnv.h"
#include "TempDir.h"
#include "platform/log/Debug.h"
#include "platform/log/LogCapture.h"
#include "platform/storage/File.h"
#include "platform/storage/Storage.h"

namespace th::test {

// Every storage test runs in its own temp folder, with the data folder pointed inside it and the
// log captured and kept off stderr.
class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetEchoToStderr(false);
        dataDir = temp / "data";
        ASSERT_TRUE(Storage::SetPersistentDataPath(dataDir));
    }
    void TearDown() override {
        File::SetWriteFaultForTesting({});
        Debug::SetEchoToStderr(true);
    }

    // Names of the entries of a folder, hidden ones included.
    static std::set<std::string> Listing(const std::filesystem::path& dir) {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    TempDir temp;
    std::string dataDir;
    LogCapture log;
};

}  // namespace th::test
