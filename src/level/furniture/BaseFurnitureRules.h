#pragma once

#include <cstdint>
#include <vector>

#include "level/furniture/Type.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ptr.h"
#include "platform/serial/Reflect.h"

namespace th {

class BaseFurniture;
class ObjType;

// Which surfaces a piece may be dragged onto, and on which it earns its star.
class BaseFurnitureRules : public Behaviour {
public:
    struct TypeList {
        std::vector<th::Type> list;     // kinds the piece may be dragged onto; empty means any
        int32_t id = 0;                 // authored number; not read
        std::vector<th::Type> AddStar;  // kinds that earn the star; empty means every landing does

        TH_FIELDS(list, id, AddStar)
    };

    Ptr<BaseFurniture> _furniture;
    TypeList PutType;

    BaseFurnitureRules() = default;
    BaseFurnitureRules(const BaseFurnitureRules&) = default;

    // Whether a drag may consider the surface at all.
    virtual bool JudgeType(const ObjType* type) const;
    // Whether the piece earns its star on the surface, entering or leaving the level's star set; with
    // showHint the HUD shows the star effect over the piece (not for pieces that earn it anywhere).
    bool JudgeAddStar(const ObjType* type, bool showHint);

    // Presets for common piece families.
    void NormalFuniture();
    void BookFuniture();
    void GuazaiFuniture();
    void ChuangshangFuniture();
    void ChuangshangadasdsadFuniture();

    BaseFurniture* Furniture() const;

protected:
    bool receivesUpdates() const override { return false; }

private:
    void ShowStarEffect(bool correct) const;
};

}  // namespace th
