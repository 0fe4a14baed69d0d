#pragma once

#include "platform/assets/AssetBundle.h"
#include "platform/assets/CatalogBundle.h"

namespace th {

// A verified bundle in memory, shared by every asset loaded from it.
struct LoadedBundle {
    CatalogBundle info;
    AssetBundle content;
};

}  // namespace th
