/*
 * Holds the single, unowned pointer through which the wallet reaches the ads controller.
 */
#include "data/WalletAds.h"

namespace th {

WalletAds* WalletAds::current() {
    return current_;
}

void WalletAds::SetCurrent(WalletAds* ads) {
    current_ = ads;
}

void WalletAds::Clear(WalletAds* ads) {
    if (current_ == ads) current_ = nullptr;
}

}  // namespace th
