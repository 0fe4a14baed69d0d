#pragma once

#include <string>
#include <vector>

#include "platform/assets/CatalogBundle.h"

namespace th {

// One rule of a content group: the files under `folder` (relative to assets/) ending in `suffix`
// become assets of `type`, keyed `keyPrefix` + their path below the folder without the suffix
// ("prefabs/UI" + "PauseUI/PauseUI.json" with prefix "UI/" -> "UI/PauseUI/PauseUI").
struct GroupEntry {
    std::string folder;
    std::string suffix = ".json";
    std::string keyPrefix;
    std::string type;
    std::vector<std::string> labels;
    // Other spellings files use for these assets, each a prefix to the path below the folder: a
    // remote copy of prefabs/ lists "prefabs/" so "prefabs/lamp" still names it. The file path
    // without the suffix always names it.
    std::vector<std::string> alsoNamed;
};

// A group of assets built and delivered alike: shipped with the app or served remotely, packed
// into one bundle or one bundle per asset. A file claimed by an earlier entry (of any group) is not
// taken again, so specific folders go before general ones.
struct ContentGroup {
    std::string name;
    BundleLocation location = BundleLocation::Local;
    bool packSeparately = false;
    std::vector<std::string> labels;
    std::vector<GroupEntry> entries;
};

}  // namespace th
