#pragma once

#include <any>
#include <charconv>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

#include "data/MoneyType.h"
#include "flow/ActionGameEvent.h"
#include "flow/GameEvent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Portable.h"
#include "platform/core/Ptr.h"
#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"

namespace th {

// Game-wide shortcuts and constants: the event bus shortcuts, number lists written as text, hint
// texts, particle flights and debug aids.
class GlobalFunc {
public:
    // Name of the child that marks a piece's drop heap; a drop onto it counts as a drop onto its parent.
    static inline std::string FunitureHeap = "DragFunitureObjtype";
    static inline std::string TXT_MONEY_LESS = "Not Enough {0}!";
    // Label of the ending screen's exit button: "home" or "city" goes in.
    static constexpr std::string_view TXT_END_HINT = "Back to {0}";
    static inline float DelayRayTime = 0.1f;  // kept for the designers; the game does not read it
    // The cube drawCube moves around.
    static inline Ptr<GameObject> goDebug;

    // The game manager's event bus: send now, add a listener, remove a listener. Before the bus
    // exists they log an error and do nothing.
    static void N(GameEvent gameEvent, const std::any& go = {});
    static void A(GameEvent gameEvent, const ActionGameEvent& aGameEvent);
    static void D(GameEvent gameEvent, const ActionGameEvent& aGameEvent);

    // Reads a flat list of numbers written as text ("[1, 2, 3]", "[0.5,-2]"): brackets are dropped,
    // the rest is split at every comma and each piece read as a T (spaces around it allowed, "." as the
    // decimal point, finite values only). Empty text gives an empty list; any piece that does not read
    // logs the bracket-free text with "=========jarry异常" and gives an empty list ("[]" and "[1,,2]" do).
    template <class T>
    static std::vector<T> JArrayToType(std::string_view json);

    // "Not Enough Stars!", "Not Enough Diamonds!", or the hint with an empty word for other types.
    static std::string MoneyLessHint(MoneyType moneyType);
    // The format with every "{0}" replaced by `arg0`.
    static std::string Format(std::string_view format, std::string_view arg0);

    // Flies a copy of a particle mover: the copy is made beside the template (same parent, same world
    // placement), put at starPos, given endCB for its arrival and its target marker put at endPos,
    // then activated; the mover flies by itself from there. Nothing happens without a template.
    // Mover is the particle mover component: SetEndCb(callback) and its target marker `endTrans`.
    template <class Mover>
    static void FlyParticleTo(Mover* parMove, Vector3 starPos, Vector3 endPos, std::function<void()> endCB);

    // Debug aid: logs the error "drawCube called" and shows a cube named "debugCube" (made once) at
    // `position`, the size of `bounds`.
    static void drawCube(Vector3 position, const Bounds& bounds);
    // Debug aid: gizmo lines between consecutive points. Gizmos are a development overlay our layer
    // does not draw, so the running game draws nothing here.
    static void DrawGizmosLines(const std::vector<Vector3>& lstVec);

private:
    static void LogJArrayError(std::string_view bracketFree);
    template <class T>
    static bool ReadNumber(std::string_view piece, T& out);
};

template <class T>
bool GlobalFunc::ReadNumber(std::string_view piece, T& out) {
    constexpr std::string_view kSpace = " \t\n\v\f\r";
    std::size_t first = piece.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return false;
    piece = piece.substr(first, piece.find_last_not_of(kSpace) - first + 1);
    // A leading "+" is a sign like "-", which from_chars does not take.
    if (piece.size() > 1 && piece.front() == '+' && piece[1] != '-' && piece[1] != '+')
        piece.remove_prefix(1);
    const char* end = piece.data() + piece.size();
    T value{};
    std::from_chars_result result{};
    if constexpr (std::is_floating_point_v<T>) {
        result = FromChars(piece.data(), end, value);
        if (result.ec == std::errc() && !std::isfinite(value)) return false;
    } else {
        result = std::from_chars(piece.data(), end, value);
    }
    if (result.ec != std::errc() || result.ptr != end) return false;
    out = value;
    return true;
}

template <class T>
std::vector<T> GlobalFunc::JArrayToType(std::string_view json) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, "JArrayToType reads numbers");
    std::vector<T> values;
    if (json.empty()) return values;
    std::string bracketFree;
    bracketFree.reserve(json.size());
    for (char c : json) {
        if (c != '[' && c != ']') bracketFree.push_back(c);
    }
    std::string_view rest = bracketFree;
    while (true) {
        std::size_t comma = rest.find(',');
        T value{};
        if (!ReadNumber(rest.substr(0, comma), value)) {
            LogJArrayError(bracketFree);
            return {};
        }
        values.push_back(value);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return values;
}

template <class Mover>
void GlobalFunc::FlyParticleTo(Mover* parMove, Vector3 starPos, Vector3 endPos, std::function<void()> endCB) {
    if (!parMove || !parMove->gameObject()) return;
    GameObject* original = parMove->gameObject();
    GameObject* copy = Instantiate(original, original->transform()->parent(), true);
    if (!copy) return;
    Mover* mover = copy->GetComponent<Mover>();
    if (!mover) return;
    copy->transform()->SetPosition(starPos);
    mover->SetEndCb(std::move(endCB));
    if (mover->endTrans) mover->endTrans->SetPosition(endPos);
    copy->SetActive(true);
}

}  // namespace th
