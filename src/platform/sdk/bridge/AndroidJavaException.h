#pragma once

#include <stdexcept>
#include <string>

namespace th {

// An error from the Java side of the Android bridge: a class, method or field that does not exist.
class AndroidJavaException : public std::runtime_error {
public:
    explicit AndroidJavaException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace th
