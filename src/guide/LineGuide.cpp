/*
 * Splits the action's argument into two names during construction, takes an inactive arrow from
 * the manager, and hands it to the level on execution. The arrow shows only once the level has
 * accepted the line.
 */
#include "guide/LineGuide.h"

#include "guide/GuideManager.h"
#include "level/play/CurrentLevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/log/Debug.h"

namespace th {

LineGuide::~LineGuide() {
    if (goArrow) Object::Destroy(goArrow.get());
}

void LineGuide::InitGuide() {
    const std::string& text = _paramAction.Param;
    const size_t bar = text.find('|');
    if (bar == std::string::npos) {
        Debug::LogError("lineGuide参数不足" + std::to_string(_guideConfig.ID));
        return;
    }
    strStart = text.substr(0, bar);
    const size_t next = text.find('|', bar + 1);
    // A second bar ends the name: in "Pillow|BedTop|x" the bars are at 6 and 13, so 13 - 6 - 1 = 6
    // characters give "BedTop".
    strEnd = text.substr(bar + 1, next == std::string::npos ? std::string::npos : next - bar - 1);
    goArrow = GuideManager::Instance().newGuideArrow();
    if (goArrow) goArrow->SetActive(false);
}

bool LineGuide::ExcuteGuide(const GuideParams&, std::function<void()>, const GuideParams&) {
    // An argument without a bar leaves both names empty and is refused here.
    if (strStart.empty() || strEnd.empty() || !goArrow) return false;
    CurrentLevelManager* level = CurrentLevelManager::Instance.get();
    if (level && level->AddGuideLine(strStart, strEnd, goArrow.get())) {
        goArrow->SetActive(true);
        return true;
    }
    Debug::LogError("引导 addlineGuide失败");
    BaseGuide::Dispose();
    return false;
}

void LineGuide::Dispose(bool) {
    if (goArrow) Object::Destroy(goArrow.get());
    // Cleared so that the destructor finds no arrow left to destroy.
    goArrow = nullptr;
}

}  // namespace th
