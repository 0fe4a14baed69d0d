/*
 * Lays out a RIFF/WAVE file byte by byte from the struct's fields without checking them, so a test
 * can describe a malformed file too. Build fills the format block and the body in buffers of their
 * own first, because a size field comes ahead of the bytes it counts. The Put helpers append to
 * whichever buffer they are given, numbers low byte first.
 */
#include "WavBytes.h"

namespace th::test {

namespace {

void Put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// The tag must have at least four characters, since exactly four are copied.
void PutTag(std::vector<std::uint8_t>& b, const std::string& tag) {
    b.insert(b.end(), tag.begin(), tag.begin() + 4);
}

}  // namespace

std::vector<std::uint8_t> WavBytes::Build() const {
    std::vector<std::uint8_t> fmt;
    Put16(fmt, extensible ? 0xFFFE : format);
    Put16(fmt, channels);
    Put32(fmt, frequency);
    const std::uint32_t block = static_cast<std::uint32_t>(channels) * (bits / 8u);
    Put32(fmt, frequency * block);
    Put16(fmt, block);
    Put16(fmt, bits);
    if (extensible) {
        // 22 counts the bytes after this field: 2 for valid bits, 4 for the channel mask, 16 for
        // the sub-format GUID.
        Put16(fmt, 22);
        Put16(fmt, bits);
        Put32(fmt, 0);
        Put16(fmt, format);  // first two bytes of the sub-format GUID
        const std::uint8_t rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                       0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        fmt.insert(fmt.end(), rest, rest + 14);
    }
    std::vector<std::uint8_t> body;
    PutTag(body, "WAVE");
    PutTag(body, "fmt ");
    Put32(body, static_cast<std::uint32_t>(fmt.size()));
    body.insert(body.end(), fmt.begin(), fmt.end());
    for (const auto& [id, payload] : extraChunks) {
        PutTag(body, id);
        Put32(body, static_cast<std::uint32_t>(payload.size()));
        body.insert(body.end(), payload.begin(), payload.end());
        // Chunks start on even offsets, and the pad is not counted: a 3-byte payload declares 3
        // but takes 4.
        if (payload.size() % 2) body.push_back(0);
    }
    PutTag(body, "data");
    Put32(body, declaredDataSize >= 0 ? static_cast<std::uint32_t>(declaredDataSize)
                                      : static_cast<std::uint32_t>(data.size()));
    body.insert(body.end(), data.begin(), data.end());
    std::vector<std::uint8_t> out;
    PutTag(out, "RIFF");
    Put32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

}  // namespace th::test
