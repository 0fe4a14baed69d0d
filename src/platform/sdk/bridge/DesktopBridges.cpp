/*
 * Supplies native answers for three Java classes and registers them with AndroidBridge, so that
 * code written against the bridge runs on desktop. A lookup yields a class object, whose static
 * call or field hands out a further object: the track recorder, the advertising id info or the
 * activity. Unknown methods and wrong arguments throw AndroidJavaException, as a missing Java
 * method would. Install has to run before an AndroidJavaClass is opened on these names.
 */
#include "platform/sdk/bridge/DesktopBridges.h"

#include <memory>
#include <utility>
#include <variant>

#include "platform/sdk/bridge/AndroidBridge.h"
#include "platform/sdk/bridge/AndroidJavaException.h"

namespace th {

namespace {

[[noreturn]] void NoSuchMethod(std::string_view owner, std::string_view method) {
    throw AndroidJavaException("java.lang.NoSuchMethodError: " + std::string(owner) + "." +
                               std::string(method));
}

bool IsText(const JavaValue& v) {
    return std::holds_alternative<std::string>(v);
}

// The object the tracking bridge's "instance" hands out.
class TrackBridgeRecorder : public JavaInstance {
public:
    explicit TrackBridgeRecorder(std::function<void(Json)> record) : record_(std::move(record)) {}
    JavaValue Call(std::string_view method, const std::vector<JavaValue>& args) override {
        // Types must match exactly, with no conversion: a revenue passed as int64 or double fails
        // just like a wrong method name. The check also ensures that the std::get below finds an
        // int32.
        bool signature = args.size() == 4 && IsText(args[0]) && IsText(args[1]) &&
                         std::holds_alternative<std::int32_t>(args[2]) && IsText(args[3]);
        if (method != "trackAdExposeRevenue" || !signature)
            NoSuchMethod(DesktopBridges::kTrackBridgeClass, method);
        // An empty function is allowed; the call then succeeds and records nothing.
        if (record_)
            record_({{"method", "trackAdExposeRevenue"},
                     {"adUnitId", args[0].text()},
                     {"adPlacementId", args[1].text()},
                     {"revenue", std::get<std::int32_t>(args[2])},
                     {"currency", args[3].text()}});
        // An empty JavaValue stands for void.
        return {};
    }

private:
    std::function<void(Json)> record_;
};

class TrackBridgeClass : public JavaInstance {
public:
    explicit TrackBridgeClass(std::function<void(Json)> record)
        : instance_(std::make_shared<TrackBridgeRecorder>(std::move(record))) {}
    JavaValue Call(std::string_view method, const std::vector<JavaValue>& args) override {
        if (method != "instance" || !args.empty()) NoSuchMethod(DesktopBridges::kTrackBridgeClass, method);
        // Hands out the same recorder on each call, like a Java singleton.
        return AndroidJavaObject(instance_);
    }

private:
    std::shared_ptr<TrackBridgeRecorder> instance_;
};

class AdvertisingIdInfo : public JavaInstance {
public:
    explicit AdvertisingIdInfo(std::string id) : id_(std::move(id)) {}
    JavaValue Call(std::string_view method, const std::vector<JavaValue>& args) override {
        if (method != "getId" || !args.empty()) NoSuchMethod("AdvertisingIdClient.Info", method);
        return id_;
    }

private:
    std::string id_;
};

class AdvertisingIdClass : public JavaInstance {
public:
    explicit AdvertisingIdClass(std::string id) : id_(std::move(id)) {}
    JavaValue Call(std::string_view method, const std::vector<JavaValue>& args) override {
        // The count is checked first, so args[0] below exists.
        if (method != "getAdvertisingIdInfo" || args.size() != 1)
            NoSuchMethod(DesktopBridges::kAdvertisingIdClass, method);
        // The service needs the app's activity, as on a phone.
        if (args[0].IsNull()) throw AndroidJavaException("java.lang.NullPointerException: activity");
        return AndroidJavaObject(std::make_shared<AdvertisingIdInfo>(id_));
    }

private:
    std::string id_;
};

// Has no methods to call; it exists so that currentActivity is a non-null object, which
// getAdvertisingIdInfo requires.
class Activity : public JavaInstance {
public:
    JavaValue Call(std::string_view method, const std::vector<JavaValue>&) override {
        NoSuchMethod("Activity", method);
    }
};

class PlayerClass : public JavaInstance {
public:
    JavaValue Call(std::string_view method, const std::vector<JavaValue>&) override {
        NoSuchMethod(DesktopBridges::kPlayerClass, method);
    }
    JavaValue Get(std::string_view field) override {
        // Unknown names go to the base, which throws NoSuchFieldError.
        if (field != "currentActivity") return JavaInstance::Get(field);
        return AndroidJavaObject(activity_);
    }

private:
    std::shared_ptr<Activity> activity_ = std::make_shared<Activity>();
};

}  // namespace

// Calling it again replaces the three entries, while handles already open keep the old objects.
void DesktopBridges::Install(std::string advertisingId, std::function<void(Json)> record) {
    AndroidBridge::RegisterClass(std::string(kTrackBridgeClass),
                                 std::make_shared<TrackBridgeClass>(std::move(record)));
    AndroidBridge::RegisterClass(std::string(kAdvertisingIdClass),
                                 std::make_shared<AdvertisingIdClass>(std::move(advertisingId)));
    AndroidBridge::RegisterClass(std::string(kPlayerClass), std::make_shared<PlayerClass>());
}

}  // namespace th
