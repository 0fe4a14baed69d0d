#pragma once

#include <stdexcept>
#include <string>

namespace th {

// The failure of an asset operation, as seen by a task awaiting AsTask(): the operation's message.
class AssetException : public std::runtime_error {
public:
    explicit AssetException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace th
