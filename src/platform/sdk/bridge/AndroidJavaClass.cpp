/*
 * Opens a handle on a registered class, forwards static calls and field reads to it, and keeps
 * AndroidBridge's handle count in step.
 */
#include "platform/sdk/bridge/AndroidJavaClass.h"

#include "platform/sdk/bridge/AndroidBridge.h"
#include "platform/sdk/bridge/AndroidJavaException.h"

namespace th {

AndroidJavaClass::AndroidJavaClass(std::string className) : className_(std::move(className)) {
    statics_ = AndroidBridge::Find(className_);
    if (!statics_) throw AndroidJavaException("java.lang.ClassNotFoundException: " + className_);
    // Counted only after the lookup succeeded, because the destructor does not run when the
    // constructor throws.
    AndroidBridge::HandleOpened();
}

AndroidJavaClass::~AndroidJavaClass() {
    Dispose();
}

void AndroidJavaClass::Dispose() {
    // An empty statics_ marks a released handle, so Dispose followed by the destructor lowers the
    // count once.
    if (!statics_) return;
    statics_.reset();
    AndroidBridge::HandleReleased();
}

JavaValue AndroidJavaClass::CallStatic(std::string_view method, const std::vector<JavaValue>& args) {
    if (!statics_) throw AndroidJavaException("java.lang.IllegalStateException: class handle released");
    return statics_->Call(method, args);
}

JavaValue AndroidJavaClass::GetStatic(std::string_view field) {
    if (!statics_) throw AndroidJavaException("java.lang.IllegalStateException: class handle released");
    return statics_->Get(field);
}

}  // namespace th
