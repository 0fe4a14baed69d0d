/*
 * Runs the talk bubble's typewriter and the flight that opens a home spot. Talk stores the text
 * and starts TypeTalk on the routine host, keeping its id in _talkCorutine so that a new Talk or
 * OnDestroy can stop it. The unlock handler is registered from Awake to OnDestroy and opens the
 * spot when the particle lands.
 */
#include "ui/MainPanel.h"

#include <utility>

#include "config/GlobalFunc.h"
#include "flow/CoroutinesManager.h"
#include "fx/ParticleMove.h"
#include "home/HomeManager.h"
#include "home/HomeUpgrade.h"
#include "platform/async/RoutineWait.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Utf8.h"
#include "ui/UIManager.h"

namespace th {

TH_COMPONENT(MainPanel, Star, Jem, Ticks, FlyParticle, TalkNode, TalkText).Base<BasePanel>();

void MainPanel::Awake() {
    BasePanel::Awake();
    if (!Instance) Instance = this;
    GlobalFunc::A(GameEvent::HomeUIFunitureUnlock, ActionGameEvent(this, &MainPanel::OnFunitureUnlock));
}

void MainPanel::OnDestroy() {
    GlobalFunc::D(GameEvent::HomeUIFunitureUnlock, ActionGameEvent(this, &MainPanel::OnFunitureUnlock));
    if (_talkCorutine > 0) CoroutinesManager::Instance().DelCoroutines(_talkCorutine);
    _talkCorutine = 0;
}

void MainPanel::Talk(std::string talkText) {
    if (TalkNode) TalkNode->SetActive(true);
    if (TalkText) TalkText->text.clear();
    _talkString = std::move(talkText);
    // The old routine has to stop first, or two typewriters would write into the same label.
    if (_talkCorutine > 0) {
        CoroutinesManager::Instance().DelCoroutines(_talkCorutine);
        _talkCorutine = 0;
    }
    _talkCorutine = CoroutinesManager::Instance().NewCoroutines(TypeTalk());
}

Routine MainPanel::TypeTalk() {
    Ptr<MainPanel> self = this;
    if (!TalkText) co_return;
    // Characters, not bytes: a Chinese line types one character at a time.
    std::vector<char32_t> letters = utf8::Decode(_talkString);
    std::string typed;
    size_t i = 0;
    // The finished text is noticed one pass after its last letter: "abc" takes three writes of
    // 0.02 s, then the fourth pass matches and holds for 2 s. An empty text matches on the first
    // pass.
    while (self) {
        if (self->TalkText && self->TalkText->text == self->_talkString) {
            co_await WaitForSeconds(kHoldTime);
            break;
        }
        if (i < letters.size()) utf8::Append(typed, letters[i]);
        if (self->TalkText) self->TalkText->text = typed;
        ++i;
        // Counts passes, so it also ends a loop whose label never equals the text. A text of 999
        // characters still gets its hold; one of 1000 is typed in full but closes without it.
        if (i >= static_cast<size_t>(kMaxLetters)) break;
        co_await WaitForSeconds(kLetterTime);
    }
    if (!self) co_return;
    if (self->TalkNode) self->TalkNode->SetActive(false);
    self->_talkCorutine = 0;
}

void MainPanel::OnFunitureUnlock(const std::any& payload) {
    const auto* spot = std::any_cast<HomeUpgrade*>(&payload);
    if (!spot || !*spot || !FlyParticle) return;
    Ptr<HomeUpgrade> upgrade = *spot;
    HomeManager* home = HomeManager::Instance.get();
    UIManager* ui = UIManager::Instance.get();
    if (!home || !home->MainCamera || !ui || !ui->UCamera() || !upgrade->UpgradeButton) return;
    // The button's screen point, at the depth of this panel's plane in front of the UI camera.
    Vector3 screen = home->MainCamera->WorldToScreenPoint(upgrade->UpgradeButton->transform()->position());
    if (Canvas) screen.z = Canvas->planeDistance;
    Vector3 end = ui->UCamera()->ScreenToWorldPoint(screen);
    GlobalFunc::FlyParticleTo(FlyParticle.get(), FlyParticle->transform()->position(), end, [upgrade] {
        // The spot may be destroyed during the flight; then nothing is opened. Otherwise it is
        // unlocked before the click is played on it.
        if (!upgrade) return;
        upgrade->Unlock();
        upgrade->HomeUpgradeClick();
    });
}

}  // namespace th
