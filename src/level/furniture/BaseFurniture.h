#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Ptr.h"

namespace th {

class BaseFunitureRayCast;
class BaseFurnitureAnnimation;
class BaseFurnitureRules;
struct DragConfig;

// The root of a piece of furniture: ties its drag component, rules and animation together.
class BaseFurniture : public Behaviour {
public:
    bool ActiveOnGameBegin = false;  // stands in the room from the start; earns no star
    Ptr<BaseFunitureRayCast> RayCast;
    Ptr<BaseFurnitureRules> Rules;
    Ptr<BaseFurnitureAnnimation> Annimation;
    std::shared_ptr<const DragConfig> Config;  // drag tuning; the defaults when unset
    bool isFirstPutFromOrigriBox = false;      // just came out of an organize box, not yet put
    int32_t Id = 0;                            // index in the level's draggable list

    BaseFurniture() = default;
    BaseFurniture(const BaseFurniture&) = default;

    // Whether the piece earns its star where it stands now.
    bool PlaceAddStar();
    void BeStoragebox();

    // Config, or the default tuning when the piece has none.
    const DragConfig& DragSettings() const;
    static const DragConfig& DefaultConfig();

protected:
    bool receivesUpdates() const override { return false; }
};

}  // namespace th
