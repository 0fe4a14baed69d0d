#pragma once

#include <cstdint>

namespace th {

// The developer link's connection state. It starts at Connected before any connection exists
// (the file header is accepted in that state), as the tool and the client have always agreed.
enum class State : std::int32_t { Connected = 0, SendFilestate = 1, Error = 2, DisConnected = 3 };

}  // namespace th
