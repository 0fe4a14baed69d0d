/*
 * Loads models from JSON, caches them by key and turns them into game objects. Get checks the
 * cache, reads the file and hands its text to Parse, which reads each part, adds its mirrored
 * copies and builds the merged mesh. Instantiate attaches that mesh and the library materials to a
 * new object. Models are shared and const, and the cache map is touched only under its mutex.
 */
#include "platform/render/ModelLibrary.h"

#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/GameObject.h"
#include "platform/log/Debug.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/AssetPath.h"
#include "platform/storage/Storage.h"

namespace th {

namespace {

using nlohmann::json;

// A missing key counts as success and leaves `out` alone, so the default already in the part
// stands. The error text is set only when the key is there but isn't three numbers.
bool ReadVector(const json& j, const char* key, Vector3& out, std::string& error) {
    if (!j.contains(key)) return true;
    const json& v = j[key];
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
        error = std::string("\"") + key + "\" must be an array of three numbers";
        return false;
    }
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    return true;
}

// Fills the part from its JSON object and stops at the first problem, with `error` describing it.
// The mirror setting is returned apart, because it asks for more parts and is no property of this
// one.
bool ReadPart(const json& j, ModelPart& part, std::string& mirror, std::string& error) {
    if (!j.is_object()) {
        error = "a part must be an object";
        return false;
    }
    part.name = j.value("name", "");
    std::string shape = j.value("shape", "box");
    if (!PrimitiveMesh::ParseShape(shape, part.geometry.shape)) {
        error = "unknown shape \"" + shape + "\"";
        return false;
    }
    if (!ReadVector(j, "size", part.geometry.size, error) ||
        !ReadVector(j, "position", part.position, error) || !ReadVector(j, "rotation", part.rotation, error))
        return false;
    part.geometry.radius = j.value("radius", part.geometry.radius);
    part.geometry.segments = j.value("segments", 0);
    if (j.contains("color")) {
        // A colour that isn't a string becomes nullopt here, so it ends in the same error as bad
        // hex text.
        auto c = j["color"].is_string() ? Color::FromHex(j["color"].get<std::string>()) : std::nullopt;
        if (!c) {
            error = "\"color\" must be \"#RRGGBB\" or \"#RRGGBBAA\"";
            return false;
        }
        part.geometry.color = *c;
    }
    part.material = j.value("material", "matte");
    mirror = j.value("mirror", "");
    if (mirror != "" && mirror != "x" && mirror != "z" && mirror != "xz") {
        error = "\"mirror\" must be \"x\", \"z\" or \"xz\"";
        return false;
    }
    return true;
}

// A copy on the other side of the x = 0 (or z = 0) plane; the rotation mirrors with it.
ModelPart Mirrored(const ModelPart& p, bool acrossX) {
    // Only the pose changes. The geometry is copied as it is, so Model::Build can use one
    // primitive for the original and its copies.
    ModelPart m = p;
    if (acrossX) {
        // Reflecting across x = 0 reverses turns about y and z but keeps those about x: rotation
        // (10, 20, 30) becomes (10, -20, -30).
        m.position.x = -m.position.x;
        m.rotation.y = -m.rotation.y;
        m.rotation.z = -m.rotation.z;
    } else {
        m.position.z = -m.position.z;
        m.rotation.x = -m.rotation.x;
        m.rotation.y = -m.rotation.y;
    }
    return m;
}

struct Cache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const Model>, std::less<>> models;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

}  // namespace

// Accepts the text only as a whole: one rejected part discards the model, and the error names its
// index, counted from 0 in the file and not including mirrored copies. On success the mesh is
// already built.
std::optional<Model> ModelLibrary::Parse(const std::string& text, std::string& error) {
    // The last argument turns exceptions off for syntax errors; broken text comes back as a
    // discarded value, tested next.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    Model model;
    model.name = doc.value("name", "");
    model.contactShadow = doc.value("contactShadow", true);
    if (!doc.contains("parts") || !doc["parts"].is_array() || doc["parts"].empty()) {
        error = "\"parts\" must be a non-empty array";
        return std::nullopt;
    }
    for (size_t i = 0; i < doc["parts"].size(); ++i) {
        ModelPart part;
        std::string mirror, partError;
        if (!ReadPart(doc["parts"][i], part, mirror, partError)) {
            error = "part " + std::to_string(i) + ": " + partError;
            return std::nullopt;
        }
        model.parts.push_back(part);
        bool mx = mirror.find('x') != std::string::npos, mz = mirror.find('z') != std::string::npos;
        if (mx) model.parts.push_back(Mirrored(part, true));
        if (mz) model.parts.push_back(Mirrored(part, false));
        // The fourth copy, on the diagonal, is needed only for "xz": a leg at (0.2, 0, 0.2) also
        // lands at (-0.2, 0, 0.2), (0.2, 0, -0.2) and here at (-0.2, 0, -0.2).
        if (mx && mz) model.parts.push_back(Mirrored(Mirrored(part, true), false));
    }
    model.Build();
    return model;
}

// Failures aren't cached, so a key that gave null is tried again, and logged again if the file
// can't be opened or parsed, on the next call.
std::shared_ptr<const Model> ModelLibrary::Get(std::string_view key) {
    Cache& cache = TheCache();
    {
        // The lock covers just the lookup, so reading and building a model doesn't hold up threads
        // that want others.
        std::lock_guard lock(cache.mutex);
        if (auto it = cache.models.find(key); it != cache.models.end()) return it->second;
    }
    auto path = AssetPath::Resolve(Storage::assetsRoot() + "/models", std::string(key) + ".json", "model");
    if (!path) return nullptr;
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        Debug::LogError("ModelLibrary: no model '" + std::string(key) + "' at " + *path);
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    std::optional<Model> model = Parse(text.str(), error);
    if (!model) {
        Debug::LogError("ModelLibrary: " + *path + ": " + error);
        return nullptr;
    }
    // The game object takes its name from the model, so a file without a name uses its key.
    if (model->name.empty()) model->name = std::string(key);
    auto shared = std::make_shared<const Model>(std::move(*model));
    std::lock_guard lock(cache.mutex);
    // Another thread may have loaded the same key meanwhile. emplace then keeps the earlier entry,
    // and returning the stored one gives both callers the same model.
    return cache.models.emplace(std::string(key), shared).first->second;
}

GameObject* ModelLibrary::Instantiate(std::string_view key, Transform* parent) {
    auto model = Get(key);
    return model ? Instantiate(model, parent) : nullptr;
}

// The model must not be null; the overload taking a key checks this first. The mesh is shared by
// all instances, so editing it through one object changes the others too.
GameObject* ModelLibrary::Instantiate(const std::shared_ptr<const Model>& model, Transform* parent) {
    GameObject* go = GameObject::Create(model->name, parent);
    go->AddComponent<MeshFilter>()->sharedMesh = model->mesh;
    auto* renderer = go->AddComponent<MeshRenderer>();
    std::vector<std::shared_ptr<Material>> materials;
    // Material i must belong to sub-mesh i. Build made the sub-meshes in the order of
    // materialNames, so this loop has to keep that order.
    for (const std::string& name : model->materialNames)
        materials.push_back(MaterialLibrary::Get(name));
    renderer->SetSharedMaterials(std::move(materials));
    renderer->contactShadow = model->contactShadow;
    return go;
}

// Objects already created keep their meshes through their own shared pointers; the next Get reads
// the file again.
void ModelLibrary::ClearCache() {
    std::lock_guard lock(TheCache().mutex);
    TheCache().models.clear();
}

}  // namespace th
