#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace th {

struct JavaValue;

// What stands behind a Java object or class of the Android bridge: a native stand-in registered
// with AndroidBridge on desktop, the platform's Java object on a phone build.
class JavaInstance {
public:
    virtual ~JavaInstance() = default;
    // The value of calling `method`; throws AndroidJavaException for a method it does not have.
    virtual JavaValue Call(std::string_view method, const std::vector<JavaValue>& args) = 0;
    virtual JavaValue Get(std::string_view field);
};

// A reference to a Java object reached through the bridge ("null" when empty).
class AndroidJavaObject {
public:
    AndroidJavaObject() = default;
    explicit AndroidJavaObject(std::shared_ptr<JavaInstance> instance) : instance_(std::move(instance)) {}

    bool IsNull() const { return !instance_; }
    // Throws AndroidJavaException on a null object or a missing method.
    JavaValue Call(std::string_view method, const std::vector<JavaValue>& args) const;
    // A call without arguments (an overload: a default argument would need JavaValue complete here).
    JavaValue Call(std::string_view method) const;
    JavaInstance* instance() const { return instance_.get(); }

private:
    std::shared_ptr<JavaInstance> instance_;
};

// A Java value crossing the bridge: nothing (void or null), a boxed primitive, a string or an object.
struct JavaValue : std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string,
                                AndroidJavaObject> {
    using variant::variant;
    JavaValue(const char* text) : variant(std::string(text)) {}

    bool IsNull() const;
    // The object, or a null object for anything else.
    AndroidJavaObject object() const;
    // The string, or empty for anything else.
    std::string text() const;
};

}  // namespace th
