/*
 * Reads and writes the single-file bundle format and hands out the files of a parsed bundle. Parse
 * walks the input once through Reader, which checks each read against the bytes left, and returns
 * either a complete bundle or nothing with an error text. Pack writes the same fields in the same
 * order, so the two have to change together. Once parsed, a file is borrowed through Find or moved
 * out through Take, which leaves its entry listed but marked as taken.
 */
#include "platform/assets/AssetBundle.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>

#include "platform/storage/AssetPath.h"

namespace th {

namespace {

constexpr char kMagic[8] = {'T', 'H', 'B', 'U', 'N', 'D', 'L', 'E'};

// A cursor over bytes it does not own, so the input must outlive it. A Take that fails leaves the
// offset where it was.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::size_t remaining() const { return bytes_.size() - offset_; }
    bool Take(std::size_t n, std::span<const std::uint8_t>& out) {
        // Compares with what is left instead of adding n to the offset, so a huge length read from
        // the file cannot overflow the sum.
        if (n > remaining()) return false;
        out = bytes_.subspan(offset_, n);
        offset_ += n;
        return true;
    }
    template <class T>
    bool Number(T& value) {
        std::span<const std::uint8_t> raw;
        if (!Take(sizeof(T), raw)) return false;
        value = 0;
        // Puts the value together byte by byte, so the host's own byte order does not matter: 01
        // 02 00 00 gives 1 + 2 * 256 = 513.
        for (std::size_t i = 0; i < sizeof(T); ++i)
            value |= static_cast<T>(static_cast<T>(raw[i]) << (8 * i));
        return true;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
};

template <class T>
void PutNumber(std::vector<std::uint8_t>& out, T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xff));
}

}  // namespace

std::optional<AssetBundle> AssetBundle::Parse(std::span<const std::uint8_t> bytes, std::string& error) {
    Reader in(bytes);
    std::span<const std::uint8_t> magic;
    if (!in.Take(sizeof kMagic, magic) || std::memcmp(magic.data(), kMagic, sizeof kMagic) != 0) {
        error = "not a content bundle";
        return std::nullopt;
    }
    std::uint32_t format = 0;
    std::uint32_t count = 0;
    if (!in.Number(format) || format != kFormat) {
        error = "unsupported bundle format";
        return std::nullopt;
    }
    if (!in.Number(count)) {
        error = "truncated bundle header";
        return std::nullopt;
    }
    AssetBundle bundle;
    std::set<std::string, std::less<>> seen;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t pathLength = 0;
        std::uint64_t dataLength = 0;
        std::span<const std::uint8_t> path;
        std::span<const std::uint8_t> data;
        // The 64-bit length is compared before it is cast, because a narrower size_t could cut it
        // down to a value that seems to fit.
        if (!in.Number(pathLength) || !in.Take(pathLength, path) || !in.Number(dataLength) ||
            dataLength > in.remaining() || !in.Take(static_cast<std::size_t>(dataLength), data)) {
            error = "truncated bundle entry " + std::to_string(i);
            return std::nullopt;
        }
        std::string name(path.begin(), path.end());
        if (!AssetPath::IsSafeRelative(name)) {
            error = "unsafe file path in bundle: \"" + name + "\"";
            return std::nullopt;
        }
        if (!seen.insert(name).second) {
            error = "file listed twice in bundle: " + name;
            return std::nullopt;
        }
        bundle.files_.push_back({std::move(name), std::vector<std::uint8_t>(data.begin(), data.end())});
    }
    if (in.remaining() != 0) {
        error = "unexpected bytes after the last bundle entry";
        return std::nullopt;
    }
    return bundle;
}

std::vector<std::uint8_t> AssetBundle::Pack(const std::vector<File>& files) {
    std::vector<std::uint8_t> out(kMagic, kMagic + sizeof kMagic);
    PutNumber(out, kFormat);
    PutNumber(out, static_cast<std::uint32_t>(files.size()));
    for (const File& f : files) {
        PutNumber(out, static_cast<std::uint32_t>(f.path.size()));
        out.insert(out.end(), f.path.begin(), f.path.end());
        PutNumber(out, static_cast<std::uint64_t>(f.data.size()));
        out.insert(out.end(), f.data.begin(), f.data.end());
    }
    return out;
}

const std::vector<std::uint8_t>* AssetBundle::Find(std::string_view path) const {
    for (const File& f : files_)
        if (f.path == path) return f.taken ? nullptr : &f.data;
    // The pointer handed out above refers into the bundle, so it must not be used after the bundle
    // is gone.
    return nullptr;
}

std::optional<std::vector<std::uint8_t>> AssetBundle::Take(std::string_view path) {
    for (File& f : files_) {
        if (f.path != path) continue;
        if (f.taken) return std::nullopt;
        // The flag, not emptiness, marks a file as gone, since a file of zero bytes is valid and
        // can be taken once as well.
        f.taken = true;
        return std::exchange(f.data, {});
    }
    return std::nullopt;
}

bool AssetBundle::Lists(std::string_view path) const {
    return std::any_of(files_.begin(), files_.end(), [&](const File& f) { return f.path == path; });
}

}  // namespace th
