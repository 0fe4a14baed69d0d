#pragma once

#include "content/ContentHandle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ptr.h"

namespace th {

// An object made from a keyed template, with the ticket that releases (destroys) it.
struct ContentInstance {
    Ptr<GameObject> object;
    ContentHandle handle;
};

}  // namespace th
