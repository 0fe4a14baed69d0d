// Layout of a 1,000-widget canvas: a scaled overlay canvas holding a column of 100 rows, each row a
// horizontal group of images and labels (10 widgets a row, counting the row's own background).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/log/Debug.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace {

using namespace th;

constexpr int kRows = 100;
constexpr int kPerRow = 9;

struct Scene {
    Canvas* canvas = nullptr;
    RectTransform* column = nullptr;
    // Counts row backgrounds and cells, not the canvas or the column: 100 * (1 + 9) = 1000. The
    // benchmarks report this number as their "widgets" counter.
    int widgets = 0;
};

RectTransform* NewRect(const char* name, Transform* parent) {
    return GameObject::Create(name, parent)->AddComponent<RectTransform>();
}

Scene Build() {
    Debug::SetEchoToStderr(false);
    // Starts from an empty engine, so objects of an earlier benchmark are not laid out too. The
    // pointers in Scene are bare, so they must not be used after the Engine::Reset that ends each
    // benchmark.
    Engine::Reset();
    Scene s;
    GameObject* root = GameObject::Create("Canvas");
    s.canvas = root->AddComponent<Canvas>();
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {540, 960};
    scaler->matchWidthOrHeight = 0.5f;

    s.column = NewRect("Column", root->transform());
    // Anchors from (0, 1) to (1, 1) stretch the column over its parent's width along the top edge,
    // and the pivot at y = 1 makes added height grow downwards. sizeDelta.x is then a difference
    // from the parent's width.
    s.column->SetAnchors({0, 1}, {1, 1});
    s.column->SetPivot({0.5f, 1});
    auto* vertical = s.column->gameObject()->AddComponent<VerticalLayoutGroup>();
    vertical->spacing = 4;
    vertical->padding = {8, 8, 8, 8};
    vertical->childForceExpandHeight = false;
    auto* fitter = s.column->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;

    for (int r = 0; r < kRows; ++r) {
        RectTransform* row = NewRect("Row", s.column);
        row->gameObject()->AddComponent<Image>();
        auto* horizontal = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
        horizontal->spacing = 2;
        horizontal->childForceExpandHeight = false;
        ++s.widgets;
        for (int i = 0; i < kPerRow; ++i) {
            RectTransform* cell = NewRect("Cell", row);
            // Cells 0, 3 and 6 become labels and the other six images, so the canvas has 300 texts
            // and 700 images, row backgrounds included.
            if (i % 3 == 0) {
                auto* label = cell->gameObject()->AddComponent<Text>();
                label->text = "Zone 12";
                label->fontSize = 18;
            } else {
                cell->gameObject()->AddComponent<Image>();
            }
            ++s.widgets;
        }
    }
    // The first full layout happens here, before the timed loops, so they measure work on a canvas
    // that is already built.
    Canvas::ForceUpdateCanvases();
    return s;
}

void BM_RebuildLayout(benchmark::State& state) {
    Scene s = Build();
    bool wide = false;
    for (auto _ : state) {
        // A width change moves and resizes every cell.
        wide = !wide;
        // The width alternates between 40 units narrower than the parent and equal to it, so no
        // pass finds the layout of the one before. The height is passed back unchanged because the
        // fitter sets it.
        s.column->SetSizeDelta({wide ? -40.0f : 0.0f, s.column->sizeDelta().y});
        LayoutRebuilder::ForceRebuildLayoutImmediate(s.column);
        benchmark::DoNotOptimize(s.column->rect());
    }
    state.counters["widgets"] = s.widgets;
    Engine::Reset();
}

void BM_UpdateCanvasesScreenChange(benchmark::State& state) {
    Scene s = Build();
    bool big = false;
    for (auto _ : state) {
        big = !big;
        // Against the 540 x 960 reference, 1080 x 1920 is 2 times in both directions, while 720 x
        // 1600 is 1.33 times in width and 1.67 in height, which matchWidthOrHeight blends. The
        // scale factor therefore changes on each pass.
        Screen::SetResolution(big ? 1080 : 720, big ? 1920 : 1600);
        Canvas::ForceUpdateCanvases();
        benchmark::DoNotOptimize(s.canvas->scaleFactor);
    }
    state.counters["widgets"] = s.widgets;
    Engine::Reset();
}

// The every-frame cost when nothing changed.
void BM_UpdateCanvasesUnchanged(benchmark::State& state) {
    Scene s = Build();
    for (auto _ : state) {
        Canvas::ForceUpdateCanvases();
        benchmark::DoNotOptimize(s.column->rect());
    }
    state.counters["widgets"] = s.widgets;
    Engine::Reset();
}

void BM_RaycastAll(benchmark::State& state) {
    Scene s = Build();
    // Declared outside the loop so its storage can be reused between passes; the "hits" counter is
    // its size after the last one.
    std::vector<RaycastResult> hits;
    for (auto _ : state) {
        EventSystem::RaycastAll({270, 900}, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = static_cast<double>(hits.size());
    state.counters["widgets"] = s.widgets;
    Engine::Reset();
}

}  // namespace

BENCHMARK(BM_RebuildLayout)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateCanvasesScreenChange)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateCanvasesUnchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaycastAll)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
