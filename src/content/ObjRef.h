#pragma once

#include "content/ContentHandle.h"
#include "platform/core/Behaviour.h"

namespace th {

// Rides on every object the loader instantiates and hands the instance back to the content source
// exactly once: when the object is destroyed, when it is disabled while its scene unloads or the app
// quits, or on an explicit Release. A panel that is only hidden keeps its instance.
class ObjRef : public Behaviour {
public:
    ObjRef() = default;
    // A copy of the object is not an instance the content source made: it starts without a ticket.
    ObjRef(const ObjRef& other) : Behaviour(other), isQuitting(other.isQuitting) {}

    // The ticket of the instantiation that made this object.
    ContentHandle ObjAsset;
    bool isQuitting = false;
    bool isReleased = false;

    void Init(ContentHandle handle);
    // Hands the instance back when the ticket is valid and not yet handed back.
    void Release();

protected:
    void OnApplicationQuit() override;
    void OnDisable() override;
    void OnDestroy() override;
    bool receivesUpdates() const override { return false; }
};

}  // namespace th
