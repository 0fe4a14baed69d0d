/*
 * Exercises the shared helpers in GlobalFunc: number-list parsing, hint texts, event shortcuts,
 * particle flights and the debug cube. The parsing and text tests need no engine, while the others
 * run on EngineFixture because they create game objects. Failures in these helpers are reported
 * through the error log and not by exceptions, so many checks compare a result together with the
 * captured messages.
 */
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "config/GlobalFunc.h"
#include "flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/log/LogCapture.h"
#include "platform/render/MeshRenderer.h"
#include "support/EngineFixture.h"
#include "support/MathAsserts.h"

using namespace th;

namespace {

using GlobalFuncTest = test::EngineFixture;

// A stand-in particle mover with the two members a flight uses.
class FakeMover : public Component {
public:
    // FlyParticleTo is a template that works on the mover's endTrans and SetEndCb, so these names
    // must stay as they are for the test to compile.
    Ptr<Transform> endTrans;
    std::function<void()> endCb;
    void SetEndCb(std::function<void()> cb) { endCb = std::move(cb); }
};

}  // namespace

TEST(JArrayToType, ReadsNumberListsAndRejectsBadPieces) {
    struct IntCase {
        const char* text;
        std::vector<int> values;
        const char* error;  // logged error, or null
    };
    // One bad piece discards the whole list: "[1,,2]" yields nothing rather than 1. The error
    // shows the text without its brackets, which is why "[]" logs the bare suffix. Wholly empty
    // text is the exception and gives an empty list silently, and brackets are optional, as " 7 "
    // shows.
    const IntCase cases[] = {
        {"[1, 2, 3]", {1, 2, 3}, nullptr},
        {"[101,102,103]", {101, 102, 103}, nullptr},
        {" 7 ", {7}, nullptr},
        {"[+4,-5]", {4, -5}, nullptr},
        {"", {}, nullptr},
        {"[]", {}, "=========jarry异常"},
        {"[1,,2]", {}, "1,,2=========jarry异常"},
        {"[1,2,]", {}, "1,2,=========jarry异常"},
        {"[1.5]", {}, "1.5=========jarry异常"},
        {"[99999999999]", {}, "99999999999=========jarry异常"},
        {"[1 2]", {}, "1 2=========jarry异常"},
        {"[0x10]", {}, "0x10=========jarry异常"},
    };
    for (const IntCase& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        EXPECT_EQ(GlobalFunc::JArrayToType<int>(c.text), c.values);
        // Stays empty when no error is due, so an unexpected message fails the comparison as well.
        std::vector<std::string> expected;
        if (c.error) expected.push_back(c.error);
        EXPECT_EQ(log.messages(LogLevel::Error), expected);
    }
}

TEST(JArrayToType, ReadsFloats) {
    struct FloatCase {
        const char* text;
        std::vector<float> values;
        bool fails;
    };
    // A comma always separates, so "[1,5]" is two values and not one and a half. Exponents and a
    // missing leading zero are accepted, but nan and inf are refused.
    const FloatCase cases[] = {
        {"[0.5,-2]", {0.5f, -2.0f}, false},
        {"[3.5,1]", {3.5f, 1.0f}, false},
        {"[12.5, -40]", {12.5f, -40.0f}, false},
        {"[1e2,.25]", {100.0f, 0.25f}, false},
        {"", {}, false},
        {"[nan]", {}, true},
        {"[inf,1]", {}, true},
        {"[1,5]", {1.0f, 5.0f}, false},
        {"[1;5]", {}, true},
    };
    for (const FloatCase& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        EXPECT_EQ(GlobalFunc::JArrayToType<float>(c.text), c.values);
        EXPECT_EQ(log.messages(LogLevel::Error).size(), c.fails ? 1u : 0u);
    }
}

TEST(GlobalFuncText, MoneyLessHintAndEndHint) {
    EXPECT_EQ(GlobalFunc::MoneyLessHint(MoneyType::Star), "Not Enough Stars!");
    EXPECT_EQ(GlobalFunc::MoneyLessHint(MoneyType::Jem), "Not Enough Diamonds!");
    // Money types without a name of their own, including a value outside the enum, leave the gap
    // in the sentence empty.
    EXPECT_EQ(GlobalFunc::MoneyLessHint(MoneyType::Ticks), "Not Enough !");
    EXPECT_EQ(GlobalFunc::MoneyLessHint(MoneyType::AD), "Not Enough !");
    EXPECT_EQ(GlobalFunc::MoneyLessHint(static_cast<MoneyType>(9)), "Not Enough !");
    EXPECT_EQ(GlobalFunc::Format(GlobalFunc::TXT_END_HINT, "city"), "Back to city");
    // Every {0} is replaced, while a placeholder without a matching argument stays in the text.
    EXPECT_EQ(GlobalFunc::Format("{0}/{0} {1}", "x"), "x/x {1}");
    EXPECT_EQ(GlobalFunc::FunitureHeap, "DragFunitureObjtype");
}

TEST_F(GlobalFuncTest, EventShortcutsUseTheGameManagersBus) {
    std::vector<std::string> heard;
    int receiver = 0;
    ActionGameEvent listener(&receiver, "hear", [&](const std::any& payload) {
        // any_cast throws on any other type, so payloads must be sent as std::string; a bare
        // literal would arrive as a const char pointer.
        heard.push_back(std::any_cast<std::string>(payload));
    });
    {
        LogCapture log;
        // With no bus yet, both calls only log: the listener is not remembered and "Home" is never
        // delivered.
        GlobalFunc::A(GameEvent::EnterScene, listener);
        GlobalFunc::N(GameEvent::EnterScene, std::string("Home"));
        EXPECT_EQ(log.messages(LogLevel::Error),
                  (std::vector<std::string>{"GlobalFunc.A: the event bus does not exist yet",
                                            "GlobalFunc.N: the event bus does not exist yet"}));
    }
    auto* manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
    manager->test = true;  // a test world: the game's start-up sequence stays off
    GameEventManager& bus = manager->CreateEventBus();
    // Has to be added again because the first attempt had no effect, and the count of 1 confirms
    // that nothing was queued.
    GlobalFunc::A(GameEvent::EnterScene, listener);
    EXPECT_EQ(bus.ListenerCount(GameEvent::EnterScene), 1u);
    GlobalFunc::N(GameEvent::EnterScene, std::string("Map"));
    GlobalFunc::D(GameEvent::EnterScene, listener);
    GlobalFunc::N(GameEvent::EnterScene, std::string("Level1"));
    // "Map" was sent while the listener was on the bus, "Level1" after D had taken it off.
    EXPECT_EQ(heard, (std::vector<std::string>{"Map"}));
    EXPECT_FALSE(bus.HasListeners(GameEvent::EnterScene));
}

TEST_F(GlobalFuncTest, FlyParticleToClonesBesideTheTemplate) {
    GameObject* panel = GameObject::Create("Panel");
    // Moves the panel off the origin, so the template's marker starts at (10, 0, 0) and a change
    // to it would show in the check further down.
    panel->transform()->SetPosition(Vector3(10, 0, 0));
    GameObject* templateGo = GameObject::Create("FlyParticle", panel->transform());
    GameObject* marker = GameObject::Create("End", templateGo->transform());
    auto* mover = templateGo->AddComponent<FakeMover>();
    mover->endTrans = marker->transform();
    // The template is hidden, so the copy can only be active if FlyParticleTo switches it on.
    templateGo->SetActive(false);

    int arrived = 0;
    GlobalFunc::FlyParticleTo(mover, Vector3(1, 2, 3), Vector3(-4, 5, 6), [&] { ++arrived; });

    // The template is child 0 and the copy, added to the same parent, is child 1.
    ASSERT_EQ(panel->transform()->childCount(), 2);
    GameObject* copy = panel->transform()->GetChild(1)->gameObject();
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_FALSE(templateGo->activeSelf());
    test::ExpectNear(copy->transform()->position(), Vector3(1, 2, 3));
    auto* flying = copy->GetComponent<FakeMover>();
    ASSERT_NE(flying, nullptr);
    ASSERT_TRUE(flying->endTrans);
    EXPECT_NE(flying->endTrans.get(), marker->transform());  // the copy's own marker
    test::ExpectNear(flying->endTrans->position(), Vector3(-4, 5, 6));
    test::ExpectNear(marker->transform()->position(), Vector3(10, 0, 0));
    // The callback belongs to the copy alone; the template stays unchanged for further flights.
    EXPECT_FALSE(mover->endCb);
    ASSERT_TRUE(flying->endCb);
    // FakeMover never moves, so the test plays the arrival by calling the callback itself.
    flying->endCb();
    EXPECT_EQ(arrived, 1);

    // A null mover must add no copy. The type is spelled out because it cannot be deduced from
    // nullptr.
    GlobalFunc::FlyParticleTo<FakeMover>(nullptr, Vector3(), Vector3(), [] {});
    EXPECT_EQ(panel->transform()->childCount(), 2);
}

TEST_F(GlobalFuncTest, DrawCubeMakesOneCubeAndMovesIt) {
    LogCapture log;
    GlobalFunc::drawCube(Vector3(1, 2, 3), Bounds(Vector3(), Vector3(2, 4, 6)));
    GameObject* cube = GameObject::Find("debugCube");
    ASSERT_NE(cube, nullptr);
    EXPECT_NE(cube->GetComponent<MeshRenderer>(), nullptr);
    test::ExpectNear(cube->transform()->position(), Vector3(1, 2, 3));
    test::ExpectNear(cube->transform()->localScale(), Vector3(2, 4, 6));

    // The bounds are centred on (5, 5, 5), yet the cube is expected at (-1, 0, 0): the position
    // comes from the first argument and the bounds give only the size.
    GlobalFunc::drawCube(Vector3(-1, 0, 0), Bounds(Vector3(5, 5, 5), Vector3(1, 1, 1)));
    EXPECT_EQ(GlobalFunc::goDebug.get(), cube);
    test::ExpectNear(cube->transform()->position(), Vector3(-1, 0, 0));
    test::ExpectNear(cube->transform()->localScale(), Vector3(1, 1, 1));
    // drawCube logs an error on each call, so the two calls leave two lines.
    EXPECT_EQ(log.messages(LogLevel::Error),
              (std::vector<std::string>{"drawCube called", "drawCube called"}));
}
