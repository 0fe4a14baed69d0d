#pragma once

#include "platform/async/Task.h"
#include "ui/BasePanel.h"

namespace th {

// The home screen panel "HomeUI", shown over the home scene while the home is open. Closing the home
// hides it through its own Hide, which first lets go of the home screen's state.
class HomUI : public BasePanel {
public:
    // Clears the home screen's state, then fades out like any panel; the returned task completes at
    // once.
    Task<void> Hide() override;
    // Lets go of the home screen's event listeners (none are held yet).
    void ClearEvent();

protected:
    void OnDestroy() override;
};

}  // namespace th
