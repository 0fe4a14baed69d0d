/*
 * Starts routines on this component and files each handle under a rising number.
 */
#include "flow/CoroutinesDummy.h"

#include "platform/async/Routines.h"
#include "platform/scene/ComponentRegistry.h"

namespace th {

TH_COMPONENT(CoroutinesDummy);

int64_t CoroutinesDummy::NewCoroutine(Routine routine) {
    RoutineHandle handle = Routines::Start(this, std::move(routine));
    // Counting up before storing makes the first id 1, so 0 stays free for CoroutinesManager's
    // failure result.
    ++_idx;
    _dictCoroutines[_idx] = handle;
    return _idx;
}

void CoroutinesDummy::DelCoroutine(int64_t id) {
    auto it = _dictCoroutines.find(id);
    if (it == _dictCoroutines.end()) return;
    Routines::Stop(it->second);
}

}  // namespace th
