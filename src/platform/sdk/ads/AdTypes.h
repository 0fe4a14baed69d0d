#pragma once

#include <cstdint>
#include <string>

namespace th {

// The values the ad network hands to the game with its events.

// Why a load or a show failed.
struct AdError {
    int code = 0;
    std::string message;
    std::string ToString() const { return "Code: " + std::to_string(code) + ", Message: " + message; }
};

// The revenue of one paid impression: micro-units of the currency (1,000,000 = one unit).
struct AdValue {
    std::int64_t Value = 0;
    std::string CurrencyCode;
};

// What a rewarded ad grants when watched to the end.
struct Reward {
    std::string Type;
    double Amount = 0.0;
};

// The state of one mediation adapter after the network's initialisation.
struct AdapterStatus {
    std::string name;
    std::string state;  // "Ready" or "NotReady"
    std::string description;
};

enum class AdFormat { Banner = 0, Interstitial = 1, Rewarded = 2, AppOpen = 3 };
enum class AdPosition { Top = 0, Bottom = 1 };
enum class AppState { Foreground = 0, Background = 1 };

inline const char* AppStateName(AppState state) {
    return state == AppState::Foreground ? "Foreground" : "Background";
}

}  // namespace th
