/*
 * Turns analytics calls into JSON events, appends them to a store on disk and, when a collector
 * URL is set, posts them in batches from worker threads. The event methods build their fields and
 * pass through Record to Append, which adds the session and time; paid ad impressions go to the
 * store directly. A full batch in Append or a due end-of-frame check in OnFrame starts SendSoon,
 * whose worker runs Shared::Send. Initialize has to come first, since Append drops events until
 * then. Remote values are merged into remote_ from the local file, then from the collector.
 */
#include "platform/sdk/analytics/LocalAnalytics.h"

#include <chrono>
#include <random>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/http/HttpClient.h"
#include "platform/http/MainThreadDispatcher.h"
#include "platform/http/WorkerPool.h"
#include "platform/log/Debug.h"
#include "platform/sdk/ads/BannerAd.h"
#include "platform/sdk/ads/FullScreenAd.h"
#include "platform/sdk/analytics/EventStore.h"
#include "platform/storage/File.h"
#include "platform/time/Time.h"

namespace th {

namespace {

using SteadyClock = std::chrono::steady_clock;

double WallSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::string NewSessionId() {
    std::random_device device;
    std::uniform_int_distribution<unsigned> hex(0, 15);
    std::string id;
    for (int i = 0; i < 16; ++i)
        id += "0123456789abcdef"[hex(device)];
    return id;
}

const char* Name(ProgressionStatus s) {
    return s == ProgressionStatus::Start ? "Start" : s == ProgressionStatus::Complete ? "Complete" : "Fail";
}
const char* Name(ResourceFlow f) {
    return f == ResourceFlow::Source ? "Source" : "Sink";
}
const char* Name(AdAction a) {
    return a == AdAction::Show ? "show" : a == AdAction::FailedShow ? "failed_show" : "clicked";
}
const char* Name(AdKind k) {
    return k == AdKind::Banner ? "banner" : k == AdKind::Interstitial ? "interstitial" : "rewarded_video";
}

// Remote values are kept as text: a JSON string loses its quotes, anything else keeps its JSON
// form, so "easy" becomes easy, while 5 and true stay 5 and true.
std::string ValueText(const Json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace

// What the worker threads share with the service: they may outlive it by one transfer.
struct LocalAnalytics::Shared {
    std::shared_ptr<EventStore> store;
    // A copy, so that Send needs nothing from the service, which may be gone by then.
    AnalyticsSettings settings;
    std::mutex sendMutex;  // one send at a time
    // Claimed in SendSoon and cleared by its worker. SendNow does not touch it, so sendMutex is
    // what keeps the two kinds of send apart.
    std::atomic<bool> sending{false};
    std::mutex timeMutex;
    SteadyClock::time_point nextSend = SteadyClock::now();

    // Posts batch after batch until nothing is unsent, and stops at the first failure. With a
    // collector set, an empty store also gives true. The lock is held across the network calls, so
    // a second caller waits.
    bool Send() {
        std::lock_guard<std::mutex> lock(sendMutex);
        if (settings.collectorUrl.empty()) return false;
        for (;;) {
            auto batch =
                store->Unsent(static_cast<std::size_t>(settings.batchSize > 0 ? settings.batchSize : 50));
            if (batch.empty()) return true;
            HttpRequest request;
            request.url = settings.collectorUrl + "/events";
            request.timeoutMs = settings.timeoutMs;
            request.connectTimeoutMs = settings.timeoutMs;
            request.maxBytes = 64 * 1024;
            request.body = "{\"events\":[";
            // Each second is already JSON text, so joining with commas is enough: {"a":1} and
            // {"b":2} give {"events":[{"a":1},{"b":2}]}.
            for (std::size_t i = 0; i < batch.size(); ++i)
                request.body += (i ? "," : "") + batch[i].second;
            request.body += "]}";
            HttpResponse response = HttpClient::Post(request);
            if (!response.ok()) {
                Debug::LogWarning("Analytics: " + std::to_string(batch.size()) +
                                  " event(s) kept for later: " + response.Describe());
                // Replaces the delay SendSoon set at the start, so OnFrame waits retrySeconds from
                // the failure.
                Delay(settings.retrySeconds);
                return false;
            }
            // Done only after an accepted post, and by the last id alone, which stands for the
            // whole batch. Without this step Unsent would hand out the same events again and the
            // loop would not end.
            store->Acknowledge(batch.back().first);
        }
    }
    void Delay(float seconds) {
        std::lock_guard<std::mutex> lock(timeMutex);
        nextSend = SteadyClock::now() + std::chrono::milliseconds(static_cast<long>(seconds * 1000.0f));
    }
    bool Due() {
        std::lock_guard<std::mutex> lock(timeMutex);
        return SteadyClock::now() >= nextSend;
    }
};

LocalAnalytics::LocalAnalytics(AnalyticsSettings settings, std::filesystem::path folder)
    : settings_(std::move(settings)),
      folder_(std::move(folder)),
      eventsFile_(folder_ / kEventsFile),
      shared_(std::make_shared<Shared>()) {
    shared_->store = std::make_shared<EventStore>(eventsFile_, folder_ / kCursorFile);
    shared_->settings = settings_;
}

LocalAnalytics::~LocalAnalytics() {
    // The hook's callback holds a bare this, so it must be gone before the members are. Zero means
    // no hook was added and there is nothing to remove.
    if (frameHook_) Engine::RemoveFrameHook(frameHook_);
}

void LocalAnalytics::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    File::CreateDirectories(folder_);
    shared_->store->Open();
    sessionId_ = NewSessionId();
    MainThreadDispatcher::EnsureInstalled();
    std::uint64_t session = MainThreadDispatcher::session();
    frameHook_ = Engine::AddFrameHook(Engine::Phase::EndOfFrame, [this] { OnFrame(); });

    // Remote values: the local file at once, raised next frame (handlers subscribe after
    // initialising); the collector's when they arrive.
    if (auto text = File::ReadAllText(folder_ / kRemoteConfigFile)) {
        // With exceptions switched off, malformed text yields a discarded value, which fails
        // is_object and ends in the error below.
        Json values = Json::parse(*text, nullptr, false);
        if (values.is_object()) {
            ApplyRemoteValues(values);
            std::weak_ptr<int> alive = alive_;
            MainThreadDispatcher::Post(session, [this, alive] {
                if (alive.lock()) remoteUpdated_.Invoke();
            });
        } else {
            Debug::LogError("Analytics: " + (folder_ / kRemoteConfigFile).string() + " is not a JSON object");
        }
    }
    if (!settings_.collectorUrl.empty()) {
        std::string url = settings_.collectorUrl + "/config";
        int timeoutMs = settings_.timeoutMs;
        std::weak_ptr<int> alive = alive_;
        // The worker carries this only to pass it on: it reads nothing but its own copies, and the
        // alive check happens on the main thread, where the service is used.
        WorkerPool::Run([this, alive, url, timeoutMs, session] {
            HttpRequest request;
            request.url = url;
            request.timeoutMs = timeoutMs;
            request.connectTimeoutMs = timeoutMs;
            request.maxBytes = 64 * 1024;
            HttpResponse response = HttpClient::Get(request);
            if (!response.ok()) return;
            Json values = Json::parse(response.text(), nullptr, false);
            if (!values.is_object()) return;
            MainThreadDispatcher::Post(session, [this, alive, values] {
                if (!alive.lock()) return;
                // Runs after the local file was applied, so the collector wins for a key both
                // have, and keys only the file has remain.
                ApplyRemoteValues(values);
                remoteUpdated_.Invoke();
            });
        });
    }
}

void LocalAnalytics::ApplyRemoteValues(const Json& values) {
    std::lock_guard<std::mutex> lock(remoteMutex_);
    for (auto& [key, value] : values.items())
        remote_[key] = ValueText(value);
}

void LocalAnalytics::OnFrame() {
    if (settings_.collectorUrl.empty() || shared_->sending || shared_->store->unsentCount() == 0) return;
    if (shared_->Due()) SendSoon();
}

void LocalAnalytics::SendSoon() {
    // The exchange lets just one caller through while a send runs. The URL is tested first because
    // a flag claimed without a worker would never be cleared.
    if (settings_.collectorUrl.empty() || shared_->sending.exchange(true)) return;
    shared_->Delay(settings_.sendSeconds);
    // Holds shared_ by value instead of this, so the store and settings survive the service until
    // the transfer ends.
    WorkerPool::Run([shared = shared_] {
        shared->Send();
        shared->sending = false;
    });
}

bool LocalAnalytics::SendNow() {
    return shared_->Send();
}

std::size_t LocalAnalytics::unsentCount() const {
    return shared_->store->unsentCount();
}

void LocalAnalytics::Append(Json event) {
    if (!initialized_) {
        Debug::LogWarning("Analytics: event before initialisation dropped: " + event.dump());
        return;
    }
    // Set after the caller's fields, so a session or client_ts among them is overwritten.
    event["session"] = sessionId_;
    event["client_ts"] = static_cast<std::int64_t>(WallSeconds());
    shared_->store->Append(std::move(event));
    if (static_cast<int>(shared_->store->unsentCount()) >= settings_.batchSize) SendSoon();
}

void LocalAnalytics::Record(const std::string& category, Json fields) {
    Json event = Json::object();
    event["category"] = category;
    for (auto& [key, value] : fields.items())
        event[key] = value;
    Append(std::move(event));
}

void LocalAnalytics::StartSession() {
    ++sessionNum_;
    sessionStart_ = Time::realtimeAsDouble();
    Record("user", {{"session_num", sessionNum_}});
}

void LocalAnalytics::EndSession() {
    // Whole seconds since StartSession, with the fraction cut off: 90.7 is recorded as 90.
    Record("session_end", {{"length", static_cast<std::int64_t>(Time::realtimeAsDouble() - sessionStart_)}});
}

void LocalAnalytics::NewDesignEvent(const std::string& eventId, std::optional<float> value) {
    Json fields = {{"event_id", eventId}};
    if (value) fields["value"] = *value;
    Record("design", std::move(fields));
}

void LocalAnalytics::NewProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                         const std::string& progression02, std::optional<int> score) {
    // The parts are joined by colons: Start, world1 and level3 give Start:world1:level3, and an
    // empty second part leaves Start:world1.
    std::string id = std::string(Name(status)) + ":" + progression01;
    if (!progression02.empty()) id += ":" + progression02;
    Json fields = {{"event_id", id}};
    if (score) fields["score"] = *score;
    Record("progression", std::move(fields));
}

void LocalAnalytics::NewResourceEvent(ResourceFlow flow, const std::string& currency, float amount,
                                      const std::string& itemType, const std::string& itemId) {
    Record("resource",
           {{"event_id", std::string(Name(flow)) + ":" + currency + ":" + itemType + ":" + itemId},
            {"flow", Name(flow)},
            {"currency", currency},
            {"amount", amount},
            {"item_type", itemType},
            {"item_id", itemId}});
}

void LocalAnalytics::NewAdEvent(AdAction action, AdKind kind, const std::string& sdkName,
                                const std::string& placement) {
    Record("ads", {{"action", Name(action)},
                   {"ad_type", Name(kind)},
                   {"ad_sdk_name", sdkName},
                   {"ad_placement", placement}});
}

namespace {

// A paid impression arrives on the ad network's thread and may outlive the service: it holds the
// store, not the service.
template <class Ad>
void SubscribeRevenue(Ad& ad, std::weak_ptr<EventStore> store, std::string session, std::string adUnitId) {
    ad.OnAdPaid.Add([store = std::move(store), session = std::move(session), adUnitId](AdValue value) {
        // The lambda keeps only a weak reference; once the store is gone the impression is
        // dropped. Writing here bypasses LocalAnalytics::Append, so session and time are filled in
        // by hand and no batch check follows; a later frame check or Append starts the send.
        auto events = store.lock();
        if (!events) return;
        events->Append({{"category", "ad_revenue"},
                        {"ad_unit_id", adUnitId},
                        {"value_micros", value.Value},
                        {"currency", value.CurrencyCode},
                        {"session", session},
                        {"client_ts", static_cast<std::int64_t>(WallSeconds())}});
    });
}

}  // namespace

// The session id is copied at this moment, so subscribe after Initialize; before it the id is
// still empty.
void LocalAnalytics::SubscribeAdImpressions(const std::string& adUnitId, FullScreenAd& ad) {
    SubscribeRevenue(ad, shared_->store, sessionId_, adUnitId);
}

void LocalAnalytics::SubscribeAdImpressions(const std::string& adUnitId, BannerAd& ad) {
    SubscribeRevenue(ad, shared_->store, sessionId_, adUnitId);
}

std::string LocalAnalytics::GetRemoteConfigsValueAsString(const std::string& key,
                                                          const std::string& defaultValue) {
    std::lock_guard<std::mutex> lock(remoteMutex_);
    auto it = remote_.find(key);
    return it == remote_.end() ? defaultValue : it->second;
}

int LocalAnalytics::AddRemoteConfigsUpdatedHandler(std::function<void()> handler) {
    return remoteUpdated_.Add(std::move(handler));
}

void LocalAnalytics::RemoveRemoteConfigsUpdatedHandler(int id) {
    remoteUpdated_.Remove(id);
}

}  // namespace th
