#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/serial/JsonTraits.h"

namespace th {

// Audio clips by key, {"asset": "audio/<name>"} or null: the file <root>/audio/<name>.wav or .mp3 of
// the assets folder the resolver reads, decoded once and shared by every field that names it.
template <>
struct JsonTraits<std::shared_ptr<AudioClip>> {
    static void Write(Json& out, const std::shared_ptr<AudioClip>& value, JsonContext& context);
    static bool Read(const Json& in, std::shared_ptr<AudioClip>& value, JsonContext& context);
};

}  // namespace th
