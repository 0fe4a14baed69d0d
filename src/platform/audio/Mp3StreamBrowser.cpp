// The browser build streams no MP3: the page has decoded every MP3 it ships while it loaded (see
// Mp3DecoderBrowser.cpp), so a clip asked to stream is decoded whole instead (AudioClip::Load asks
// `available()` first). Opening a stream here says why it cannot.
#include "platform/audio/Mp3Stream.h"

namespace th {

struct Mp3Stream::Impl {};

bool Mp3Stream::available() {
    return false;
}

Mp3Stream::Mp3Stream(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Mp3Stream::~Mp3Stream() = default;

std::unique_ptr<Mp3Stream> Mp3Stream::Open(std::span<const std::uint8_t>, std::string& error) {
    error = "MP3 streaming: the browser build decodes MP3 whole";
    return nullptr;
}

bool Mp3Stream::Seek(std::int64_t) {
    return false;
}

int Mp3Stream::Read(std::span<std::int16_t>) {
    return 0;
}

}  // namespace th
