/*
 * Types a tutorial line into a label. Show stores the text, lets FitNotice choose a font size with
 * the full line in place, clears the label and starts the TypeNotice coroutine. _idTyperCor holds
 * that coroutine's id, with 0 meaning none, so that a new Show, a hide or the destruction of the
 * panel can stop it.
 */
#include "ui/SteerUI.h"

#include <utility>

#include "flow/CoroutinesManager.h"
#include "platform/async/RoutineWait.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/serial/JsonUtility.h"
#include "platform/storage/File.h"
#include "platform/storage/Storage.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Utf8.h"

namespace th {

TH_COMPONENT(SteerUI, remindsList, stepsaver, Guider, leftStart, leftEnd).Base<BasePanel>();

void SteerUI::Awake() {
    // In place of the panel base's creation: no click sounds, no fade.
    canvasGroup = nullptr;
    if (remindsList.size() <= 2) return;
    if (remindsList[1]) {
        if (Button* close = remindsList[1]->GetComponent<Button>()) {
            Ptr<SteerUI> self = this;
            close->onClick.AddListener([self] {
                if (self) self->OnClickClose();
            });
        }
    }
    if (remindsList[2]) notice = remindsList[2]->GetComponent<th::Text>();
    if (notice) notice->text.clear();
}

void SteerUI::Show(std::any obj, std::function<void()> showCb) {
    BasePanel::Show(obj, std::move(showCb));
    if (const auto* text = std::any_cast<std::string>(&obj)) {
        _strNotice = *text;
    } else if (const auto* chars = std::any_cast<const char*>(&obj)) {
        _strNotice = *chars ? *chars : "";
    } else {
        _strNotice.clear();
    }
    FitNotice();
    if (notice) notice->text.clear();
    if (Guider && leftEnd) DOMove(Guider->transform(), leftEnd->transform()->position(), kSlideTime);
    // A line still being typed must end first, or two coroutines would write to the same label.
    StopTyping();
    _idTyperCor = CoroutinesManager::Instance().NewCoroutines(TypeNotice());
}

Routine SteerUI::TypeNotice() {
    Ptr<SteerUI> self = this;
    if (!notice) co_return;
    // Characters, not bytes: a Chinese line types one character at a time.
    const std::vector<char32_t> letters = utf8::Decode(_strNotice);
    std::string typed;
    size_t i = 0;
    // An empty line matches the cleared label and ends at once. The kMaxLetters cap also ends the
    // loop when the decoded letters never add up to the exact source text.
    while (self && self->notice && self->notice->text != self->_strNotice) {
        if (i < letters.size()) utf8::Append(typed, letters[i]);
        self->notice->text = typed;
        ++i;
        if (i >= static_cast<size_t>(kMaxLetters)) break;
        co_await WaitForSeconds(kLetterTime);
    }
    // Typing has ended, so StopTyping has nothing left to delete.
    if (self) self->_idTyperCor = 0;
}

void SteerUI::FitNotice() {
    if (!notice) return;
    // Taken once, before any shrinking; otherwise a long line's reduced size would become the
    // starting size of the next line.
    if (templateFontSize_ == 0) templateFontSize_ = notice->fontSize;
    notice->fontSize = templateFontSize_;
    notice->text = _strNotice;
    const float width = notice->rectTransform()->rect().width;
    // Fewer visible lines than wrapped lines means the label cuts text off. Each pass takes two
    // points away, for example 32, 30, 28, where it stops even if the text is still cut.
    while (notice->fontSize > kSmallestFontSize &&
           notice->visibleLines().size() < notice->WrapLines(width).size())
        notice->fontSize -= 2;
}

void SteerUI::StopTyping() {
    if (_idTyperCor != 0) CoroutinesManager::Instance().DelCoroutines(_idTyperCor);
    _idTyperCor = 0;
}

void SteerUI::OnHide() {
    // Puts the guide back at the start, so the next Show has a distance to slide.
    if (Guider && leftStart) Guider->transform()->SetPosition(leftStart->transform()->position());
    StopTyping();
    BasePanel::OnHide();
}

void SteerUI::OnDestroy() {
    StopTyping();
}

void SteerUI::OnClickClose() {
    Close().Forget();
}

void SteerUI::SaveData() {
    const std::string path = Storage::persistentDataPath() + "/" + stepsaver + "_save.json";
    if (File::WriteAllText(path, JsonUtility::ToJson(data))) Debug::Log("数据已保存到 " + path);
}

}  // namespace th
