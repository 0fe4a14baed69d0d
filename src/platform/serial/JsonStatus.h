#pragma once

#include <string>

namespace th {

// Outcome of reading JSON into an existing object: true when it worked, otherwise `error` says why.
struct JsonStatus {
    std::string error;

    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
};

}  // namespace th
