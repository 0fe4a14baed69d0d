// libFuzzer target: arbitrary text read as a record with every kind of field and as a plain JSON value.
// Nothing may crash or throw, and whatever reads back must write and read again to the same text.
//
// Build by hand from the repository root (it is not part of the default build):
//   clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -Isrc fuzz/serial/JsonUtilityFuzz.cpp \
//       src/platform/serial/*.cpp src/platform/log/*.cpp -o fuzz_serial
//   ./fuzz_serial -max_total_time=60

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/serial/JsonUtility.h"

namespace {

enum class Kind : std::int16_t { None = 0, Some = 5 };

struct Part {
    std::string Name;
    th::Vector3 Position;
    th::Quaternion Rotation;
    std::vector<Part> Children;
    TH_FIELDS(Name, Position, Rotation, Children)
};

struct Base {
    int ID = 0;
    TH_FIELDS(ID)
};

struct Record : Base {
    bool Sound = true;
    std::uint8_t Byte = 0;
    std::int64_t Big = 0;
    std::uint64_t Unsigned = 0;
    float Speed = 0.0f;
    double Ratio = 0.0;
    Kind Mood = Kind::None;
    th::Vector2 Offset;
    th::Vector4 Tangent;
    th::Color Tint;
    std::vector<int> LevelStarCount;
    std::vector<std::vector<float>> Grid;
    Part Root;
    TH_DERIVED_FIELDS(Base, Sound, Byte, Big, Unsigned, Speed, Ratio, Mood, Offset, Tangent, Tint,
                      LevelStarCount, Grid, Root)
};

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);

    auto record = th::JsonUtility::FromJson<Record>(text);
    Check(record || !record.error.empty());
    if (record) {
        std::string once = th::JsonUtility::ToJson(*record);
        auto again = th::JsonUtility::FromJson<Record>(once);
        Check(static_cast<bool>(again));
        Check(th::JsonUtility::ToJson(*again) == once);
    }

    auto parsed = th::JsonUtility::Parse(text);
    if (parsed) {
        std::string once = th::JsonUtility::Dump(*parsed);
        auto again = th::JsonUtility::Parse(once);
        Check(static_cast<bool>(again));
        Check(th::JsonUtility::Dump(*again) == once);
    }
    return 0;
}
