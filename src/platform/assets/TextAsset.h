#pragma once

#include <string>

namespace th {

// A text or data file of the catalog, loaded as it is.
struct TextAsset {
    std::string text;
};

}  // namespace th
