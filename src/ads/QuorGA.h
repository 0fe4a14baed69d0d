#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ads/Currency.h"
#include "ads/GameItem.h"
#include "ads/Reason.h"

namespace th {

// The game's analytics vocabulary over the analytics service: level progression with its play
// time, currency and item flows, and free-form design events. Each call also logs its line where
// it has one. Without an analytics service the events are dropped (the lines are still logged).
class QuorGA {
public:
    static constexpr std::string_view kPlaytimeKey = "PlaytimeGA";

    // A design event named after the network condition ("NoInternet", "CellularData", "Wi-Fi").
    static void WebCondition();
    // The design event "TimeStamp" with the local clock's seconds since 1970 (no time-zone change).
    static void TimeStamp();
    // "Level" + level: start, and complete or fail with the whole seconds since the last
    // progression event (the preference "PlaytimeGA") as the score.
    static void ProgressStart(int32_t level);
    static void ProgressComplete(int32_t level);
    static void ProgressFail(int32_t level);

    static void CurrencyIncrease(Currency currency, float amount, const std::string& reason,
                                 const std::string& detail);
    static void CurrencyIncrease(Currency currency, float amount, Reason reason, const std::string& detail);
    static void CurrencyDecrease(Currency currency, float amount, const std::string& reason,
                                 const std::string& detail);
    static void CurrencyDecrease(Currency currency, float amount, Reason reason, const std::string& detail);
    static void ItemIncrease(GameItem item, float amount, const std::string& reason,
                             const std::string& detail);
    static void ItemIncrease(GameItem item, float amount, Reason reason, const std::string& detail);
    static void ItemDecrease(GameItem item, float amount, const std::string& reason,
                             const std::string& detail);
    static void ItemDecrease(GameItem item, float amount, Reason reason, const std::string& detail);

    // Design events: the texts joined by ":", with or without a value.
    static void IndependentEventRecord(const std::string& one);
    static void IndependentEventRecord(const std::string& one, float numberToRecord);
    static void IndependentEventRecord(const std::string& one, const std::string& two);
    static void IndependentEventRecord(const std::string& one, const std::string& two, float numberToRecord);
    static void IndependentEventRecord(const std::string& one, const std::string& two,
                                       const std::string& three);
    static void IndependentEventRecord(const std::string& one, const std::string& two,
                                       const std::string& three, float numberToRecord);
    static void IndependentEventRecord(const std::string& one, const std::string& two,
                                       const std::string& three, const std::string& four);
    static void IndependentEventRecord(const std::string& one, const std::string& two,
                                       const std::string& three, const std::string& four,
                                       float numberToRecord);
    static void IndependentEventRecord(const std::string& one, const std::string& two,
                                       const std::string& three, const std::string& four,
                                       const std::string& five);
    static void IndependentEventRecord(const std::string& one, const std::string& two,
                                       const std::string& three, const std::string& four,
                                       const std::string& five, float numberToRecord);

    // Member names; the decimal number for a value without one.
    static std::string ReasonEnumToString(Reason reason);
    static std::string CurrencyEnumToString(Currency currency);
    static std::string ItemEnumToString(GameItem item);
    // The amount as the log shows it ("20", "2.5").
    static std::string AmountText(float amount);
};

}  // namespace th
