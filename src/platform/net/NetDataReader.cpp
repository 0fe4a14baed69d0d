/*
 * Decodes little-endian values from the reader's own copy of a message. The typed reads pass
 * through Take before touching the bytes, and a failure is sticky, so a caller can make several
 * reads and check the last result.
 */
#include "platform/net/NetDataReader.h"

namespace th {

// Compares against the bytes left instead of adding count to position_, so a huge count can't wrap
// around. It doesn't advance; the caller does that after reading.
bool NetDataReader::Take(std::size_t count) {
    if (failed_ || data_.size() - position_ < count) {
        failed_ = true;
        return false;
    }
    return true;
}

bool NetDataReader::TryGetByte(std::uint8_t& value) {
    if (!Take(1)) return false;
    value = data_[position_++];
    return true;
}

bool NetDataReader::TryGetBool(bool& value) {
    if (!Take(1)) return false;
    std::uint8_t byte = data_[position_];
    if (byte > 1) {
        failed_ = true;
        return false;
    }
    ++position_;
    value = byte == 1;
    return true;
}

bool NetDataReader::TryGetShort(std::uint16_t& value) {
    if (!Take(2)) return false;
    // Low byte first: 34 12 reads as 0x1234.
    value = static_cast<std::uint16_t>(data_[position_] | (data_[position_ + 1] << 8));
    position_ += 2;
    return true;
}

bool NetDataReader::TryGetUInt(std::uint32_t& value) {
    if (!Take(4)) return false;
    value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(data_[position_ + static_cast<std::size_t>(i)]) << (8 * i);
    position_ += 4;
    return true;
}

bool NetDataReader::TryGetInt(std::int32_t& value) {
    std::uint32_t raw = 0;
    if (!TryGetUInt(raw)) return false;
    value = static_cast<std::int32_t>(raw);
    return true;
}

bool NetDataReader::TryGetString(std::string& text) {
    std::size_t start = position_;
    std::uint16_t length = 0;
    if (!TryGetShort(length)) return false;
    if (!Take(length)) {
        // Goes back before the length prefix: for 05 00 41, which announces five bytes but holds
        // one, position_ returns to 0. The reader stays failed.
        position_ = start;
        return false;
    }
    text.assign(reinterpret_cast<const char*>(data_.data() + position_), length);
    position_ += length;
    return true;
}

bool NetDataReader::TryGetBytes(std::size_t count, std::vector<std::uint8_t>& bytes) {
    if (!Take(count)) return false;
    auto first = data_.begin() + static_cast<std::ptrdiff_t>(position_);
    bytes.assign(first, first + static_cast<std::ptrdiff_t>(count));
    position_ += count;
    return true;
}

}  // namespace th
