#pragma once

#include <memory>
#include <string>

#include "platform/scene/AssetKey.h"
#include "platform/scene/AssetType.h"
#include "platform/scene/PrefabRef.h"
#include "platform/serial/JsonTraits.h"

namespace th {

class Material;
class Mesh;
class Sprite;
struct Model;

namespace detail {

// Reads null (isNull) or {"asset": "<key>"}; sprites may add "size" (pixels, for procedural sprites;
// `pixelSize` is left alone when absent) and nothing else may add anything.
bool ReadAssetRef(const Json& in, AssetType type, std::string& key, bool& isNull, int* pixelSize,
                  JsonContext& context);
// Notes a missing asset for the scene loader and fails with the resolver's message.
bool AssetMissing(JsonContext& context, const std::string& error);
// {"asset": key}, null for no asset, or {"asset": null, "name": ...} for one that no file named.
void WriteAssetRef(Json& out, const void* asset, const std::string& fallbackName);
void WriteAssetKey(Json& out, const std::string& key);
bool ReadNamedAsset(const Json& in, AssetType type, std::string& key, JsonContext& context);

}  // namespace detail

// Assets by key through SceneAssets::resolver(): {"asset": "models/bed"}, or null for none.
template <>
struct JsonTraits<std::shared_ptr<Mesh>> {
    static void Write(Json& out, const std::shared_ptr<Mesh>& value, JsonContext& context);
    static bool Read(const Json& in, std::shared_ptr<Mesh>& value, JsonContext& context);
};

template <>
struct JsonTraits<std::shared_ptr<Material>> {
    static void Write(Json& out, const std::shared_ptr<Material>& value, JsonContext& context);
    static bool Read(const Json& in, std::shared_ptr<Material>& value, JsonContext& context);
};

// {"asset": "sprites/star", "size": 96}: procedural sprites are drawn at "size" pixels (default 128).
template <>
struct JsonTraits<std::shared_ptr<Sprite>> {
    static constexpr int kDefaultPixelSize = 128;
    static void Write(Json& out, const std::shared_ptr<Sprite>& value, JsonContext& context);
    static bool Read(const Json& in, std::shared_ptr<Sprite>& value, JsonContext& context);
};

template <>
struct JsonTraits<std::shared_ptr<const Model>> {
    static void Write(Json& out, const std::shared_ptr<const Model>& value, JsonContext& context);
    static bool Read(const Json& in, std::shared_ptr<const Model>& value, JsonContext& context);
};

template <>
struct JsonTraits<PrefabRef> {
    static void Write(Json& out, const PrefabRef& value, JsonContext& context);
    static bool Read(const Json& in, PrefabRef& value, JsonContext& context);
};

template <AssetType Kind>
struct JsonTraits<AssetKey<Kind>> {
    static void Write(Json& out, const AssetKey<Kind>& value, JsonContext&) {
        detail::WriteAssetKey(out, value.key);
    }
    static bool Read(const Json& in, AssetKey<Kind>& value, JsonContext& context) {
        return detail::ReadNamedAsset(in, Kind, value.key, context);
    }
};

}  // namespace th
