#include "level/furniture/BaseFurnitureRules.h"

#include <algorithm>

#include "level/drag/PendantRaycast.h"
#include "level/furniture/BaseFurniture.h"
#include "level/furniture/ObjType.h"
#include "level/play/LevelServices.h"
#include "platform/core/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace th {

TH_COMPONENT(BaseFurnitureRules, _furniture, PutType);

namespace {

bool Contains(const std::vector<th::Type>& kinds, th::Type kind) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

}  // namespace

BaseFurniture* BaseFurnitureRules::Furniture() const {
    if (_furniture) return _furniture.get();
    return GetComponent<BaseFurniture>();
}

bool BaseFurnitureRules::JudgeType(const ObjType* type) const {
    if (!type) return false;
    if (PutType.list.empty()) return true;
    // Every piece may go over a storage box or an attach surface.
    if (type->Type == th::Type::收纳箱子 || type->Type == th::Type::吸附) return true;
    return Contains(PutType.list, type->Type);
}

bool BaseFurnitureRules::JudgeAddStar(const ObjType* type, bool showHint) {
    (void)showHint;  // the star effect on the level HUD comes with the HUD
    const BaseFurniture* piece = Furniture();
    if (piece && piece->ActiveOnGameBegin) {
        LevelServices::PlayPutDown();
        return false;
    }
    if (PutType.AddStar.empty()) return true;
    return type && Contains(PutType.AddStar, type->Type);
}

void BaseFurnitureRules::NormalFuniture() {
    PutType.list = {th::Type::地面, th::Type::桌子, th::Type::书架, th::Type::拖动物体};
}

void BaseFurnitureRules::BookFuniture() {
    PutType.list = {th::Type::地面, th::Type::桌子, th::Type::书架, th::Type::桌子的柜子, th::Type::书};
}

void BaseFurnitureRules::GuazaiFuniture() {
    PutType.list = {th::Type::左墙, th::Type::右墙};
}

void BaseFurnitureRules::ChuangshangFuniture() {
    PutType.list = {th::Type::床};
}

void BaseFurnitureRules::ChuangshangadasdsadFuniture() {
    if (!GetComponent<PendantRaycast>()) PutType.list.push_back(th::Type::拖动物体);
}

}  // namespace th
