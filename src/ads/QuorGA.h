#pragma once

#include <cstdint>
#include <string_view>

namespace th {

// The game's analytics vocabulary. For now it keeps the level timing (the preference "PlaytimeGA")
// and logs each progression; the events themselves go out once the analytics service is connected.
class QuorGA {
public:
    static constexpr std::string_view kPlaytimeKey = "PlaytimeGA";

    // Logs "Level" + level + " Start" and remembers the run time.
    static void ProgressStart(int32_t level);
    // Logs "Level" + level + " Complete" and remembers the run time.
    static void ProgressComplete(int32_t level);
};

}  // namespace th
