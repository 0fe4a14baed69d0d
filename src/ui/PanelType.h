#pragma once

#include <cstdint>

namespace th {

// A panel's layer: the distance of its canvas from the UI camera. Nearer layers draw over farther ones.
enum class PanelType : int32_t { Front = 1, Popup = 25, NonPopup = 50, Background = 100 };

}  // namespace th
