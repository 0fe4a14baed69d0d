#pragma once

#include <cstdint>
#include <string>

namespace th {

// Payload of the FuniturePut event: where a piece was put, and which piece.
struct MsgFuniturePut {
    // The surface's object name, or the carrying piece's name when the surface is a piece's own top.
    std::string sPutName;
    int32_t funitureID = 0;
    // The object name of the piece that was put.
    std::string sPieceName{};
};

}  // namespace th
