/*
 * Keeps a folder in step with IndexedDB through asynchronous syncs whose end is reported back from
 * JavaScript. Mount loads the stored files, then the change listener is installed and the waiting
 * callback runs; from then on a change inside the folder starts a flush. Two flags let one flush
 * run at a time and merge requests made meanwhile into a single follow-up.
 */
#include "platform/backend/web/WebFileSystem.h"

#include <emscripten.h>

#include <utility>

#include "platform/log/Debug.h"
#include "platform/storage/File.h"

namespace th {

namespace {

std::string g_folder;
std::function<void(bool)> g_ready;
bool g_flushing = false;
bool g_again = false;
int g_flushes = 0;

EM_JS(void, th_idbfs_mount, (const char* folder), {
    const path = UTF8ToString(folder);
    try {
        FS.mkdirTree(path);
        FS.mount(IDBFS, {}, path);
    } catch (e) {
        console.error('IndexedDB file system: ' + e);
    }
    FS.syncfs(
        true, function(err) {
            if (err) console.error('IndexedDB file system: cannot read saved files: ' + err);
            Module._th_idbfs_mounted(err ? 0 : 1);
        });
});

EM_JS(void, th_idbfs_flush, (), {
    FS.syncfs(
        false, function(err) {
            if (err) console.error('IndexedDB file system: cannot save files: ' + err);
            Module._th_idbfs_flushed(err ? 0 : 1);
        });
});

bool InFolder(const std::filesystem::path& path) {
    const std::string p = path.lexically_normal().string();
    // With the folder /save this accepts /save/a.dat but neither /saves/a.dat nor /save itself.
    return p.size() > g_folder.size() && p.compare(0, g_folder.size(), g_folder) == 0 &&
           p[g_folder.size()] == '/';
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void th_idbfs_mounted(int ok) {
    if (!ok) Debug::LogWarning("WebFileSystem: saves of earlier visits could not be read");
    // Installed even when the read failed, so new saves are still written.
    File::SetChangeListener([](const std::filesystem::path& path) {
        if (InFolder(path)) WebFileSystem::Flush();
    });
    if (auto ready = std::exchange(g_ready, nullptr)) ready(ok != 0);
}

extern "C" EMSCRIPTEN_KEEPALIVE void th_idbfs_flushed(int ok) {
    g_flushing = false;
    if (ok) ++g_flushes;
    // g_flushing is already false here; otherwise this call would only set g_again once more and
    // no flush would start.
    if (std::exchange(g_again, false)) WebFileSystem::Flush();
}

void WebFileSystem::Mount(const std::string& folder, std::function<void(bool ok)> ready) {
    g_folder = folder;
    g_ready = std::move(ready);
    th_idbfs_mount(folder.c_str());
}

void WebFileSystem::Flush() {
    if (g_flushing) {
        g_again = true;
        return;
    }
    g_flushing = true;
    th_idbfs_flush();
}

int WebFileSystem::flushesDone() {
    return g_flushes;
}

}  // namespace th
