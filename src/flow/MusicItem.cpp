/*
 * Fetches and decodes one MP3 chosen by audioType, then plays it on the AudioSource of the same
 * object. Start launches LoadClip as a routine; Play only sets WaitPlay, and Update starts the
 * source once bInit is set too, so the request and the end of loading may come in either order.
 */
#include "flow/MusicItem.h"

#include <functional>
#include <utility>

#include "platform/async/RoutineWait.h"
#include "platform/async/Routines.h"
#include "platform/core/GameObject.h"
#include "platform/http/FileRequest.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"

TH_ENUM(th::MusicItem::EnumAudioType, UI_BUTTON, BGM, FINISH, WRONG_MESSAGE, ADD_STAR);

namespace th {

TH_COMPONENT(MusicItem, audioType, audioURL, bInit, WaitPlay);

std::string_view MusicItem::FileNameOf(EnumAudioType type) {
    switch (type) {
        case EnumAudioType::BGM:
            return "关卡背景音乐";
        case EnumAudioType::FINISH:
            return "关卡结算音效";
        case EnumAudioType::WRONG_MESSAGE:
            return "错误提示音效";
        case EnumAudioType::ADD_STAR:
            return "获得星星";
        default:
            return "UI按钮点击音效";
    }
}

// The limit itself still counts as short: an effect of 32768 bytes is decompressed on load, one of
// 32769 streams. Music streams at any size.
AudioClipLoadType MusicItem::LoadTypeOf(EnumAudioType type, size_t mp3Bytes) {
    return type == EnumAudioType::BGM || mp3Bytes > kStreamFromBytes ? AudioClipLoadType::Streaming
                                                                     : AudioClipLoadType::DecompressOnLoad;
}

void MusicItem::Start() {
    audioURL = FileRequest::UrlFor("Audio/" + std::string(FileNameOf(audioType)) + ".mp3");
    source = GetComponent<AudioSource>();
    StartRoutine(this, LoadClip());
}

Routine MusicItem::LoadClip() {
    Task<HttpResponse> request = FileRequest::GetAsync(audioURL);
    std::function<bool()> loaded = [request] { return request.IsCompleted(); };
    // Gives control back to the frame loop until the request completes, so the download does not
    // stall the game.
    co_await WaitUntil(loaded);
    HttpResponse response = request.Result();
    std::string error = response.Describe();
    if (response.ok()) {
        AudioClipResult decoded =
            AudioClip::Load(std::string(FileNameOf(audioType)), response.body, AudioType::MPEG,
                            LoadTypeOf(audioType, response.body.size()));
        if (decoded) {
            clip = decoded.clip;
            if (source) source->SetClip(clip);
        }
        // The decoder's message replaces the response's, so the log names the step that failed.
        error = decoded.error;
    }
    if (!clip) Debug::LogError("Error loading audio clip: " + error);
    // Set last, after the source has its clip, so Update can't play too early. It is set after a
    // failure as well, so a waiting request gets used up.
    bInit = true;
}

void MusicItem::Play() {
    WaitPlay = true;
}

void MusicItem::Stop() {
    WaitPlay = false;
    if (source) source->Stop();
}

void MusicItem::Update() {
    if (!WaitPlay || !bInit) return;
    // Cleared first so that one Play gives one start; left set, it would restart the sound every
    // frame.
    WaitPlay = false;
    if (source) source->Play();
}

}  // namespace th
