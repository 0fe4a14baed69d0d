#pragma once

#include <functional>
#include <string>

namespace th {

// The persistent data folder of the browser build: emscripten's IndexedDB file system mounted at
// a folder of the page's file system. Mounting reads what earlier visits left (asynchronously:
// `ready` runs once the files are in); afterwards every completed write, delete or move of a file
// there (File's change listener) flushes the folder back to IndexedDB, so a save survives a reload
// or a closed tab. Flushes never overlap: changes during one are flushed by one more after it.
class WebFileSystem {
public:
    static void Mount(const std::string& folder, std::function<void(bool ok)> ready);
    // Flushes now (also what each change does); flushes finished so far, for tests and the page.
    static void Flush();
    static int flushesDone();
};

}  // namespace th
