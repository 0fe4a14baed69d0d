#pragma once

namespace th {

// How several keys or labels combine into one set of assets: every asset any of them names
// (Union), only assets all of them name (Intersection), or the assets of the first key that names
// any (UseFirst).
enum class MergeMode { UseFirst = 0, Union = 1, Intersection = 2 };

}  // namespace th
