#include "platform/audio/Mp3Stream.h"

#include <sys/types.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/audio/Mpg123Handle.h"

namespace th {

// The decoder reads the bytes through these callbacks, as if they were a file it can seek in.
struct Mp3Stream::Impl {
    std::span<const std::uint8_t> bytes;
    size_t at = 0;
    Mpg123Handle::Ptr handle;

    static ssize_t ReadBytes(void* self, void* out, size_t count) {
        auto* s = static_cast<Impl*>(self);
        const size_t n = std::min(count, s->bytes.size() - s->at);
        std::memcpy(out, s->bytes.data() + s->at, n);
        s->at += n;
        return static_cast<ssize_t>(n);
    }

    static off_t SeekBytes(void* self, off_t offset, int whence) {
        auto* s = static_cast<Impl*>(self);
        off_t base = 0;
        if (whence == SEEK_CUR) base = static_cast<off_t>(s->at);
        if (whence == SEEK_END) base = static_cast<off_t>(s->bytes.size());
        const off_t to = base + offset;
        if (to < 0 || to > static_cast<off_t>(s->bytes.size())) return -1;
        s->at = static_cast<size_t>(to);
        return to;
    }
};

bool Mp3Stream::available() {
    return true;
}

Mp3Stream::Mp3Stream(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Mp3Stream::~Mp3Stream() = default;

std::unique_ptr<Mp3Stream> Mp3Stream::Open(std::span<const std::uint8_t> bytes, std::string& error) {
    if (bytes.empty()) {
        error = "MP3 data is empty";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->bytes = bytes;
    impl->handle = Mpg123Handle::Create(true, error);
    mpg123_handle* h = impl->handle.get();
    if (!h) return nullptr;
    if (mpg123_replace_reader_handle(h, &Impl::ReadBytes, &Impl::SeekBytes, nullptr) != MPG123_OK ||
        mpg123_open_handle(h, impl.get()) != MPG123_OK) {
        error = Mpg123Handle::Describe("MP3 decoder", h);
        return nullptr;
    }
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(h, &rate, &channels, &encoding) != MPG123_OK || channels <= 0 || rate <= 0) {
        error = "no MPEG audio frames found";
        return nullptr;
    }
    // The length comes from the file's own info frame when it has one (what a whole decode gives)
    // and the bytes could hold that many frames (no MPEG frame is shorter than 24 bytes); otherwise
    // every frame header is read once to count them. Damage after the info frame shows while
    // playing.
    long accurate = 0;
    double unused = 0.0;
    const bool told = mpg123_getstate(h, MPG123_ACCURATE, &accurate, &unused) == MPG123_OK && accurate != 0 &&
                      mpg123_framelength(h) <= static_cast<off_t>(bytes.size() / 24);
    if (!told && mpg123_scan(h) != MPG123_OK) {
        error = Mpg123Handle::Describe("MP3 decoder", h);
        return nullptr;
    }
    const off_t length = mpg123_length(h);
    if (length <= 0) {
        error = "no MPEG audio frames found";
        return nullptr;
    }
    std::unique_ptr<Mp3Stream> stream(new Mp3Stream(std::move(impl)));
    stream->channels_ = channels;
    stream->frequency_ = static_cast<int>(rate);
    stream->frames_ = length;
    return stream;
}

bool Mp3Stream::Seek(std::int64_t frame) {
    frame = std::clamp<std::int64_t>(frame, 0, frames_);
    if (frame < position_ || damaged_) {
        // Back to the start with a decoder as fresh as a whole decode's.
        mpg123_handle* h = impl_->handle.get();
        mpg123_close(h);
        impl_->at = 0;
        position_ = 0;
        damaged_ = false;
        if (mpg123_open_handle(h, impl_.get()) != MPG123_OK) {
            damaged_ = true;
            error_ = Mpg123Handle::Describe("MP3 seek failed", h);
            return false;
        }
    }
    // Decoded up to the frame and dropped: the library's own seek starts decoding a few frames
    // early, and its filters then round the last bit of some samples differently from a straight
    // decode. Decoding from the start keeps every sample what a whole decode has.
    while (position_ < frame) {
        if (skip_.empty()) skip_.resize(4096 * static_cast<size_t>(channels_));
        const std::int64_t left = frame - position_;
        const size_t values =
            static_cast<size_t>(std::min<std::int64_t>(left, 4096)) * static_cast<size_t>(channels_);
        if (Read(std::span(skip_.data(), values)) == 0) return false;
    }
    return true;
}

int Mp3Stream::Read(std::span<std::int16_t> out) {
    const size_t frameBytes = static_cast<size_t>(channels_) * sizeof(std::int16_t);
    const std::int64_t want =
        std::min<std::int64_t>(static_cast<std::int64_t>(out.size()) / channels_, frames_ - position_);
    if (want <= 0 || damaged_) return 0;
    auto* bytes = reinterpret_cast<unsigned char*>(out.data());
    const size_t size = static_cast<size_t>(want) * frameBytes;
    size_t got = 0;
    int idle = 0;  // reads that gave nothing: a decoder stuck on junk
    while (got < size) {
        size_t done = 0;
        const int rc = mpg123_read(impl_->handle.get(), bytes + got, size - got, &done);
        got += done;
        if (rc == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            mpg123_getformat(impl_->handle.get(), &rate, &channels, &encoding);
            if (channels == channels_ && rate == frequency_) continue;
            error_ = "MP3 stream changes its format part-way";
            damaged_ = true;
            break;
        }
        if (rc == MPG123_OK && (done > 0 || ++idle < 64)) continue;
        // The sound ends before its frames said it would: damaged data.
        error_ = rc == MPG123_DONE || rc == MPG123_OK
                     ? "MP3 stream ends early"
                     : Mpg123Handle::Describe("MP3 decode failed", impl_->handle.get());
        damaged_ = true;
        break;
    }
    const int frames = static_cast<int>(got / frameBytes);
    position_ += frames;
    return frames;
}

}  // namespace th
