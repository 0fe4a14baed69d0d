#pragma once

#include <string>
#include <vector>

namespace th {

// One addressable asset of the catalog: its key ("UI/PauseUI/PauseUI"), its type (which loader
// builds it: "Scene", "Prefab", "Model", "TextAsset"...), the bundle and file it is read from, its
// labels ("Remote") and the keys of the assets it needs loaded first.
struct CatalogAsset {
    std::string key;
    std::string type;
    std::string bundle;
    std::string file;
    std::vector<std::string> labels;
    std::vector<std::string> dependencies;
};

}  // namespace th
