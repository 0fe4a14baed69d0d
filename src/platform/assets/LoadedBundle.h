#pragma once

#include "platform/assets/AssetBundle.h"
#include "platform/assets/CatalogBundle.h"

namespace th {

// A verified bundle in memory, shared by every asset loaded from it. Each file's bytes are handed to
// the one asset load that reads them (BundleStore::TakeFile) and are not kept after.
struct LoadedBundle {
    CatalogBundle info;
    AssetBundle content;
};

}  // namespace th
