/*
 * Delivers game events either at once through TriggerEvent or later through a queue that Update
 * drains, which itself dispatches through TriggerEvent. Both paths look up listeners at the moment
 * of dispatch, so a queued event reaches those registered then.
 */
#include "flow/GameEventManager.h"

#include <algorithm>

namespace th {

void GameEventManager::StartListening(GameEvent eventName, const ActionGameEvent& listener) {
    eventDictionary[eventName].push_back(listener);
}

void GameEventManager::StartSingleListening(GameEvent eventName, const ActionGameEvent& listener) {
    if (eventDictionary.count(eventName) > 0) return;
    eventDictionary[eventName].push_back(listener);
}

void GameEventManager::StopListening(GameEvent eventName, const ActionGameEvent& listener) {
    auto it = eventDictionary.find(eventName);
    if (it == eventDictionary.end()) return;
    auto& list = it->second;
    auto last = std::find(list.rbegin(), list.rend(), listener);
    if (last == list.rend()) return;
    // A reverse iterator's base() points one past its element, hence the step forward first. With
    // listeners A, B, A, stopping A removes the third and leaves A, B.
    list.erase(std::next(last).base());
    // An id in the map must mean that somebody listens: StartSingleListening, NotiFyEvent and
    // HasListeners test only for the entry.
    if (list.empty()) eventDictionary.erase(it);
}

void GameEventManager::TriggerEvent(GameEvent eventName, const std::any& obj) {
    auto it = eventDictionary.find(eventName);
    if (it == eventDictionary.end()) return;
    // The list as it stands now: changes made by listeners apply from the next dispatch.
    std::vector<ActionGameEvent> snapshot = it->second;
    for (const ActionGameEvent& listener : snapshot)
        listener(obj);
}

void GameEventManager::NotiFyEvent(const EventData& eventData) {
    if (eventDictionary.count(eventData.gameEvent) == 0) return;
    _queEvents.push_back(eventData);
}

void GameEventManager::Update() {
    DispatchGuard::Scope scope(guard_);
    _stopWatch = std::chrono::steady_clock::now();
    while (!_queEvents.empty()) {
        auto elapsed = std::chrono::steady_clock::now() - _stopWatch;
        // Checked between events, so a running listener is not cut off; what remains waits for the
        // next Update.
        if (elapsed > std::chrono::milliseconds(_maxQueProcess)) return;
        EventData next = std::move(_queEvents.front());
        // Popped before dispatch, so an event whose listener throws is not delivered again.
        _queEvents.pop_front();
        TriggerEvent(next.gameEvent, next.obj);
        // After the bus is destroyed its queue must not be touched, not even by the loop
        // condition.
        if (!scope.ownerAlive()) return;
    }
}

size_t GameEventManager::ListenerCount(GameEvent eventName) const {
    auto it = eventDictionary.find(eventName);
    return it == eventDictionary.end() ? 0 : it->second.size();
}

}  // namespace th
