#pragma once

#include <cstdint>
#include <vector>

#include "level/furniture/ObjType.h"

namespace th {

// A surface with a fixed number of hook slots: a piece hangs on a free hook point, turned to hang.
class HookObjType : public ObjType {
public:
    std::vector<Ptr<GameObject>> B_HootPoints;  // one hook point per slot
    // One entry per slot; an empty entry is a free slot. Authored as long as B_HootPoints.
    std::vector<Ptr<BaseFunitureRayCast>> LstPuts;

    HookObjType() = default;
    HookObjType(const HookObjType&) = default;

    void OnFunitureLevel(BaseFunitureRayCast* funitureRayCast) override;
    void OnFuniturePut(BaseFunitureRayCast* funitureRayCast) override;
    bool PutFurniture(BaseFunitureRayCast* funitureRay, const Ray& ray) override;

    // The first free slot, or -1.
    int32_t GetEmptIdx() const;
    // The slot the piece holds on this hook, or -1.
    int32_t SlotOf(const BaseFunitureRayCast* funitureRay) const;
    // The free slot whose hook point the piece's hang point (its HookNode, else the piece itself)
    // sits on, or -1.
    int32_t HangingSlot(const BaseFunitureRayCast* funitureRay) const;

    static constexpr float kOnHook = 1e-3f;  // how close a hang point sits to its hook point
};

}  // namespace th
