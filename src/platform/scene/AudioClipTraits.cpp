/*
 * Reads and writes audio clip references. A read checks the key with the resolver, finds the sound
 * file under the assets root, decodes it or reuses a live clip, and remembers the key so that a
 * write can name the clip again.
 */
#include "platform/scene/AudioClipTraits.h"

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "platform/scene/AssetTraits.h"
#include "platform/scene/FileAssetResolver.h"
#include "platform/scene/SceneAssets.h"
#include "platform/storage/File.h"
#include "platform/storage/Storage.h"

namespace th {

namespace {

constexpr std::string_view kAudioPrefix = "audio/";

std::string AssetsRootOfResolver() {
    // Uses the folder the active resolver reads when it is file based, so the clip comes from
    // where its key was checked.
    if (auto* files = dynamic_cast<FileAssetResolver*>(&SceneAssets::resolver())) return files->root();
    return Storage::assetsRoot();
}

// Decoded clips by file, so sources naming the same sound share its samples; a clip nothing holds any
// more is decoded again.
std::shared_ptr<AudioClip> LoadClip(const std::string& key, std::string& error) {
    static std::mutex mutex;
    static std::map<std::string, std::weak_ptr<AudioClip>, std::less<>> loaded;

    const std::string root = AssetsRootOfResolver();
    const std::string name(key.substr(kAudioPrefix.size()));
    // For "audio/rain" the order is audio/rain.wav, audio/rain.mp3, then the StreamingAssets/Audio
    // copies with .mp3 first. The first file that exists decides: if it fails to decode, the rest
    // are not tried.
    for (const std::string& path : {root + "/audio/" + name + ".wav", root + "/audio/" + name + ".mp3",
                                    root + "/StreamingAssets/Audio/" + name + ".mp3",
                                    root + "/StreamingAssets/Audio/" + name + ".wav"}) {
        if (!File::Exists(path)) continue;
        // Held through the decoding, so two threads asking for one file do not both decode it.
        std::lock_guard lock(mutex);
        if (auto clip = loaded[path].lock()) return clip;
        AudioClipResult result = AudioClip::LoadFile(path);
        if (!result) {
            error = "audio clip '" + key + "': " + result.error;
            return nullptr;
        }
        loaded[path] = result.clip;
        return result.clip;
    }
    error = "audio clip '" + key + "' has no .wav or .mp3 file to play";
    return nullptr;
}

}  // namespace

void JsonTraits<std::shared_ptr<AudioClip>>::Write(Json& out, const std::shared_ptr<AudioClip>& value,
                                                   JsonContext&) {
    detail::WriteAssetRef(out, value.get(), value ? value->name() : "");
}

bool JsonTraits<std::shared_ptr<AudioClip>>::Read(const Json& in, std::shared_ptr<AudioClip>& value,
                                                  JsonContext& context) {
    std::string key;
    // Checks the key's form and that the resolver has the clip.
    if (!detail::ReadNamedAsset(in, AssetType::AudioClip, key, context)) return false;
    // Empty can only mean JSON null here, since ReadAssetRef refuses an empty key.
    if (key.empty()) {
        value = nullptr;
        return true;
    }
    std::string error;
    std::shared_ptr<AudioClip> clip = LoadClip(key, error);
    if (!clip) return detail::AssetMissing(context, error);
    SceneAssets::RememberKey(clip, key);
    value = std::move(clip);
    return true;
}

}  // namespace th
