#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdk/bridge/AndroidBridge.h"
#include "platform/sdk/bridge/AndroidJavaClass.h"
#include "platform/sdk/bridge/AndroidJavaException.h"
#include "platform/sdk/bridge/DesktopBridges.h"

namespace th::test {
namespace {

class AndroidBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Bridge registrations are static, so they are cleared before and after each test. The
        // callback captures this fixture and must not stay installed once the fixture is gone.
        AndroidBridge::Clear();
        DesktopBridges::Install("38400000-8cf0-11bd-b23e-10b96e40000d",
                                [this](Json call) { calls.push_back(call); });
    }
    void TearDown() override { AndroidBridge::Clear(); }
    std::vector<Json> calls;
};

TEST_F(AndroidBridgeTest, TheTrackingBridgeRecordsEachRevenueCallWithItsArguments) {
    {
        // The inner scope ends the wrappers' lives before the handle count is checked again.
        AndroidJavaClass bridgeClass{std::string(DesktopBridges::kTrackBridgeClass)};
        AndroidJavaObject bridge = bridgeClass.CallStatic("instance").object();
        ASSERT_FALSE(bridge.IsNull());
        bridge.Call("trackAdExposeRevenue", {"com.Borin.Casavel", "none", std::int32_t{12500}, "Micro_USD"});
        // A revenue of 1.5 is a double where the method takes an integer, so the call throws. The
        // single entry in calls shows that nothing was recorded for it.
        EXPECT_THROW(bridge.Call("trackAdExposeRevenue", {"a", "b", 1.5, "USD"}), AndroidJavaException);
        // Only the class wrapper counts here; the bridge object is open too but adds nothing to
        // this number.
        EXPECT_EQ(AndroidBridge::openClassHandles(), 1u);
    }
    EXPECT_EQ(AndroidBridge::openClassHandles(), 0u);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]["adUnitId"], "com.Borin.Casavel");
    EXPECT_EQ(calls[0]["adPlacementId"], "none");
    EXPECT_EQ(calls[0]["revenue"], 12500);
    EXPECT_EQ(calls[0]["currency"], "Micro_USD");
}

TEST_F(AndroidBridgeTest, MissingClassesAndMethodsThrowAndLeaveNoHandleOpen) {
    EXPECT_THROW(AndroidJavaClass("com.example.Missing"), AndroidJavaException);
    {
        AndroidJavaClass bridgeClass{std::string(DesktopBridges::kTrackBridgeClass)};
        // The class exists and only the method is missing, so the wrapper must still release its
        // handle when the scope ends.
        EXPECT_THROW(bridgeClass.CallStatic("instanceOf"), AndroidJavaException);
    }
    EXPECT_EQ(AndroidBridge::openClassHandles(), 0u);
    AndroidBridge::Clear();
    EXPECT_FALSE(AndroidBridge::Available());
}

TEST_F(AndroidBridgeTest, TheAdvertisingIdComesFromThePlayersActivity) {
    AndroidJavaClass player{std::string(DesktopBridges::kPlayerClass)};
    JavaValue activity = player.GetStatic("currentActivity");
    AndroidJavaClass client{std::string(DesktopBridges::kAdvertisingIdClass)};
    // The activity read from the player class is passed on as the argument. The empty JavaValue
    // below takes its place and makes the same call throw.
    AndroidJavaObject info = client.CallStatic("getAdvertisingIdInfo", {activity}).object();
    EXPECT_EQ(info.Call("getId").text(), "38400000-8cf0-11bd-b23e-10b96e40000d");
    EXPECT_THROW(client.CallStatic("getAdvertisingIdInfo", {JavaValue()}), AndroidJavaException);
}

}  // namespace
}  // namespace th::test
