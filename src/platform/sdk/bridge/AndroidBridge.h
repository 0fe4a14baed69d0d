#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/sdk/bridge/AndroidJavaObject.h"

namespace th {

// The registry behind AndroidJavaClass: Java class names and the statics that answer for them. A
// platform that bridges to Android classes installs its classes here (DesktopBridges on desktop);
// with nothing installed the app runs without the bridge. Main thread for registration; lookups and
// the handle count from any thread.
class AndroidBridge {
public:
    static void RegisterClass(std::string className, std::shared_ptr<JavaInstance> statics);
    // True once any class is registered: the app runs on a platform with the bridge.
    static bool Available();
    // The statics of a class, or null when it is not registered.
    static std::shared_ptr<JavaInstance> Find(std::string_view className);
    static void Clear();
    // Class handles open now (each AndroidJavaClass until released).
    static std::size_t openClassHandles();

    // Internals for AndroidJavaClass.
    static void HandleOpened();
    static void HandleReleased();
};

}  // namespace th
