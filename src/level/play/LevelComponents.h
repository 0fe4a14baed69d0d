#pragma once

#include <string>
#include <vector>

namespace th {

// The level's scene components by the names scene files know them under. Naming them keeps their
// registrations linked into every program that loads level scenes.
class LevelComponents {
public:
    static std::vector<std::string> Names();
};

}  // namespace th
