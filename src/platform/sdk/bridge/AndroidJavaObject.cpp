/*
 * Holds the null and type checks for values crossing the bridge: a call on a null object throws,
 * while reading a value as the wrong type yields an empty result.
 */
#include "platform/sdk/bridge/AndroidJavaObject.h"

#include "platform/sdk/bridge/AndroidJavaException.h"

namespace th {

// The default for instances without fields; one that has some overrides it and can fall back here
// for unknown names.
JavaValue JavaInstance::Get(std::string_view field) {
    throw AndroidJavaException("java.lang.NoSuchFieldError: " + std::string(field));
}

JavaValue AndroidJavaObject::Call(std::string_view method) const {
    return Call(method, std::vector<JavaValue>());
}

JavaValue AndroidJavaObject::Call(std::string_view method, const std::vector<JavaValue>& args) const {
    if (!instance_) throw AndroidJavaException("java.lang.NullPointerException: " + std::string(method));
    return instance_->Call(method, args);
}

bool JavaValue::IsNull() const {
    if (std::holds_alternative<std::monostate>(*this)) return true;
    // An object value without an instance counts as null, just like the empty variant.
    if (auto* object = std::get_if<AndroidJavaObject>(this)) return object->IsNull();
    return false;
}

AndroidJavaObject JavaValue::object() const {
    if (auto* object = std::get_if<AndroidJavaObject>(this)) return *object;
    return {};
}

std::string JavaValue::text() const {
    if (auto* s = std::get_if<std::string>(this)) return *s;
    return {};
}

}  // namespace th
