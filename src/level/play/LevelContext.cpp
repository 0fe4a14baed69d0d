#include "level/play/LevelContext.h"

namespace th {

void LevelContext::FinishStep() {
    if (_curStatus) _curStatus->FinishStep();
}

}  // namespace th
