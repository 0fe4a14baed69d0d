#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace th {

// The 32 object layers by name. The game's layers ("Room", "Funiture", "FunitureUI") sit beside the
// engine's built-in ones.
class LayerMask {
public:
    static constexpr int Default = 0;
    static int NameToLayer(std::string_view name);  // -1 when unknown
    static std::string LayerToName(int layer);      // "" when unnamed
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    static void SetLayerName(int layer, std::string name);
    static constexpr uint32_t Everything = 0xFFFFFFFFu;
};

}  // namespace th
