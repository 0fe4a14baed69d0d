/*
 * Appends values to a growing buffer, low byte first, in the layout NetDataReader expects. Fields
 * carry no tags, so both sides must agree on their order.
 */
#include "platform/net/NetDataWriter.h"

namespace th {

void NetDataWriter::PutByte(std::uint8_t value) {
    data_.push_back(value);
}

void NetDataWriter::PutBool(bool value) {
    data_.push_back(value ? 1 : 0);
}

void NetDataWriter::PutShort(std::uint16_t value) {
    data_.push_back(static_cast<std::uint8_t>(value & 0xff));
    data_.push_back(static_cast<std::uint8_t>(value >> 8));
}

void NetDataWriter::PutUInt(std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        data_.push_back(static_cast<std::uint8_t>((value >> shift) & 0xff));
}

void NetDataWriter::PutInt(std::int32_t value) {
    PutUInt(static_cast<std::uint32_t>(value));
}

void NetDataWriter::PutString(std::string_view text) {
    std::size_t length = text.size();
    if (length > kMaxStringBytes) {
        // text[length] is the first byte left out. If a three-byte character starts at 65534,
        // index 65535 holds a continuation byte, so the length drops to 65534 and the whole
        // character is left off. The result fits the 16-bit prefix.
        length = kMaxStringBytes;
        // Back up over continuation bytes so no character is cut in half.
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xc0) == 0x80)
            --length;
    }
    PutShort(static_cast<std::uint16_t>(length));
    data_.insert(data_.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
}

void NetDataWriter::PutBytes(std::span<const std::uint8_t> bytes) {
    data_.insert(data_.end(), bytes.begin(), bytes.end());
}

}  // namespace th
