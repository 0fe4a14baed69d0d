/*
 * Measures writing records to JSON text and reading them back, for a table of 300 config rows and
 * a save of 300 pieces. Field macros in the structs list the members that make up a record. Two
 * makers fill the samples, and two templates hold the timed loops, so each benchmark only pairs a
 * maker with a direction. The records are built before the loops start, and throughput is given in
 * bytes of JSON.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/serial/JsonUtility.h"

// Sizes of the game's biggest plain-record files: a config table of a few hundred rows and a level save
// with a few hundred furniture pieces (positions and rotations are float-heavy).
namespace {

struct BaseConfig {
    int ID = 0;
    TH_FIELDS(ID)
};

// Names its base in the macro, so a row carries ID along with its own fields. The list is kept by
// hand: a new member has to be added there as well.
struct LevelData : BaseConfig {
    int Level = 0;
    std::string LevelScene;
    int OpenLevel = 0;
    int OpenZone = 0;
    std::string MapNode;
    std::string NodeOffset;
    int levelType = 0;
    int RWDCount = 0;
    int AdvRWDCount = 0;
    std::string GuestName;
    std::string Title;
    std::string CommonText;
    TH_DERIVED_FIELDS(BaseConfig, Level, LevelScene, OpenLevel, OpenZone, MapNode, NodeOffset, levelType,
                      RWDCount, AdvRWDCount, GuestName, Title, CommonText)
};

struct LevelTable {
    std::vector<LevelData> cfgData;
    TH_FIELDS(cfgData)
};

struct Piece {
    int Id = 0;
    bool IsRight = false;
    th::Vector3 Position;
    th::Quaternion Rotation;
    th::Vector3 Scale{1.0f, 1.0f, 1.0f};
    TH_FIELDS(Id, IsRight, Position, Rotation, Scale)
};

struct LevelSave {
    int LevelSteep = 0;
    std::vector<Piece> Pieces;
    std::vector<int> StarCount;
    TH_FIELDS(LevelSteep, Pieces, StarCount)
};

// Row 25 gets ID 26, Level 25, MapNode "Building_2" and RWDCount 45. Members not set here keep
// their defaults.
LevelTable MakeTable() {
    LevelTable table;
    for (int i = 0; i < 300; ++i) {
        LevelData row;
        row.ID = i + 1;
        row.Level = i;
        row.LevelScene = "Level_" + std::to_string(i);
        row.MapNode = "Building_" + std::to_string(i / 10);
        row.NodeOffset = "[12.5,-40]";
        row.RWDCount = 20 + i;
        row.Title = "A tidy room";
        table.cfgData.push_back(row);
    }
    return table;
}

LevelSave MakeSave() {
    LevelSave save;
    for (int i = 0; i < 300; ++i) {
        float f = static_cast<float>(i);
        // The values follow the member order of Piece, so reordering its members breaks this line.
        // Scale is left out and stays at 1, 1, 1. Piece 3 is at (0.3, 1.25, -1) with IsRight
        // false.
        save.Pieces.push_back(
            {i, i % 2 == 0, {f * 0.1f, 1.25f, -f / 3.0f}, {0.0f, 0.38268343f, 0.0f, 0.9238795f}});
    }
    save.StarCount = {1, 5, 9};
    return save;
}

// The string is created and freed inside the loop, so its allocation is part of the cost. The
// record does not change, so the size from the last pass holds for each of them.
template <class T>
void WriteRecord(benchmark::State& state, const T& record) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = th::JsonUtility::ToJson(record);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// The input is the writer's own output, made once before the loop, so a change to the written
// format changes this figure too. T is named in the call because it cannot be deduced from text.
template <class T>
void ReadRecord(benchmark::State& state, const T& record) {
    const std::string text = th::JsonUtility::ToJson(record);
    for (auto _ : state) {
        auto read = th::JsonUtility::FromJson<T>(text);
        if (!read) state.SkipWithError(read.error.c_str());
        benchmark::DoNotOptimize(read.value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_WriteConfigTable(benchmark::State& state) {
    WriteRecord(state, MakeTable());
}
void BM_ReadConfigTable(benchmark::State& state) {
    ReadRecord(state, MakeTable());
}
void BM_WriteLevelSave(benchmark::State& state) {
    WriteRecord(state, MakeSave());
}
void BM_ReadLevelSave(benchmark::State& state) {
    ReadRecord(state, MakeSave());
}

BENCHMARK(BM_WriteConfigTable);
BENCHMARK(BM_ReadConfigTable);
BENCHMARK(BM_WriteLevelSave);
BENCHMARK(BM_ReadLevelSave);

}  // namespace

BENCHMARK_MAIN();
