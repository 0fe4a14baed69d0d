#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace th {

// Builds one message in the link's encoding: integers little-endian, a bool as one byte (0 or 1),
// a text as its UTF-8 byte count (16-bit) followed by the bytes, raw byte runs as they are.
// NetDataReader reads the same encoding back.
class NetDataWriter {
public:
    // Longest text a message carries; longer texts are cut at a character boundary.
    static constexpr std::size_t kMaxStringBytes = 65535;

    void PutByte(std::uint8_t value);
    void PutBool(bool value);
    void PutInt(std::int32_t value);
    void PutUInt(std::uint32_t value);
    void PutShort(std::uint16_t value);
    void PutString(std::string_view text);
    void PutBytes(std::span<const std::uint8_t> bytes);

    void Reset() { data_.clear(); }
    std::span<const std::uint8_t> data() const { return data_; }
    std::size_t size() const { return data_.size(); }

private:
    std::vector<std::uint8_t> data_;
};

}  // namespace th
