#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Signal.h"

using namespace th;

namespace {

// Something that owns a signal and can be deleted by a listener of it (a wallet whose balance
// listener closes the wallet).
struct Owner {
    Signal<int> changed;
};

// A callback may destroy the signal's owner, directly or from a dispatch nested in another: every
// dispatch of that signal then ends at once, and nothing reads the freed list. A nested dispatch that
// ended normally leaves the outer one watching as before.
TEST(SignalTest, ListenerMayDestroyTheOwner) {
    struct Case {
        std::string name;
        bool nested;    // the first listener, given 1, dispatches 2 from inside
        int destroyAt;  // the value on which the second listener destroys the owner
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"direct", false, 1, {"first 1", "destroy 1"}},
        {"from a nested dispatch", true, 2, {"first 1", "first 2", "destroy 2"}},
        {"after a nested dispatch", true, 1, {"first 1", "first 2", "destroy 2", "after 2", "destroy 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto owner = std::make_unique<Owner>();
        std::vector<std::string> calls;
        owner->changed.Add([&](int value) {
            calls.push_back("first " + std::to_string(value));
            if (c.nested && value == 1) owner->changed.Invoke(2);
        });
        owner->changed.Add([&](int value) {
            calls.push_back("destroy " + std::to_string(value));
            if (value == c.destroyAt) owner.reset();
        });
        owner->changed.Add([&](int value) { calls.push_back("after " + std::to_string(value)); });
        owner->changed.Invoke(1);
        EXPECT_EQ(owner, nullptr);
        EXPECT_EQ(calls, c.calls);
    }
}

}  // namespace
