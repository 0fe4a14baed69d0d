#include <vector>

#include "flow/CoroutinesManager.h"
#include "platform/async/RoutineWait.h"
#include "platform/core/GameObject.h"
#include "platform/log/LogCapture.h"
#include "support/EngineFixture.h"

using namespace th;

namespace {

using RoutineHost = test::EngineFixture;

Routine Ticker(std::vector<int>* ticks, int tag) {
    for (;;) {
        ticks->push_back(tag);
        co_await NextFrame();
    }
}

}  // namespace

TEST_F(RoutineHost, IdsCountUpAndStoppedOrUnknownIdsAreIgnored) {
    GameObject::Create("CoroutinesManager")->AddComponent<CoroutinesDummy>();
    std::vector<int> ticks;
    CoroutinesManager& host = CoroutinesManager::Instance();
    EXPECT_EQ(host.NewCoroutines(Ticker(&ticks, 1)), 1);
    EXPECT_EQ(host.NewCoroutines(Ticker(&ticks, 2)), 2);
    EXPECT_EQ(host.NewCoroutines(Ticker(&ticks, 3)), 3);
    EXPECT_EQ(ticks, (std::vector<int>{1, 2, 3}));  // each runs to its first wait at once

    host.DelCoroutines(2);
    host.DelCoroutines(2);   // already stopped
    host.DelCoroutines(99);  // never issued
    ticks.clear();
    Frames(1);
    EXPECT_EQ(ticks, (std::vector<int>{1, 3}));
    EXPECT_EQ(host.NewCoroutines(Ticker(&ticks, 4)), 4);  // ids are never reused
    EXPECT_EQ(CoroutinesManager::coroutinesDummy->_dictCoroutines.size(), 4u);
}

TEST_F(RoutineHost, WithoutTheHostObjectNothingRuns) {
    LogCapture log;
    std::vector<int> ticks;
    EXPECT_EQ(CoroutinesManager::Instance().NewCoroutines(Ticker(&ticks, 1)), 0);
    EXPECT_TRUE(ticks.empty());
    EXPECT_EQ(log.messages(LogLevel::Error).size(), 1u);
    // The lookup happened at the first access only: a host made later is not used.
    GameObject::Create("CoroutinesManager")->AddComponent<CoroutinesDummy>();
    EXPECT_EQ(CoroutinesManager::Instance().NewCoroutines(Ticker(&ticks, 1)), 0);
}
