#pragma once

#include <any>
#include <chrono>
#include <deque>
#include <map>
#include <vector>

#include "flow/ActionGameEvent.h"
#include "flow/EventData.h"
#include "flow/GameEvent.h"
#include "platform/core/DispatchGuard.h"

namespace th {

// The game's event bus: listeners by event id, immediate sends, and a queue drained once per frame.
class GameEventManager {
public:
    // Time budget of one queue drain, in milliseconds.
    static constexpr int _maxQueProcess = 10000;

    void StartListening(GameEvent eventName, const ActionGameEvent& listener);
    // Registers only when nobody at all listens to the id yet.
    void StartSingleListening(GameEvent eventName, const ActionGameEvent& listener);
    // Removes the last registration of the listener.
    void StopListening(GameEvent eventName, const ActionGameEvent& listener);
    // Calls every listener registered at this moment, in order. A listener that throws ends the
    // dispatch and the failure goes back to the sender.
    void TriggerEvent(GameEvent eventName, const std::any& obj = {});
    // Queues the event when somebody listens to its id now; otherwise drops it.
    void NotiFyEvent(const EventData& eventData);
    // Drains the queue; events queued by listeners meanwhile are delivered in the same drain. A
    // listener that destroys the bus (its game manager gone at once) ends the drain.
    void Update();

    bool HasListeners(GameEvent eventName) const { return eventDictionary.count(eventName) > 0; }
    size_t ListenerCount(GameEvent eventName) const;
    size_t QueuedCount() const { return _queEvents.size(); }

private:
    std::map<GameEvent, std::vector<ActionGameEvent>> eventDictionary;
    std::deque<EventData> _queEvents;
    std::chrono::steady_clock::time_point _stopWatch;
    DispatchGuard guard_;
};

}  // namespace th
