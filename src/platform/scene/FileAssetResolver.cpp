/*
 * Turns asset keys into files under an assets root, or into built-in assets, and loads them. A key
 * first loses its folder prefix and is checked for safety, in RelativePath for scenes and prefabs
 * and in NameIn for the rest; only then is a path built and probed. Failures come back as an empty
 * result with a message in error. Decoded image sprites and paint materials are cached in two maps
 * that share one mutex, which is not recursive, so code holding it must not call LoadSprite or
 * LoadPaint.
 */
#include "platform/scene/FileAssetResolver.h"

#include <algorithm>
#include <utility>

#include "platform/math/Color.h"
#include "platform/render/ImageConversion.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/Model.h"
#include "platform/render/ModelLibrary.h"
#include "platform/render/ProceduralSprites.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/serial/Json.h"
#include "platform/storage/AssetPath.h"
#include "platform/storage/File.h"
#include "platform/storage/Storage.h"

namespace th {

namespace {

std::string Quoted(AssetType type, std::string_view key) {
    return "no " + std::string(AssetTypeName(type)) + " '" + std::string(key) + "'";
}

// Strips the first prefix that matches and no more: "Scene/Home" gives "Home". A key that is only
// a prefix, such as "Scene/", is returned whole, because the result must not be empty.
std::string_view WithoutPrefix(std::string_view key, std::initializer_list<std::string_view> prefixes) {
    for (std::string_view prefix : prefixes) {
        if (key.size() > prefix.size() && key.substr(0, prefix.size()) == prefix) {
            return key.substr(prefix.size());
        }
    }
    return key;
}

}  // namespace

FileAssetResolver::FileAssetResolver(std::string root) : root_(std::move(root)) {}

// Asked again on each call, so with an empty root_ a later change of the storage's assets root is
// followed.
std::string FileAssetResolver::root() const {
    return root_.empty() ? Storage::assetsRoot() : root_;
}

std::optional<std::string> FileAssetResolver::RelativePath(AssetType type, std::string_view key) {
    std::string relative;
    if (type == AssetType::Scene) {
        relative = "scenes/" + std::string(WithoutPrefix(key, {"Scene/", "scenes/"})) + ".json";
    } else if (type == AssetType::Prefab) {
        relative = "prefabs/" + std::string(WithoutPrefix(key, {"prefabs/"})) + ".json";
    } else {
        return std::nullopt;
    }
    // The empty key needs its own test, since it would turn into "scenes/.json", a relative path
    // in its own right. The safety check runs on the finished path, after the prefix is gone.
    if (key.empty() || !AssetPath::IsSafeRelative(relative)) return std::nullopt;
    return relative;
}

std::optional<std::string> FileAssetResolver::NameIn(std::string_view prefix, AssetType type,
                                                     std::string_view key, std::string& error) {
    // The "<=" also refuses a bare prefix: "models/" has nothing after it, so a name that passes
    // is never empty.
    if (key.size() <= prefix.size() || key.substr(0, prefix.size()) != prefix) {
        error = std::string(AssetTypeName(type)) + " keys start with '" + std::string(prefix) + "': '" +
                std::string(key) + "'";
        return std::nullopt;
    }
    std::string name(key.substr(prefix.size()));
    if (!AssetPath::IsSafeRelative(name)) {
        error = "unsafe " + std::string(AssetTypeName(type)) + " key '" + std::string(key) + "'";
        return std::nullopt;
    }
    return name;
}

// The order of the extensions is the order of preference: with {".png", ".jpg"} the PNG wins when
// both exist. The returned path includes the root.
std::optional<std::string> FileAssetResolver::FirstExisting(
    const std::string& base, std::initializer_list<const char*> extensions) const {
    for (const char* extension : extensions) {
        std::string path = root() + "/" + base + extension;
        if (File::Exists(path)) return path;
    }
    return std::nullopt;
}

// Tells two failures apart: a key that gives no usable path is "bad", while a file that cannot be
// read is reported with the path that was tried.
std::optional<AssetText> FileAssetResolver::LoadText(AssetType type, std::string_view key,
                                                     std::string& error) {
    auto relative = RelativePath(type, key);
    if (!relative) {
        error = "bad " + std::string(AssetTypeName(type)) + " key '" + std::string(key) + "'";
        return std::nullopt;
    }
    std::string path = root() + "/" + *relative;
    auto text = File::ReadAllText(path);
    if (!text) {
        error = Quoted(type, key) + " (" + path + ")";
        return std::nullopt;
    }
    return AssetText{std::move(*text), path};
}

std::shared_ptr<const Model> FileAssetResolver::LoadModel(std::string_view key, std::string& error) {
    auto name = NameIn("models/", AssetType::Model, key, error);
    if (!name) return nullptr;
    // Probe first: the library logs a missing model as an engine error, the file names it precisely.
    if (!File::Exists(Storage::assetsRoot() + "/models/" + *name + ".json")) {
        error = Quoted(AssetType::Model, key);
        return nullptr;
    }
    auto model = ModelLibrary::Get(*name);
    // The file was found above, so a null model here means that its content could not be loaded,
    // not that it is missing.
    if (!model) error = "model '" + std::string(key) + "' could not be read";
    return model;
}

// Takes the same keys as LoadModel, so its errors speak of a model. The shared pointer keeps the
// mesh alive after the model handle is dropped.
std::shared_ptr<Mesh> FileAssetResolver::LoadMesh(std::string_view key, std::string& error) {
    auto model = LoadModel(key, error);
    if (!model) return nullptr;
    return model->mesh;
}

std::shared_ptr<Material> FileAssetResolver::LoadMaterial(std::string_view key, std::string& error) {
    auto name = NameIn("materials/", AssetType::Material, key, error);
    if (!name) return nullptr;
    // A paint file comes before the library: materials/wood.json would be used in place of a
    // surface kind named "wood".
    if (auto path = FirstExisting("materials/" + *name, {".json"})) return LoadPaint(*name, *path, error);
    // The library hands out its first kind for names it does not know.
    auto material = MaterialLibrary::Get(*name);
    if (!material || material->name() != *name) {
        error = Quoted(AssetType::Material, key);
        return nullptr;
    }
    return material;
}

// Only successful paints are cached, by name. A file that failed is read again on the next call,
// while edits to one already loaded are not seen. The lock is held while reading, so two threads
// cannot build the same paint twice.
std::shared_ptr<Material> FileAssetResolver::LoadPaint(const std::string& name, const std::string& path,
                                                       std::string& error) {
    std::lock_guard lock(mutex_);
    if (auto it = paints_.find(name); it != paints_.end()) return it->second;
    auto text = File::ReadAllText(path);
    // Parsing runs with exceptions off, so malformed text gives a discarded value and an
    // unreadable file a null one. Neither is an object, and both end in the format error below.
    const Json doc = text ? Json::parse(*text, nullptr, false) : Json();
    const std::string where = "material '" + name + "' (" + path + "): ";
    if (!doc.is_object() || !doc.contains("base") || !doc["base"].is_string() || !doc.contains("color") ||
        !doc["color"].is_string()) {
        error = where + "expected {\"base\": \"<kind>\", \"color\": \"#RRGGBB\"}";
        return nullptr;
    }
    const std::string baseName = doc["base"].get<std::string>();
    auto base = MaterialLibrary::Get(baseName);
    // As in LoadMaterial, the name is compared because an unknown kind would otherwise come back
    // as the library's first one.
    if (!base || base->name() != baseName) {
        error = where + "no surface kind '" + baseName + "'";
        return nullptr;
    }
    const std::optional<Color> color = Color::FromHex(doc["color"].get<std::string>());
    if (!color) {
        error = where + "\"color\" must be \"#RRGGBB\"";
        return nullptr;
    }
    // A copy, because the library's material is shared: renaming or recolouring it directly would
    // change every user of the base kind.
    auto paint = std::make_shared<Material>(*base);
    paint->SetName(name);
    // The alpha stays the base's: it only shows when the surface turns see-through.
    paint->color = Color(color->r, color->g, color->b, base->color.a);
    paints_.emplace(name, paint);
    return paint;
}

// pixelSize matters only for procedural sprites. Image sprites keep the size of their file and are
// cached by key alone.
std::shared_ptr<Sprite> FileAssetResolver::LoadSprite(std::string_view key, int pixelSize,
                                                      std::string& error) {
    auto name = NameIn("sprites/", AssetType::Sprite, key, error);
    if (!name) return nullptr;
    const auto& procedural = ProceduralSprites::keys();
    // Procedural names win over image files of the same name, and return before the lock is taken
    // or the disk is touched.
    if (std::find(procedural.begin(), procedural.end(), *name) != procedural.end()) {
        return ProceduralSprites::Get(*name, pixelSize);
    }
    std::lock_guard lock(mutex_);
    // The map's std::less<> lets the string_view be looked up without building a string.
    if (auto it = imageSprites_.find(key); it != imageSprites_.end()) return it->second;
    auto path = FirstExisting("sprites/" + *name, {".png", ".jpg"});
    if (!path) {
        error = Quoted(AssetType::Sprite, key);
        return nullptr;
    }
    auto bytes = File::ReadAllBytes(*path);
    // The 1 by 1 size is only a start; LoadImage fills the texture from the file. The sprite's
    // rectangle is therefore taken afterwards, so a 128 by 64 image gives Rect(0, 0, 128, 64).
    auto texture = std::make_shared<Texture2D>(1, 1);
    if (!bytes || !ImageConversion::LoadImage(*texture, *bytes)) {
        error = "sprite '" + std::string(key) + "' is not a PNG or JPEG image";
        return nullptr;
    }
    texture->SetName(*name);
    auto sprite = Sprite::Create(texture, Rect(0.0f, 0.0f, static_cast<float>(texture->width()),
                                               static_cast<float>(texture->height())));
    sprite->SetName(*name);
    imageSprites_.emplace(std::string(key), sprite);
    return sprite;
}

// Cases that break out of the switch end in the common "no ..." message, while those that return
// keep the more precise message of NameIn or the loader. Models, meshes, materials and sprites are
// checked by really loading them, so a successful check can also fill the caches.
bool FileAssetResolver::Exists(AssetType type, std::string_view key, std::string& error) {
    switch (type) {
        case AssetType::Font: {
            auto name = NameIn("fonts/", type, key, error);
            if (!name) return false;
            if (*name == "text" || *name == "display") return true;
            if (FirstExisting("fonts/" + *name, {".ttf", ".otf"})) return true;
            break;
        }
        case AssetType::AudioClip: {
            auto name = NameIn("audio/", type, key, error);
            if (!name) return false;
            // Sounds ship in the streaming-assets folder the game plays them from; "audio/" holds extras.
            if (FirstExisting("audio/" + *name, {".wav", ".mp3"})) return true;
            if (FirstExisting("StreamingAssets/Audio/" + *name, {".mp3", ".wav"})) return true;
            break;
        }
        case AssetType::Scene:
        case AssetType::Prefab: {
            auto relative = RelativePath(type, key);
            // RelativePath gives no reason for refusing a key, so a bad key and a missing file get
            // the same message here.
            if (relative && File::Exists(root() + "/" + *relative)) return true;
            break;
        }
        case AssetType::Model:
            return LoadModel(key, error) != nullptr;
        case AssetType::Mesh:
            return LoadMesh(key, error) != nullptr;
        case AssetType::Material:
            return LoadMaterial(key, error) != nullptr;
        case AssetType::Sprite:
            // The 64 is used only if the key names a procedural sprite.
            return LoadSprite(key, 64, error) != nullptr;
    }
    error = Quoted(type, key);
    return false;
}

}  // namespace th
