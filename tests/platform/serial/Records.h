#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"
#include "platform/serial/Reflect.h"

// Records shaped like the game's save and table records, shared by the serializer tests.
namespace th::test {

enum class MoneyType { Star = 0, Jem = 1, AD = 7 };
enum class Step : std::int8_t { Idle = -1, Drag = 2 };

// The record base every table record derives from.
struct BaseConfig {
    virtual ~BaseConfig() = default;
    int ID = 0;
    TH_FIELDS(ID)
    bool operator==(const BaseConfig&) const = default;
};

struct Lamp {
    std::string Name;
    Color Tint;
    TH_FIELDS(Name, Tint)
    bool operator==(const Lamp&) const = default;
};

// One field of every supported kind.
struct Everything : BaseConfig {
    bool VIBRATES = false;
    std::int8_t Tiny = 0;
    std::uint8_t Byte = 0;
    std::int16_t Short = 0;
    std::uint16_t Wide = 0;
    int JemCount = 0;
    std::uint32_t Big = 0;
    std::int64_t Huge = 0;
    std::uint64_t UHuge = 0;
    float Speed = 0.0f;
    float Whole = 0.0f;
    float Negative = 0.0f;
    float Small = 0.0f;
    double Ratio = 0.0;
    std::string Title;
    MoneyType Money = MoneyType::Star;
    Step _curStatus = Step::Drag;
    Vector2 Offset;
    Vector3 Position;
    Vector4 Tangent;
    Quaternion Rotation;
    Color Tint;
    std::vector<int> LevelStarCount = std::vector<int>(3);
    std::vector<bool> Flags;
    std::vector<std::string> Tags;
    std::vector<std::vector<int>> Grid;
    Lamp Main;
    std::vector<Lamp> Lamps;
    TH_DERIVED_FIELDS(BaseConfig, VIBRATES, Tiny, Byte, Short, Wide, JemCount, Big, Huge, UHuge, Speed, Whole,
                      Negative, Small, Ratio, Title, Money, _curStatus, Offset, Position, Tangent, Rotation,
                      Tint, LevelStarCount, Flags, Tags, Grid, Main, Lamps)
    bool operator==(const Everything&) const = default;
};

// Every field away from its default, so a read that drops a field shows.
inline Everything MakeEverything() {
    Everything e;
    e.ID = 42;
    e.VIBRATES = true;
    e.Tiny = -128;
    e.Byte = 255;
    e.Short = -32768;
    e.Wide = 65535;
    e.JemCount = -7;
    e.Big = 4294967295u;
    e.Huge = INT64_MIN;
    e.UHuge = UINT64_MAX;
    e.Speed = 0.1f;
    e.Whole = 1.0f;
    e.Negative = -2.5f;
    e.Small = 1e-05f;
    e.Ratio = 0.1;
    e.Title = "Tidy \"Haven\"\n\xc3\xa9";
    e.Money = MoneyType::Jem;
    e._curStatus = Step::Idle;
    e.Offset = {1.5f, -2.0f};
    e.Position = {0.1f, 2.0f, -3.25f};
    e.Tangent = {1.0f, 0.0f, 0.0f, -1.0f};
    e.Rotation = {0.0f, 0.70710677f, 0.0f, 0.70710677f};
    e.Tint = {1.0f, 0.5f, 0.25f, 0.0f};
    e.LevelStarCount = {3, 0, 2};
    e.Flags = {true, false};
    e.Tags = {"a", ""};
    e.Grid = {{1, 2}, {}, {3}};
    e.Main = {"Desk", {0.2f, 0.4f, 0.6f, 1.0f}};
    e.Lamps = {{"A", Color::white()}};
    return e;
}

// A table record and a generic table, as the config tables use them.
struct LevelData : BaseConfig {
    int Level = 0;
    std::string LevelScene;
    std::string NodeOffset;
    int levelType = 0;
    TH_DERIVED_FIELDS(BaseConfig, Level, LevelScene, NodeOffset, levelType)
};

template <class T>
struct ConfigTable {
    std::vector<T> cfgData;
    std::string cfgName;  // not serialized
    TH_FIELDS(cfgData)
};

// Records declared from outside, as for classes we cannot edit.
struct Outside {
    int a = 0;
    float b = 0.0f;
};
TH_REFLECT(Outside, a, b);

struct OutsideLeaf : Outside {
    std::string c;
};
TH_REFLECT_DERIVED(OutsideLeaf, Outside, c);

}  // namespace th::test
