#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/async/Routine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ptr.h"
#include "platform/ui/Text.h"
#include "ui/BasePanel.h"
#include "ui/SteerUIData.h"

namespace th {

// The tutorial's talk box "SteerUI": the guide character slides in and the line is typed letter by
// letter; the player closes it with a tap. It has no fade and no click sound of its own.
class SteerUI : public BasePanel {
public:
    static constexpr float kLetterTime = 0.02f;
    static constexpr int kMaxLetters = 1000;
    static constexpr float kSlideTime = 0.5f;
    // A line too long for the label at the template's size is set smaller, down to this size.
    static constexpr int kSmallestFontSize = 28;

    // Parts of the box: entry 1 is the close button, entry 2 the text label.
    std::vector<Ptr<GameObject>> remindsList;
    std::string stepsaver = "steeruiasd";
    SteerUIData data;
    Ptr<GameObject> Guider;
    Ptr<GameObject> leftStart;
    Ptr<GameObject> leftEnd;
    Ptr<th::Text> notice;
    std::string _strNotice;
    int64_t _idTyperCor = 0;

    // `obj` is the text to type.
    void Show(std::any obj, std::function<void()> showCb) override;
    void OnClickClose();
    // Writes `data` to "<stepsaver>_save.json" in the data folder.
    void SaveData();
    void LoadData() {}
    void Remind() {}

protected:
    void Awake() override;
    void OnHide() override;
    void OnDestroy() override;

private:
    Routine TypeNotice();
    void StopTyping();
    // Picks the largest font size, up to the template's, at which the whole line fits the label.
    void FitNotice();

    int templateFontSize_ = 0;
};

}  // namespace th
