/*
 * Keeps one process-wide, mutex-guarded map from Java class names to the objects that answer for
 * them, plus an atomic count of open class handles. AndroidJavaClass looks names up with Find and
 * moves the count; Clear empties the map but leaves the count and the handles already open as they
 * are.
 */
#include "platform/sdk/bridge/AndroidBridge.h"

#include <atomic>
#include <map>
#include <mutex>

namespace th {

namespace {

struct Registry {
    std::mutex mutex;
    // std::less<> lets Find search with a string_view without building a string.
    std::map<std::string, std::shared_ptr<JavaInstance>, std::less<>> classes;
    std::atomic<std::size_t> open{0};
};

Registry& R() {
    static Registry r;
    return r;
}

}  // namespace

void AndroidBridge::RegisterClass(std::string className, std::shared_ptr<JavaInstance> statics) {
    std::lock_guard<std::mutex> lock(R().mutex);
    R().classes[std::move(className)] = std::move(statics);
}

bool AndroidBridge::Available() {
    std::lock_guard<std::mutex> lock(R().mutex);
    return !R().classes.empty();
}

std::shared_ptr<JavaInstance> AndroidBridge::Find(std::string_view className) {
    std::lock_guard<std::mutex> lock(R().mutex);
    auto it = R().classes.find(className);
    return it == R().classes.end() ? nullptr : it->second;
}

void AndroidBridge::Clear() {
    std::lock_guard<std::mutex> lock(R().mutex);
    R().classes.clear();
}

std::size_t AndroidBridge::openClassHandles() {
    return R().open;
}

void AndroidBridge::HandleOpened() {
    ++R().open;
}

void AndroidBridge::HandleReleased() {
    --R().open;
}

}  // namespace th
