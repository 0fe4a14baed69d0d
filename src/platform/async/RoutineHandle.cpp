/*
 * Reports a routine as running until its record is done or gone.
 */
#include "platform/async/RoutineHandle.h"

#include "platform/async/RoutineRecord.h"

namespace th {

bool RoutineHandle::isRunning() const {
    auto record = record_.lock();
    return record && !record->done();
}

}  // namespace th
