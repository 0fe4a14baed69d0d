#pragma once

#include <cstdint>
#include <memory>

#include "flow/CoroutinesDummy.h"
#include "platform/core/Ptr.h"

namespace th {

// Plain singleton in front of the routine host. The host is looked up once, at the first access.
class CoroutinesManager {
public:
    static CoroutinesManager& Instance();

    // The id of the started routine, or 0 (with an error logged) when there is no host.
    int64_t NewCoroutines(Routine routine);
    void DelCoroutines(int64_t id);

    static inline Ptr<CoroutinesDummy> coroutinesDummy;

private:
    static inline std::unique_ptr<CoroutinesManager> _Instance;
};

}  // namespace th
