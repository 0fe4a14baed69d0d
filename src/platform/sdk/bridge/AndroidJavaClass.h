#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/bridge/AndroidJavaObject.h"

namespace th {

// A handle on a Java class by its name, for its static methods and fields. Opening a class the
// bridge does not know throws AndroidJavaException. The handle is released when it goes out of
// scope (or with Dispose), whatever happened in between.
class AndroidJavaClass {
public:
    explicit AndroidJavaClass(std::string className);
    ~AndroidJavaClass();
    AndroidJavaClass(const AndroidJavaClass&) = delete;
    AndroidJavaClass& operator=(const AndroidJavaClass&) = delete;

    JavaValue CallStatic(std::string_view method, const std::vector<JavaValue>& args = {});
    JavaValue GetStatic(std::string_view field);
    void Dispose();
    const std::string& className() const { return className_; }

private:
    std::string className_;
    std::shared_ptr<JavaInstance> statics_;
};

}  // namespace th
