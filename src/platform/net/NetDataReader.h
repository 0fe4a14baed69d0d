#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace th {

// Reads a message written by NetDataWriter. Every read checks what is left: a read past the end
// (or a bool that is neither 0 nor 1) returns false, reads nothing and leaves the reader failed,
// so a truncated or hostile message can never be read beyond its bytes.
class NetDataReader {
public:
    NetDataReader() = default;
    explicit NetDataReader(std::span<const std::uint8_t> bytes) : data_(bytes.begin(), bytes.end()) {}

    bool TryGetByte(std::uint8_t& value);
    bool TryGetBool(bool& value);
    bool TryGetShort(std::uint16_t& value);
    bool TryGetInt(std::int32_t& value);
    bool TryGetUInt(std::uint32_t& value);
    bool TryGetString(std::string& text);
    // Exactly `count` raw bytes.
    bool TryGetBytes(std::size_t count, std::vector<std::uint8_t>& bytes);

    std::size_t AvailableBytes() const { return failed_ ? 0 : data_.size() - position_; }
    bool EndOfData() const { return AvailableBytes() == 0; }
    bool failed() const { return failed_; }
    std::size_t position() const { return position_; }
    std::span<const std::uint8_t> data() const { return data_; }

private:
    bool Take(std::size_t count);

    std::vector<std::uint8_t> data_;
    std::size_t position_ = 0;
    bool failed_ = false;
};

}  // namespace th
