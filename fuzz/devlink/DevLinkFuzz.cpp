// libFuzzer target: arbitrary bytes read as a run of messages a connected tool sends the game's
// developer link client (each: channel byte, 16-bit length, message). Nothing may crash, and
// whatever the messages say, the only files written are plain names inside the download folder
// with no more bytes than the client allows.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>

#include "devlink/Client.h"
#include "devlink/FileManager.h"
#include "platform/log/Debug.h"
#include "platform/storage/Storage.h"

namespace fs = std::filesystem;

namespace {

const fs::path& DataFolder() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "th-fuzz-devlink-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        th::Debug::SetEchoToStderr(false);
        th::Storage::SetPersistentDataPath(pattern);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(DataFolder(), ec);
        });
        return fs::path(pattern);
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& folder = DataFolder();
    th::DevLinkSettings settings;
    settings.discoveryAddress.clear();  // no traffic: the messages come from the input
    settings.maxFileBytes = 1 << 20;
    th::Client client(settings);
    th::NetPeer tool{1, {"127.0.0.1", 8080}};
    std::size_t at = 0;
    while (at + 3 <= size) {
        std::uint8_t channel = data[at];
        std::size_t length = static_cast<std::size_t>(data[at + 1] | (data[at + 2] << 8));
        at += 3;
        length = std::min(length, size - at);
        th::NetDataReader reader(std::span(data + at, length));
        client.OnNetworkReceive(tool, reader, channel);
        at += length;
    }
    client.OnDestroy();

    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        fs::path relative = fs::relative(entry.path(), folder);
        if (relative == "Download") continue;
        if (relative.parent_path() != "Download" || !entry.is_regular_file()) __builtin_trap();
        if (!th::FileManager::IsSafeName(relative.filename().string())) __builtin_trap();
        if (entry.file_size() > static_cast<std::uintmax_t>(settings.maxFileBytes)) __builtin_trap();
    }
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder / "Download", ec))
        fs::remove(entry.path(), ec);
    return 0;
}
