/*
 * Converts asset references between JSON and pointers or keys. For the pointer traits a read goes
 * from ReadAssetRef, which checks the JSON's form, to a resolver load and then to
 * SceneAssets::RememberKey; a later write asks SceneAssets::KeyOf for the key that belongs to the
 * pointer. Prefab references take a shorter path: ReadNamedAsset only checks that the asset exists
 * and keeps the key, and WriteAssetKey writes it back without a lookup.
 */
#include "platform/scene/AssetTraits.h"

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Model.h"
#include "platform/render/Sprite.h"
#include "platform/scene/SceneAssets.h"
#include "platform/scene/SceneReadScope.h"

namespace th {

namespace detail {

// Leaves key untouched on null, so callers test isNull before using it. A null pixelSize means the
// kind takes no size, and "size" is then refused as an unknown field.
bool ReadAssetRef(const Json& in, AssetType type, std::string& key, bool& isNull, int* pixelSize,
                  JsonContext& context) {
    isNull = in.is_null();
    if (isNull) return true;
    std::string what(AssetTypeName(type));
    if (!in.is_object()) {
        return context.Fail("expected {\"asset\": \"<key>\"} for a " + what + ", got " + in.type_name());
    }
    auto found = in.find("asset");
    if (found == in.end() || !found->is_string()) {
        return context.Fail("expected {\"asset\": \"<key>\"} for a " + what);
    }
    // Checked strictly, so that a misspelt field fails the load instead of being ignored.
    for (const auto& member : in.items()) {
        if (member.key() == "asset" || (pixelSize && member.key() == "size")) continue;
        JsonContext::Scope scope(context, member.key());
        return context.Fail("unknown field");
    }
    if (pixelSize) {
        if (auto size = in.find("size"); size != in.end()) {
            JsonContext::Scope scope(context, "size");
            std::int64_t pixels = 0;
            if (!detail::ReadSigned(*size, 4, 2048, pixels, context)) return false;
            *pixelSize = static_cast<int>(pixels);
        }
    }
    key = found->get<std::string>();
    if (key.empty()) return context.Fail("empty " + what + " key");
    return true;
}

// Failures in the JSON's form call context.Fail alone; going through here is what marks a failure
// as a missing asset.
bool AssetMissing(JsonContext& context, const std::string& error) {
    SceneReadScope::NoteKind(SceneErrorKind::MissingAsset);
    return context.Fail(error);
}

void WriteAssetRef(Json& out, const void* asset, const std::string& fallbackName) {
    if (!asset) {
        out = nullptr;
        return;
    }
    // Keys are found by the asset's address. An asset without a key is written with a null "asset"
    // and its name, a form ReadAssetRef refuses because "asset" must be a string.
    std::string key = SceneAssets::KeyOf(asset);
    out = Json::object();
    if (key.empty()) {
        out["asset"] = nullptr;
        out["name"] = fallbackName;
    } else {
        out["asset"] = key;
    }
}

void WriteAssetKey(Json& out, const std::string& key) {
    if (key.empty()) {
        out = nullptr;
    } else {
        out = Json::object();
        out["asset"] = key;
    }
}

bool ReadNamedAsset(const Json& in, AssetType type, std::string& key, JsonContext& context) {
    // Read into a local first, so key changes only on null or once the resolver confirms the
    // asset; a failed read leaves the old key.
    std::string read;
    bool isNull = false;
    if (!ReadAssetRef(in, type, read, isNull, nullptr, context)) return false;
    if (isNull) {
        key.clear();
        return true;
    }
    std::string error;
    if (!SceneAssets::resolver().Exists(type, read, error)) return AssetMissing(context, error);
    key = std::move(read);
    return true;
}

}  // namespace detail

namespace {

// The shared shape of the asset pointer traits: read the key, load through the resolver, remember it.
template <class Asset, class Load>
bool ReadAsset(const Json& in, AssetType type, std::shared_ptr<Asset>& value, JsonContext& context, Load load,
               int* pixelSize = nullptr) {
    // The value is replaced only on null or after a successful load, so a failure leaves the old
    // asset in place.
    std::string key;
    bool isNull = false;
    if (!detail::ReadAssetRef(in, type, key, isNull, pixelSize, context)) return false;
    if (isNull) {
        value = nullptr;
        return true;
    }
    std::string error;
    std::shared_ptr<Asset> loaded = load(SceneAssets::resolver(), key, error);
    // A resolver that returns nothing and gives no reason still leads to a usable message, such
    // as: no mesh 'models/bed'.
    if (!loaded)
        return detail::AssetMissing(
            context, error.empty() ? "no " + std::string(AssetTypeName(type)) + " '" + key + "'" : error);
    // Needed for saving: WriteAssetRef can only name the asset if its key is on record.
    SceneAssets::RememberKey(loaded, key);
    value = std::move(loaded);
    return true;
}

}  // namespace

void JsonTraits<std::shared_ptr<Mesh>>::Write(Json& out, const std::shared_ptr<Mesh>& value, JsonContext&) {
    detail::WriteAssetRef(out, value.get(), value ? value->name() : "");
}

bool JsonTraits<std::shared_ptr<Mesh>>::Read(const Json& in, std::shared_ptr<Mesh>& value,
                                             JsonContext& context) {
    return ReadAsset(
        in, AssetType::Mesh, value, context,
        [](AssetResolver& r, const std::string& key, std::string& error) { return r.LoadMesh(key, error); });
}

void JsonTraits<std::shared_ptr<Material>>::Write(Json& out, const std::shared_ptr<Material>& value,
                                                  JsonContext&) {
    detail::WriteAssetRef(out, value.get(), value ? value->name() : "");
}

bool JsonTraits<std::shared_ptr<Material>>::Read(const Json& in, std::shared_ptr<Material>& value,
                                                 JsonContext& context) {
    return ReadAsset(in, AssetType::Material, value, context,
                     [](AssetResolver& r, const std::string& key, std::string& error) {
                         return r.LoadMaterial(key, error);
                     });
}

void JsonTraits<std::shared_ptr<Sprite>>::Write(Json& out, const std::shared_ptr<Sprite>& value,
                                                JsonContext&) {
    detail::WriteAssetRef(out, value.get(), value ? value->name() : "");
    // Procedural sprites are square at the size asked for; image sprites ignore the size.
    if (!value || !out.is_object() || out["asset"].is_null() || !value->texture()) return;
    // The size is left out when a read would supply it anyway or refuse it: 128 is the default
    // Read starts from, and ReadAssetRef takes 4 to 2048. So 96 is written, while 128 and 4096 are
    // not.
    int width = value->texture()->width();
    if (width != kDefaultPixelSize && width >= 4 && width <= 2048) out["size"] = width;
}

bool JsonTraits<std::shared_ptr<Sprite>>::Read(const Json& in, std::shared_ptr<Sprite>& value,
                                               JsonContext& context) {
    // Captured by reference below because ReadAsset fills it from "size" before it calls the load;
    // a copy would stay at the default.
    int pixelSize = kDefaultPixelSize;
    return ReadAsset(
        in, AssetType::Sprite, value, context,
        [&pixelSize](AssetResolver& r, const std::string& key, std::string& error) {
            return r.LoadSprite(key, pixelSize, error);
        },
        &pixelSize);
}

void JsonTraits<std::shared_ptr<const Model>>::Write(Json& out, const std::shared_ptr<const Model>& value,
                                                     JsonContext&) {
    detail::WriteAssetRef(out, value.get(), value ? value->name : "");
}

bool JsonTraits<std::shared_ptr<const Model>>::Read(const Json& in, std::shared_ptr<const Model>& value,
                                                    JsonContext& context) {
    return ReadAsset(
        in, AssetType::Model, value, context,
        [](AssetResolver& r, const std::string& key, std::string& error) { return r.LoadModel(key, error); });
}

void JsonTraits<PrefabRef>::Write(Json& out, const PrefabRef& value, JsonContext&) {
    detail::WriteAssetKey(out, value.key);
}

bool JsonTraits<PrefabRef>::Read(const Json& in, PrefabRef& value, JsonContext& context) {
    return detail::ReadNamedAsset(in, AssetType::Prefab, value.key, context);
}

}  // namespace th
