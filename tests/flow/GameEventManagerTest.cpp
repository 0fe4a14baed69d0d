/*
 * Exercises the event bus alone, with no engine around it: registering and removing listeners,
 * sending at once with TriggerEvent, and queuing with NotiFyEvent until Update drains. In the
 * fixture tests both receivers append to one shared log in the order they hear, so an assertion
 * compares a whole sequence and catches wrong order as well as wrong content. Lambda listeners
 * take over where a listener has to change the bus, throw or destroy it in the middle of a
 * delivery.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "flow/GameEventManager.h"

using namespace th;

namespace {

// A receiver that records what it hears.
struct Ear {
    std::string name;
    std::vector<std::string>* log;
    void Hear(const std::any& payload) {
        // The cast throws std::bad_any_cast unless the payload holds exactly a std::string, which
        // is why senders wrap their literals in std::string(...).
        std::string text = payload.has_value() ? std::any_cast<std::string>(payload) : "-";
        log->push_back(name + ":" + text);
    }
    // Builds a new object on each call, yet StopListening finds the earlier registration: a match
    // goes by receiver and method, not by object identity.
    ActionGameEvent listener() { return ActionGameEvent(this, &Ear::Hear); }
};

// gtest constructs a new fixture for each test, so no registration, queued event or log entry
// carries over.
class Bus : public ::testing::Test {
protected:
    GameEventManager bus;
    std::vector<std::string> log;
    Ear a{"a", &log};
    Ear b{"b", &log};
};

}  // namespace

TEST_F(Bus, DuplicateRegistrationsAndLastOccurrenceRemoval) {
    bus.TriggerEvent(GameEvent::EnterScene, std::string("Home"));  // nobody listens: nothing happens
    bus.StartListening(GameEvent::EnterScene, a.listener());
    bus.StartListening(GameEvent::EnterScene, b.listener());
    bus.StartListening(GameEvent::EnterScene, a.listener());
    bus.TriggerEvent(GameEvent::EnterScene, std::string("Home"));
    EXPECT_EQ(log, (std::vector<std::string>{"a:Home", "b:Home", "a:Home"}));

    log.clear();
    bus.StopListening(GameEvent::EnterScene, a.listener());  // the last "a" goes
    bus.TriggerEvent(GameEvent::EnterScene, std::string("Map"));
    // The order tells which entry went: from a, b, a, removing the first one would have left
    // "b:Map", "a:Map".
    EXPECT_EQ(log, (std::vector<std::string>{"a:Map", "b:Map"}));

    Ear stranger{"a", &log};  // same name, another receiver: not the same listener
    bus.StopListening(GameEvent::EnterScene, stranger.listener());
    bus.StopListening(GameEvent::FunitureClick, a.listener());
    // Neither call above found a match, so a and b both remain.
    EXPECT_EQ(bus.ListenerCount(GameEvent::EnterScene), 2u);
    bus.StopListening(GameEvent::EnterScene, a.listener());
    bus.StopListening(GameEvent::EnterScene, b.listener());
    EXPECT_FALSE(bus.HasListeners(GameEvent::EnterScene));
}

TEST_F(Bus, SingleListeningOnlyOnAnEmptyId) {
    bus.StartSingleListening(GameEvent::LevelUIAddProgress, a.listener());
    bus.StartSingleListening(GameEvent::LevelUIAddProgress, b.listener());
    // Even the listener already registered is refused here, so the count stays 1; three
    // StartListening calls would have made it 3.
    bus.StartSingleListening(GameEvent::LevelUIAddProgress, a.listener());
    EXPECT_EQ(bus.ListenerCount(GameEvent::LevelUIAddProgress), 1u);
}

TEST_F(Bus, DispatchUsesTheListAsItWasWhenSent) {
    bool added = false;
    ActionGameEvent late(&b, "late", [&](const std::any&) { log.push_back("late"); });
    ActionGameEvent adder(&a, "adder", [&](const std::any&) {
        log.push_back("adder");
        // The flag limits this to the first send. Duplicates are accepted, so without it each send
        // would register "late" once more.
        if (!added) bus.StartListening(GameEvent::FunitureGet, late);
        added = true;
        bus.StopListening(GameEvent::FunitureGet, b.listener());
    });
    // adder must stand ahead of b: b is then removed before its turn comes, and "b:Lamp" proves
    // that the running dispatch keeps its own list.
    bus.StartListening(GameEvent::FunitureGet, adder);
    bus.StartListening(GameEvent::FunitureGet, b.listener());
    bus.TriggerEvent(GameEvent::FunitureGet, std::string("Lamp"));
    // The added one waits for the next send; the removed one still hears this one.
    EXPECT_EQ(log, (std::vector<std::string>{"adder", "b:Lamp"}));
    log.clear();
    bus.TriggerEvent(GameEvent::FunitureGet, std::string("Lamp"));
    EXPECT_EQ(log, (std::vector<std::string>{"adder", "late"}));
}

TEST_F(Bus, AFailingListenerStopsTheDispatchAndReachesTheSender) {
    ActionGameEvent thrower(&a, "throw", [](const std::any&) { throw std::runtime_error("broken"); });
    bus.StartListening(GameEvent::FunitureClick, thrower);
    bus.StartListening(GameEvent::FunitureClick, b.listener());
    EXPECT_THROW(bus.TriggerEvent(GameEvent::FunitureClick, std::string("Bed")), std::runtime_error);
    // b stands behind the thrower, so the empty log shows that no later listener was called.
    EXPECT_TRUE(log.empty());
}

TEST_F(Bus, QueueDrainsInOrderIncludingEventsQueuedMeanwhile) {
    // No listener when queued: dropped, even if one registers before the drain.
    bus.NotiFyEvent({GameEvent::EnterScene, std::string("lost")});
    bus.StartListening(GameEvent::EnterScene, a.listener());
    ActionGameEvent chain(&b, "chain", [&](const std::any& p) {
        log.push_back("chain:" + std::any_cast<std::string>(p));
        // Queued while "2" is still waiting, so "3" goes behind it and the same Update delivers
        // it.
        if (std::any_cast<std::string>(p) == "1") bus.NotiFyEvent({GameEvent::EnterScene, std::string("3")});
    });
    bus.StartListening(GameEvent::FunitureGet, chain);
    bus.NotiFyEvent({GameEvent::FunitureGet, std::string("1")});
    bus.NotiFyEvent({GameEvent::EnterScene, std::string("2")});
    EXPECT_EQ(bus.QueuedCount(), 2u);
    EXPECT_TRUE(log.empty());  // nothing is delivered before the drain
    bus.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"chain:1", "a:2", "a:3"}));
    EXPECT_EQ(bus.QueuedCount(), 0u);

    // An id that lost its listeners after queuing is dropped at delivery.
    log.clear();
    bus.NotiFyEvent({GameEvent::EnterScene, std::string("4")});
    bus.StopListening(GameEvent::EnterScene, a.listener());
    bus.Update();
    EXPECT_TRUE(log.empty());
}

// A queued event whose listener destroys the bus (the game manager torn down at once) ends the drain
// without reading the freed queue.
TEST(BusLifetime, AListenerMayDestroyTheBusDuringTheDrain) {
    auto bus = std::make_unique<GameEventManager>();
    std::vector<std::string> log;
    int receiver = 0;
    bus->StartListening(GameEvent::EnterScene, ActionGameEvent(&receiver, "close", [&](const std::any& p) {
                            log.push_back(std::any_cast<std::string>(p));
                            // Frees the bus while its own Update is still on the call stack, with
                            // "Map" still queued.
                            if (std::any_cast<std::string>(p) == "close") bus.reset();
                        }));
    for (const char* name : {"Home", "close", "Map"})
        bus->NotiFyEvent({GameEvent::EnterScene, std::string(name)});
    // After Update returns this pointer dangles, so the checks below look only at the unique_ptr
    // and the log.
    GameEventManager* drained = bus.get();
    drained->Update();
    EXPECT_EQ(bus, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"Home", "close"}));
}
