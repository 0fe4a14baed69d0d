/*
 * Keeps a text label equal to one of the wallet's three balances, chosen by the currency given at
 * construction. Start shows the balance and registers a callback, each notification reads the
 * wallet again, and OnDestroy takes the registration back. The wallet is looked up through the
 * game manager each time and may be absent at any of these points.
 */
#include "ui/CurrencyDisplay.h"

#include <string>

#include "data/DataManager.h"
#include "flow/GameManager.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"

namespace th {

TH_COMPONENT(CurrencyDisplay, Text).Abstract();
TH_COMPONENT(JemDisplay).Base<CurrencyDisplay>();
TH_COMPONENT(StarDisplay).Base<CurrencyDisplay>();
TH_COMPONENT(TicksDisplay).Base<CurrencyDisplay>();

DataManager* CurrencyDisplay::Wallet() {
    GameManager* manager = GameManager::Instance.get();
    return manager ? manager->DataManager.get() : nullptr;
}

void CurrencyDisplay::Start() {
    DataManager* wallet = Wallet();
    // Without a wallet the label keeps its text and registration_ stays 0, which OnDestroy reads
    // as nothing to undo.
    if (!wallet) {
        if (currency_ != Currency::Jem) Debug::Log("没有加载Datamanager");
        return;
    }
    Refresh();
    // The notified value is not used: the label reads the wallet again.
    auto changed = [this](int32_t) { Refresh(); };
    switch (currency_) {
        case Currency::Jem:
            registration_ = wallet->RegisterJemCountChanged(changed);
            break;
        case Currency::Star:
            registration_ = wallet->RegisterStarCountChanged(changed);
            break;
        case Currency::Ticks:
            registration_ = wallet->RegisterTicksCountChanged(changed);
            break;
    }
}

void CurrencyDisplay::Refresh() {
    DataManager* wallet = Wallet();
    if (!wallet || !Text) return;
    // Any currency that is neither Jem nor Star falls through to the ticks, so a new kind needs
    // its own case here and in both switches.
    int32_t count = currency_ == Currency::Jem    ? wallet->JemCount()
                    : currency_ == Currency::Star ? wallet->StarCount()
                                                  : wallet->TicksCount();
    Text->text = std::to_string(count);
}

void CurrencyDisplay::OnDestroy() {
    DataManager* wallet = Wallet();
    // The id belongs to the list it was registered with, so the switch below has to match the one
    // in Start.
    if (!wallet || registration_ == 0) return;
    switch (currency_) {
        case Currency::Jem:
            wallet->UnRegisterJemCountChanged(registration_);
            break;
        case Currency::Star:
            wallet->UnRegisterStarCountChanged(registration_);
            break;
        case Currency::Ticks:
            wallet->UnRegisterTicksCountChanged(registration_);
            break;
    }
    registration_ = 0;
}

}  // namespace th
