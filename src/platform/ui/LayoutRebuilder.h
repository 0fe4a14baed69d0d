#pragma once

#include <vector>

namespace th {

class Component;
class RectTransform;

// Runs layout: ForceRebuildLayoutImmediate lays out one subtree now (width pass, then height pass:
// sizes gathered from the leaves up, then rectangles set from the top down; an object's own size
// fitter before its group). RebuildAll lays out every tree that holds an enabled layout group or
// content size fitter, from the outermost group of each; Canvas::ForceUpdateCanvases calls it.
class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform* layoutRoot);
    static void RebuildAll();

    // Layout groups and size fitters register while enabled.
    static void Register(Component* controller);
    static void Unregister(Component* controller);
    static const std::vector<Component*>& controllers();
};

}  // namespace th
