#pragma once

#include <string>

#include "platform/scene/AssetType.h"

namespace th {

// The key of an asset a component only names (the renderer or a later system loads it): fonts for
// texts, audio clips. Files write it as {"asset": "fonts/display"}; loading checks that it exists.
template <AssetType Kind>
struct AssetKey {
    std::string key;

    bool empty() const { return key.empty(); }
    friend bool operator==(const AssetKey&, const AssetKey&) = default;
};

using FontKey = AssetKey<AssetType::Font>;
using AudioClipKey = AssetKey<AssetType::AudioClip>;

}  // namespace th
