#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Ptr.h"
#include "platform/ui/Text.h"

namespace th {

class DataManager;

// A label that follows one balance of the wallet: set at start, re-read on every change of it.
// JemDisplay, StarDisplay and TicksDisplay are the three kinds.
class CurrencyDisplay : public Behaviour {
public:
    Ptr<th::Text> Text;

protected:
    enum class Currency { Jem, Star, Ticks };
    explicit CurrencyDisplay(Currency currency) : currency_(currency) {}
    // A copy registers for itself when it starts.
    CurrencyDisplay(const CurrencyDisplay& other)
        : Behaviour(other), Text(other.Text), currency_(other.currency_) {}

    void Start() override;
    void OnDestroy() override;

private:
    void Refresh();
    static DataManager* Wallet();

    Currency currency_;
    int registration_ = 0;
};

// The diamond counter.
class JemDisplay : public CurrencyDisplay {
public:
    JemDisplay() : CurrencyDisplay(Currency::Jem) {}
};

// The star counter.
class StarDisplay : public CurrencyDisplay {
public:
    StarDisplay() : CurrencyDisplay(Currency::Star) {}
};

// The ticket counter.
class TicksDisplay : public CurrencyDisplay {
public:
    TicksDisplay() : CurrencyDisplay(Currency::Ticks) {}
};

}  // namespace th
