#pragma once

#include <stdexcept>
#include <string>

namespace th {

// A load, instantiation or unload the content source could not do; fails the awaitable that asked.
class ContentError : public std::runtime_error {
public:
    explicit ContentError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace th
