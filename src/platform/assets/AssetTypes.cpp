/*
 * Keeps the process-wide table that maps a catalog type name to the functions that load,
 * instantiate or build a scene from such an asset. Entries are shared and const: a change replaces
 * the entry in the table, so whoever already holds one keeps a consistent set of functions. A type
 * has to be registered before an instantiate or scene function can be attached to it.
 */
#include "platform/assets/AssetTypes.h"

#include <map>

#include "platform/assets/SceneAssetTypes.h"
#include "platform/assets/TextAsset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/ModelLibrary.h"

namespace th {

namespace {

// Built on first use, so registration works even during static initialisation; std::less<> allows
// lookups by string_view without making a string.
std::map<std::string, std::shared_ptr<const AssetTypeInfo>, std::less<>>& Types() {
    static std::map<std::string, std::shared_ptr<const AssetTypeInfo>, std::less<>> types;
    return types;
}

}  // namespace

void AssetTypes::Register(AssetTypeInfo info) {
    // Copied first because the right side of the assignment below runs before Types()[name] and
    // moves info away.
    std::string name = info.name;
    Types()[name] = std::make_shared<const AssetTypeInfo>(std::move(info));
}

std::shared_ptr<const AssetTypeInfo> AssetTypes::Find(std::string_view name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : it->second;
}

void AssetTypes::Unregister(std::string_view name) {
    auto it = Types().find(name);
    if (it != Types().end()) Types().erase(it);
}

std::vector<std::string> AssetTypes::names() {
    std::vector<std::string> out;
    for (const auto& [name, info] : Types())
        out.push_back(name);
    return out;
}

bool AssetTypes::Modify(std::string_view name, std::type_index type,
                        const std::function<void(AssetTypeInfo&)>& change) {
    auto it = Types().find(name);
    if (it == Types().end() || it->second->cppType != type) return false;
    // Entries are shared with loads in flight; a change makes a new entry.
    auto copy = std::make_shared<AssetTypeInfo>(*it->second);
    change(*copy);
    it->second = std::move(copy);
    return true;
}

void AssetTypes::RegisterStandardTypes() {
    SceneAssetTypes::Register();
    if (!Find("TextAsset")) {
        Register<TextAsset>("TextAsset", [](AssetLoadContext& ctx) {
            return std::make_shared<TextAsset>(TextAsset{std::string(ctx.text())});
        });
    }
    // A Model type registered earlier keeps both its loader and its instantiate function, since
    // both are set inside this check.
    if (!Find("Model")) {
        Register<Model>("Model", [](AssetLoadContext& ctx) -> std::shared_ptr<Model> {
            std::string error;
            std::optional<Model> model = ModelLibrary::Parse(std::string(ctx.text()), error);
            if (!model) {
                ctx.Fail("model '" + ctx.key() + "' is malformed: " + error);
                return nullptr;
            }
            // "Props/Crate" gives "Crate"; without a slash, npos + 1 wraps to 0 and the whole key
            // is the name.
            if (model->name.empty()) model->name = ctx.key().substr(ctx.key().rfind('/') + 1);
            return std::make_shared<Model>(std::move(*model));
        });
        SetInstantiate<Model>("Model", [](Model& model, Transform* parent, bool) -> GameObject* {
            // The library builds from a shared model; the asset outlives every instance's meshes.
            auto shared = std::shared_ptr<const Model>(std::shared_ptr<const Model>{}, &model);
            return ModelLibrary::Instantiate(shared, parent);
        });
    }
}

}  // namespace th
