/*
 * Decides by surface kind where a piece may go and whether it earns its star there. The two
 * questions use separate lists, so a surface can be allowed without earning the star. Judging the
 * star also changes the level's star set under the piece's Id, and can show the result on the HUD.
 */
#include "level/furniture/BaseFurnitureRules.h"

#include <algorithm>

#include "level/drag/PendantRaycast.h"
#include "level/furniture/BaseFurniture.h"
#include "level/furniture/LevelStars.h"
#include "level/furniture/ObjType.h"
#include "level/play/CurrentLevelManager.h"
#include "level/play/LevelHud.h"
#include "level/play/LevelServices.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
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
    // An empty list is tested first and accepts any kind. With only 床 listed, 床 passes and 地面
    // fails, while 收纳箱子 passes through the exception below.
    if (PutType.list.empty()) return true;
    // Every piece may go over a storage box or an attach surface.
    if (type->Type == th::Type::收纳箱子 || type->Type == th::Type::吸附) return true;
    return Contains(PutType.list, type->Type);
}

bool BaseFurnitureRules::JudgeAddStar(const ObjType* type, bool showHint) {
    const BaseFurniture* piece = Furniture();
    // Pieces standing from the start are part of the room: they never earn or lose a star.
    if (piece && piece->ActiveOnGameBegin) {
        LevelServices::PlayPutDown();
        return false;
    }
    const int32_t id = piece ? piece->Id : -1;
    // With no star kinds listed, even a null surface earns the star, and the return comes before
    // the HUD effect.
    if (PutType.AddStar.empty()) {
        LevelStars::AddStar(id);
        return true;
    }
    // A null surface counts as wrong here and takes the star away.
    const bool correct = type && Contains(PutType.AddStar, type->Type);
    if (correct) {
        LevelStars::AddStar(id);
    } else {
        LevelStars::SubStar(id);
    }
    if (showHint) ShowStarEffect(correct);
    return correct;
}

void BaseFurnitureRules::ShowStarEffect(bool correct) const {
    CurrentLevelManager* level = CurrentLevelManager::Instance.get();
    LevelHud* hud = level ? level->LevelUI.get() : nullptr;
    if (!hud) return;
    Camera* camera = level->MainCamera ? level->MainCamera.get() : Camera::main();
    if (!camera || Screen::width() <= 0 || Screen::height() <= 0) return;
    Vector3 screen = camera->WorldToScreenPoint(transform()->position());
    // Pixels become fractions of the screen: x 540 on a width of 1080 gives 0.5.
    hud->ShowStarEffect(screen.x / static_cast<float>(Screen::width()),
                        screen.y / static_cast<float>(Screen::height()), correct);
}

// The presets replace the allowed kinds but leave AddStar as it was.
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
    // Adds to the current list instead of replacing it; pendants are left out.
    if (!GetComponent<PendantRaycast>()) PutType.list.push_back(th::Type::拖动物体);
}

}  // namespace th
