/*
 * Lets the page look into the running game and drive it: the exported C functions at the end
 * forward to WebTestHook, and answers go back as pointers to JSON text. State, PlayRoom and Locate
 * share one answer buffer, while Fetch starts a coroutine that leaves its outcome in a second
 * buffer for Fetched to read. PlayRoom does not return until the autoplayer is done: it steps the
 * engine itself and sends its touches through the canvas as DOM events.
 */
#include "WebTestHook.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "WebApp.h"
#include "autoplay/LevelAutoplayer.h"
#include "autoplay/ScreenPoint.h"
#include "data/DataManager.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "level/play/CurrentLevelManager.h"
#include "level/play/CurrentLevelSaver.h"
#include "platform/backend/web/WebFileSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/http/HttpClient.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"

namespace th::web {

namespace {

// Keeps the last answer's text alive after the method has returned its pointer.
std::string g_answer;

// A touch of the one test finger at screen pixels (lower left origin) sent to the canvas as a DOM
// touch event; the page's own handlers (WebCanvas) turn it into the engine's input.
EM_JS(void, th_page_touch, (int phase, double screenX, double screenY, int screenW, int screenH), {
    const canvas = document.getElementById('canvas');
    const rect = canvas.getBoundingClientRect();
    // The canvas shows the whole 9:16 screen; its pixels map linearly onto the canvas box.
    const x = rect.left + screenX / screenW * rect.width;
    const y = rect.top + (1 - screenY / screenH) * rect.height;
    const touch = new Touch({
        identifier : 1,
        target : canvas,
        clientX : x,
        clientY : y,
        pageX : x + window.scrollX,
        pageY : y + window.scrollY,
        screenX : x,
        screenY : y,
        radiusX : 1,
        radiusY : 1,
        force : 1
    });
    const type = [ 'touchstart', 'touchmove', 'touchend' ][phase];
    const active = phase == 2 ? [] : [touch];
    canvas.dispatchEvent(new TouchEvent(type, {
        bubbles : true,
        cancelable : true,
        touches : active,
        targetTouches : active,
        changedTouches : [touch]
    }));
});

// Separate from g_answer, so asking for the state while a fetch is running does not overwrite its
// outcome.
std::string g_fetched;

// One GET through the browser build's HTTP client; its outcome as JSON in g_fetched when done.
Task<void> FetchInto(HttpRequest request) {
    // The request was taken by value, so the coroutine owns it and may go on after Fetch has
    // returned. g_fetched is set in one assignment at the end, so a reader sees either nothing or
    // the whole outcome.
    HttpResponse response = co_await HttpClient::GetAsync(std::move(request));
    nlohmann::json json;
    json["status"] = response.status;
    json["bytes"] = response.body.size();
    json["error"] = response.error;
    json["resumed"] = response.resumed;
    json["ok"] = response.ok();
    g_fetched = json.dump();
}

// The pointer is good only until the next answer replaces the text, so the caller must copy it
// before calling State, PlayRoom or Locate again.
const char* Answer(const nlohmann::json& json) {
    g_answer = json.dump();
    return g_answer.c_str();
}

}  // namespace

const char* WebTestHook::State() {
    nlohmann::json state;
    state["interactive"] = WebApp::Interactive();
    state["scene"] = SceneManager::GetActiveScene().name();
    state["home"] = LevelManager::Instance().Home;
    const CurrentLevelManager* room = CurrentLevelManager::Instance.get();
    // Empty when no room is open or the room has no saver yet.
    state["room"] = room && room->Saver ? room->Saver->gameObject()->name() : std::string();
    // The room's own camera comes first, then the main camera; with neither the size is reported
    // as 0.
    const Camera* camera = room && room->MainCamera ? room->MainCamera.get() : Camera::main();
    state["cameraSize"] = camera ? camera->orthographicSize : 0.0f;
    state["frame"] = Time::frameCount();
    state["flushes"] = WebFileSystem::flushesDone();
    state["screen"] = {Screen::width(), Screen::height()};
    // The player's fields are absent, not zero, until the data manager exists, so a reader must
    // check for them.
    if (GameManager::Instance && GameManager::Instance->DataManager) {
        const Data& data = GameManager::Instance->DataManager->data;
        state["levelId"] = data.CurrentLevelId;
        state["finished"] = data.FinishLevels;
        state["stars"] = data.StarCount;
        state["jem"] = data.JemCount;
        // Reads entry 1, which needs a list of at least two entries; a shorter list gives 0.
        state["levelStars"] = data.LevelStarCount.size() > 1 ? data.LevelStarCount[1] : 0;
    }
    return Answer(state);
}

const char* WebTestHook::PlayRoom() {
    LevelAutoplayer player([] { WebApp::StepUndrawn(); });
    // The phase's number picks the event name in th_page_touch: 0 touchstart, 1 touchmove, 2
    // touchend, so the enum must keep that order. The y axis is flipped there: on a screen 960
    // high, y 240 lands at 1 - 240/960 = 0.75 of the canvas height from its top.
    player.touchSender = [](LevelAutoplayer::TouchPhase phase, Vector2 at) {
        th_page_touch(static_cast<int>(phase), at.x, at.y, Screen::width(), Screen::height());
    };
    RoomReport report = player.Play();
    // Set before Summary is called below; the level has no JSON field of its own here.
    if (GameManager::Instance && GameManager::Instance->DataManager)
        report.level = GameManager::Instance->DataManager->data.CurrentLevelId;
    nlohmann::json json;
    json["finished"] = report.finished;
    json["stars"] = report.stars;
    json["moves"] = report.moves;
    json["unplaced"] = report.unplaced;
    json["failure"] = report.failure;
    json["summary"] = report.Summary();
    return Answer(json);
}

const char* WebTestHook::Locate(const char* name) {
    nlohmann::json json;
    const GameObject* go = GameObject::Find(name);
    std::optional<Vector2> at = go ? ScreenPoint::Of(go, Camera::main()) : std::nullopt;
    if (at) {
        json["x"] = at->x;
        json["y"] = at->y;
        json["width"] = Screen::width();
        json["height"] = Screen::height();
    }
    return Answer(json);
}

void WebTestHook::Fetch(const char* url, int resumeFrom) {
    // Emptied first, so an earlier outcome is not taken for this one's. Run one fetch at a time,
    // since they share this buffer.
    g_fetched.clear();
    HttpRequest request;
    request.url = url;
    request.resumeFrom = resumeFrom;
    Task<void> fetching = FetchInto(std::move(request));
    // Lets the task run on by itself; nothing here waits for it, and the page asks Fetched until
    // the text is no longer empty.
    fetching.Forget();
}

const char* WebTestHook::Fetched() {
    return g_fetched.c_str();
}

}  // namespace th::web

extern "C" {
// EMSCRIPTEN_KEEPALIVE keeps a function that no C++ code calls in the build, and C linkage gives
// it the plain name the page calls, with an underscore in front.
EMSCRIPTEN_KEEPALIVE const char* th_web_locate(const char* name) {
    return th::web::WebTestHook::Locate(name);
}
EMSCRIPTEN_KEEPALIVE void th_web_fetch(const char* url, int resumeFrom) {
    th::web::WebTestHook::Fetch(url, resumeFrom);
}
EMSCRIPTEN_KEEPALIVE const char* th_web_fetched() {
    return th::web::WebTestHook::Fetched();
}
EMSCRIPTEN_KEEPALIVE const char* th_web_state() {
    return th::web::WebTestHook::State();
}
EMSCRIPTEN_KEEPALIVE const char* th_web_play_room() {
    return th::web::WebTestHook::PlayRoom();
}
}
