/*
 * Gathers small helpers used across the game: shortcuts to the event bus, text formatting for
 * hints and a debug cube. The bus shortcuts share one lookup that is made anew at each call, so
 * they hold no bus of their own.
 */
#include "config/GlobalFunc.h"

#include <memory>

#include "flow/GameEventManager.h"
#include "flow/GameManager.h"
#include "platform/log/Debug.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"

namespace th {

namespace {

// Null, after logging, when the manager or its bus is missing. Calls made that early are dropped
// and not queued, so a listener added then has to be added again later.
GameEventManager* Bus(std::string_view shortcut) {
    GameManager* manager = GameManager::Instance.get();
    if (manager && manager->GameEventManager) return manager->GameEventManager.get();
    Debug::LogError("GlobalFunc." + std::string(shortcut) + ": the event bus does not exist yet");
    return nullptr;
}

}  // namespace

void GlobalFunc::N(GameEvent gameEvent, const std::any& go) {
    if (GameEventManager* bus = Bus("N")) bus->TriggerEvent(gameEvent, go);
}

void GlobalFunc::A(GameEvent gameEvent, const ActionGameEvent& aGameEvent) {
    if (GameEventManager* bus = Bus("A")) bus->StartListening(gameEvent, aGameEvent);
}

void GlobalFunc::D(GameEvent gameEvent, const ActionGameEvent& aGameEvent) {
    if (GameEventManager* bus = Bus("D")) bus->StopListening(gameEvent, aGameEvent);
}

void GlobalFunc::LogJArrayError(std::string_view bracketFree) {
    Debug::LogError(std::string(bracketFree) + "=========jarry异常");
}

std::string GlobalFunc::Format(std::string_view format, std::string_view arg0) {
    constexpr std::string_view kSlot = "{0}";
    std::string out;
    out.reserve(format.size() + arg0.size());
    // Each round copies the text before a slot, then the argument, and cuts both off the format.
    // "Not Enough {0}!" with "Stars" finds the slot at 11, writes "Not Enough Stars" and leaves
    // "!" for the last round. Only the rest of the format is searched, so a "{0}" inside the
    // argument stays as it is.
    while (true) {
        std::size_t at = format.find(kSlot);
        out.append(format.substr(0, at));
        // With no slot left, the append above has already taken the whole rest.
        if (at == std::string_view::npos) break;
        out.append(arg0);
        format.remove_prefix(at + kSlot.size());
    }
    return out;
}

std::string GlobalFunc::MoneyLessHint(MoneyType moneyType) {
    std::string_view word;
    switch (moneyType) {
        case MoneyType::Star:
            word = "Stars";
            break;
        case MoneyType::Jem:
            word = "Diamonds";
            break;
        // The word stays empty here, which gives "Not Enough !".
        default:
            break;
    }
    return Format(TXT_MONEY_LESS, word);
}

void GlobalFunc::drawCube(Vector3 position, const Bounds& bounds) {
    Debug::LogError("drawCube called");
    // The cube is made only while the shared handle is null; later calls move and resize the same
    // one.
    if (!goDebug) {
        GameObject* cube = GameObject::Create("debugCube");
        cube->AddComponent<MeshFilter>()->sharedMesh = PrimitiveMesh::Cached(PrimitiveParams{});
        cube->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>());
        goDebug = cube;
    }
    goDebug->transform()->SetPosition(position);
    // Extents are half sizes, so (1, 2, 0.5) gives a scale of (2, 4, 1). The centre of the bounds
    // is not used.
    goDebug->transform()->SetLocalScale(bounds.extents * 2.0f);
}

void GlobalFunc::DrawGizmosLines(const std::vector<Vector3>& /*lstVec*/) {}

}  // namespace th
