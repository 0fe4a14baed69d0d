#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/storage/Storage.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Whatever a test writes without choosing a data folder of its own (analytics events, prefs)
    // goes to a folder of this run, never into the player's real one.
    std::string pattern = (std::filesystem::temp_directory_path() / "th_test_data_XXXXXX").string();
    bool own = mkdtemp(pattern.data()) != nullptr;
    if (own) th::Storage::SetPersistentDataPath(pattern);
    int result = RUN_ALL_TESTS();
    if (own) {
        std::error_code error;
        std::filesystem::remove_all(pattern, error);
    }
    return result;
}
