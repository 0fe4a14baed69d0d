// libFuzzer target: arbitrary bytes read as a content catalog (as a download from the content
// server would be) and as a content bundle. Nothing may crash or throw; a catalog that reads must
// write and read again to the same text, and every query on it must stay inside it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/AssetBundle.h"
#include "platform/assets/Catalog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<th::Catalog> catalog = th::Catalog::Parse(text, error);
    if (catalog) {
        std::string written = catalog->ToJson();
        std::optional<th::Catalog> again = th::Catalog::Parse(written, error);
        if (!again || again->ToJson() != written) __builtin_trap();
        for (const th::CatalogAsset& asset : catalog->assets()) {
            if (catalog->Find(asset.key) != &asset) __builtin_trap();
            if (catalog->BundlesFor(asset).empty()) __builtin_trap();
            for (const std::string& label : asset.labels)
                if (catalog->WithLabel(label).empty()) __builtin_trap();
        }
    } else if (error.empty()) {
        __builtin_trap();
    }

    std::optional<th::AssetBundle> bundle = th::AssetBundle::Parse(std::span(data, size), error);
    if (bundle && th::AssetBundle::Pack(bundle->files()) != std::vector<std::uint8_t>(data, data + size))
        __builtin_trap();
    return 0;
}
