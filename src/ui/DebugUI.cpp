/*
 * Lets a developer change the wallet, end the level or start a guide from one panel. Awake ties
 * each button to its handler through Wire, and Show fills the currency fields from the wallet. The
 * handlers read the typed text only when clicked, so edits take effect with the matching button
 * and not before.
 */
#include "ui/DebugUI.h"

#include <charconv>
#include <optional>
#include <string>

#include "data/DataManager.h"
#include "flow/GameManager.h"
#include "guide/GuideManager.h"
#include "level/play/CurrentLevelManager.h"
#include "level/play/CurrentLevelSaver.h"
#include "platform/scene/ComponentRegistry.h"

namespace th {

TH_COMPONENT(DebugUI, B_BtnClose, B_BtnFinish, B_IptDiamond, B_IptStar, B_BtnCurrency, B_IptGuideID,
             B_BtnGuide)
    .Base<BasePanel>();

namespace {

DataManager* Wallet() {
    GameManager* game = GameManager::Instance.get();
    return game ? game->DataManager.get() : nullptr;
}

// A whole decimal number filling the field, or nothing.
std::optional<int32_t> WholeNumber(const InputField* field) {
    if (!field) return std::nullopt;
    const std::string& text = field->text();
    int32_t value = 0;
    const char* end = text.data() + text.size();
    // The whole text has to be consumed: "250" and "-3" pass, while "12a", " 5", "+5" and a number
    // too large for 32 bits give nothing.
    auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end) return std::nullopt;
    return value;
}

}  // namespace

void DebugUI::Awake() {
    BasePanel::Awake();
    Wire(B_BtnClose.get(), &DebugUI::OnCloseClick);
    Wire(B_BtnFinish.get(), &DebugUI::OnFinishClick);
    Wire(B_BtnCurrency.get(), &DebugUI::OnCurrencyClick);
    Wire(B_BtnGuide.get(), &DebugUI::OnGuideClick);
}

// Connects a button to a member function; a button missing from the template is skipped. The
// listener holds a Ptr and tests it at each click, so a click after the panel is gone does
// nothing.
void DebugUI::Wire(Button* button, void (DebugUI::*handler)()) {
    if (!button) return;
    Ptr<DebugUI> self = this;
    button->onClick.AddListener([self, handler] {
        if (self) (self.get()->*handler)();
    });
}

void DebugUI::Show(std::any obj, std::function<void()> showCB) {
    // The base runs first, and both arguments are moved into it, so they must not be read
    // afterwards.
    BasePanel::Show(std::move(obj), std::move(showCB));
    DataManager* wallet = Wallet();
    if (!wallet) return;
    if (B_IptDiamond) B_IptDiamond->SetText(std::to_string(wallet->JemCount()));
    if (B_IptStar) B_IptStar->SetText(std::to_string(wallet->StarCount()));
}

void DebugUI::OnCloseClick() {
    Close().Forget();
}

void DebugUI::OnFinishClick() {
    // Closing comes before the level is looked up, so the panel goes away even when no level is
    // running.
    Close().Forget();
    CurrentLevelManager* level = CurrentLevelManager::Instance.get();
    if (!level) return;
    // The flag is set before BackInit, so the level already counts as finished when its ending
    // begins.
    if (level->Saver) level->Saver->Saver.FinishLevel = true;
    level->BackInit();
}

void DebugUI::OnCurrencyClick() {
    DataManager* wallet = Wallet();
    if (!wallet) return;
    // Each field is judged alone: "250" beside "abc" sets the diamonds to 250 and leaves the
    // stars.
    if (std::optional<int32_t> diamonds = WholeNumber(B_IptDiamond.get())) wallet->SetJemCount(*diamonds);
    if (std::optional<int32_t> stars = WholeNumber(B_IptStar.get())) wallet->SetStarCount(*stars);
}

void DebugUI::OnGuideClick() {
    if (std::optional<int32_t> id = WholeNumber(B_IptGuideID.get())) GuideManager::Instance().guide(*id);
}

}  // namespace th
