/*
 * Turns game happenings into analytics events and mirrors most of them in the debug log. The
 * public methods are thin: they turn enums into text, join name parts with colons, and pass the
 * result to the file-local helpers Design, Progress and Resource, which alone talk to the service.
 * When there is no service the event is dropped, while the log lines are still written. The one
 * piece of state kept between calls is a time mark in PlayerPrefs, from which level durations are
 * measured.
 */
#include "ads/QuorGA.h"
#include "platform/core/Portable.h"

#include <charconv>
#include <cmath>
#include <ctime>

#include "platform/log/Debug.h"
#include "platform/sdk/Reachability.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/analytics/AnalyticsService.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/time/Time.h"

namespace th {

namespace {

AnalyticsService* GA() {
    return Sdk::analytics();
}

// An empty value sends the event by name alone, which differs from sending 0.
void Design(const std::string& name, std::optional<float> value = std::nullopt) {
    if (auto* ga = GA()) ga->NewDesignEvent(name, value);
}

// Takes pointers so that no part is copied; the strings need to live only until the call returns.
// "Shop" and "Open" give "Shop:Open", and an empty part still gets its colon.
std::string Join(std::initializer_list<const std::string*> parts) {
    std::string name;
    for (const std::string* part : parts) {
        // Compares addresses, not text, so two parts with equal text are still separated. Each
        // caller therefore passes distinct string objects.
        if (part != *parts.begin()) name += ':';
        name += *part;
    }
    return name;
}

void Progress(ProgressionStatus status, int32_t level, const char* word) {
    std::string progression = "Level" + std::to_string(level);
    float now = Time::realtimeSinceStartup();
    if (status == ProgressionStatus::Start) {
        if (auto* ga = GA()) ga->NewProgressionEvent(status, progression);
    } else {
        // With no mark stored the start is 0, and the score becomes the whole run time so far.
        float start = PlayerPrefs::GetFloat(std::string(QuorGA::kPlaytimeKey), 0.0f);
        int score = static_cast<int>(std::floor(now - start));
        if (auto* ga = GA()) ga->NewProgressionEvent(status, progression, "Time", score);
    }
    // Has to follow the read above, or each duration would come out as 0. The mark moves on every
    // status, with or without a service.
    PlayerPrefs::SetFloat(std::string(QuorGA::kPlaytimeKey), now);
    Debug::Log(progression + " " + word);
}

// The direction travels in the flow, not in the sign of the amount, so callers pass the same
// positive number for a gain and a loss. A gain of 50 Coin is logged as "Coin+50", a loss as
// "Coin-50".
void Resource(ResourceFlow flow, const std::string& name, float amount, const std::string& reason,
              const std::string& detail) {
    if (auto* ga = GA()) ga->NewResourceEvent(flow, name, amount, reason, detail);
    Debug::Log(name + (flow == ResourceFlow::Source ? "+" : "-") + QuorGA::AmountText(amount));
}

}  // namespace

std::string QuorGA::AmountText(float amount) {
    char text[32];
    auto result = ToChars(text, text + sizeof text, amount);
    // Only the part up to result.ptr was written; the rest of the buffer is uninitialised, so the
    // length has to come from that pointer.
    return std::string(text, result.ptr);
}

void QuorGA::WebCondition() {
    const char* name = nullptr;
    switch (Reachability::internetReachability()) {
        case NetworkReachability::NotReachable:
            name = "NoInternet";
            break;
        case NetworkReachability::ReachableViaCarrierDataNetwork:
            name = "CellularData";
            break;
        case NetworkReachability::ReachableViaLocalAreaNetwork:
            name = "Wi-Fi";
            break;
    }
    // A reachability value outside the three cases leaves the name null, and nothing is sent or
    // logged.
    if (!name) return;
    Design(name);
    Debug::Log(name);
}

void QuorGA::TimeStamp() {
    // The local date and time counted from 1970-01-01 00:00 as it stands, without the time zone.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // timegm reads the local fields as if they were UTC, which keeps the zone offset in the count:
    // at UTC+8 the result is 28800 more than the value in now.
    long long seconds = static_cast<long long>(timegm(&local));
    Design("TimeStamp", static_cast<float>(seconds));
    Debug::Log("当前时间戳: " + std::to_string(seconds));
}

void QuorGA::ProgressStart(int32_t level) {
    Progress(ProgressionStatus::Start, level, "Start");
}

void QuorGA::ProgressComplete(int32_t level) {
    Progress(ProgressionStatus::Complete, level, "Complete");
}

void QuorGA::ProgressFail(int32_t level) {
    Progress(ProgressionStatus::Fail, level, "Fail");
}

void QuorGA::CurrencyIncrease(Currency currency, float amount, const std::string& reason,
                              const std::string& detail) {
    Resource(ResourceFlow::Source, CurrencyEnumToString(currency), amount, reason, detail);
}
// The Reason overloads only turn the reason into text and forward. The converted std::string
// selects the text overload, so the call doesn't come back here.
void QuorGA::CurrencyIncrease(Currency currency, float amount, Reason reason, const std::string& detail) {
    CurrencyIncrease(currency, amount, ReasonEnumToString(reason), detail);
}
// Differs from the increase only in the Sink flow; the amount is passed on without negating it.
void QuorGA::CurrencyDecrease(Currency currency, float amount, const std::string& reason,
                              const std::string& detail) {
    Resource(ResourceFlow::Sink, CurrencyEnumToString(currency), amount, reason, detail);
}
void QuorGA::CurrencyDecrease(Currency currency, float amount, Reason reason, const std::string& detail) {
    CurrencyDecrease(currency, amount, ReasonEnumToString(reason), detail);
}
// Items share the currency path, so the service tells the two apart by name alone, such as
// "Item001" against "Coin".
void QuorGA::ItemIncrease(GameItem item, float amount, const std::string& reason, const std::string& detail) {
    Resource(ResourceFlow::Source, ItemEnumToString(item), amount, reason, detail);
}
void QuorGA::ItemIncrease(GameItem item, float amount, Reason reason, const std::string& detail) {
    ItemIncrease(item, amount, ReasonEnumToString(reason), detail);
}
void QuorGA::ItemDecrease(GameItem item, float amount, const std::string& reason, const std::string& detail) {
    Resource(ResourceFlow::Sink, ItemEnumToString(item), amount, reason, detail);
}
void QuorGA::ItemDecrease(GameItem item, float amount, Reason reason, const std::string& detail) {
    ItemDecrease(item, amount, ReasonEnumToString(reason), detail);
}

// These overloads cover one to five name parts, each with and without a number. The order of the
// parts is their order in the event name, so swapping two arguments produces a different event.
void QuorGA::IndependentEventRecord(const std::string& one) {
    Design(one);
}
void QuorGA::IndependentEventRecord(const std::string& one, float numberToRecord) {
    Design(one, numberToRecord);
}
void QuorGA::IndependentEventRecord(const std::string& one, const std::string& two) {
    Design(Join({&one, &two}));
}
void QuorGA::IndependentEventRecord(const std::string& one, const std::string& two, float numberToRecord) {
    Design(Join({&one, &two}), numberToRecord);
}
void QuorGA::IndependentEventRecord(const std::string& one, const std::string& two,
                                    const std::string& three) {
    Design(Join({&one, &two, &three}));
}
void QuorGA::IndependentEventRecord(const std::string& one, const std::string& two, const std::string& three,
                                    float numberToRecord) {
    Design(Join({&one, &two, &three}), numberToRecord);
}
void QuorGA::IndependentEventRecord(const std::string& one, const std::string& two, const std::string& three,
                                    const std::string& four) {
    Design(Join({&one, &two, &three, &four}));
}
void QuorGA::IndependentEventRecord(const std::string& one, const std::string& two, const std::string& three,
                                    const std::string& four, float numberToRecord) {
    Design(Join({&one, &two, &three, &four}), numberToRecord);
}
void QuorGA::IndependentEventRecord(const std::string& one, const std::string& two, const std::string& three,
                                    const std::string& four, const std::string& five) {
    Design(Join({&one, &two, &three, &four, &five}));
}
void QuorGA::IndependentEventRecord(const std::string& one, const std::string& two, const std::string& three,
                                    const std::string& four, const std::string& five, float numberToRecord) {
    Design(Join({&one, &two, &three, &four, &five}), numberToRecord);
}

std::string QuorGA::ReasonEnumToString(Reason reason) {
    switch (reason) {
        case Reason::DailyReward:
            return "DailyReward";
        case Reason::LevelPassReward:
            return "LevelPassReward";
        case Reason::LevelPassRewardDouble:
            return "LevelPassRewardDouble";
        case Reason::VideoReward:
            return "VideoReward";
        case Reason::TaskReward:
            return "TaskReward";
        case Reason::LevelUpReward:
            return "LevelUpReward";
        case Reason::InGameReward:
            return "InGameReward";
        case Reason::LuckyWheelReward:
            return "LuckyWheelReward";
        case Reason::BuildingOutput:
            return "BuildingOutput";
        case Reason::TreasureReward:
            return "TreasureReward";
        case Reason::Upgrade:
            return "Upgrade";
        case Reason::StorePurchase:
            return "StorePurchase";
        case Reason::SpecialLevelCost:
            return "SpecialLevelCost";
        case Reason::BuyItem:
            return "BuyItem";
        case Reason::Unlock:
            return "Unlock";
        case Reason::Use:
            return "Use";
    }
    // Reached only by a value that matches no case, such as a cast integer; it is reported as its
    // decimal number. Leaving out a default label lets compilers warn when a new Reason has no
    // case.
    return std::to_string(static_cast<int32_t>(reason));
}

std::string QuorGA::CurrencyEnumToString(Currency currency) {
    static constexpr const char* kNames[] = {"Coin", "Money", "Diamond", "Heart", "Star", "Flower"};
    auto i = static_cast<int32_t>(currency);
    // The table is indexed by the enum's value, so its order and the bound 6 must change together
    // with Currency. Value 3 gives "Heart", while 6 or -1 falls back to its own digits.
    return i >= 0 && i < 6 ? kNames[i] : std::to_string(i);
}

std::string QuorGA::ItemEnumToString(GameItem item) {
    auto i = static_cast<int32_t>(item);
    if (i < 0 || i > 10) return std::to_string(i);
    std::string number = std::to_string(i + 1);
    // Names count from 1 and the enum from 0: value 0 gives "Item001" and value 9 gives "Item010".
    // The range check above limits the number to two digits, so the unsigned subtraction can't
    // wrap.
    return "Item" + std::string(3 - number.size(), '0') + number;
}

}  // namespace th
