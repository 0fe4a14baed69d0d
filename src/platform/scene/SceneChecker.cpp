/*
 * Builds scene and prefab files for inspection, then destroys what was built. Both checking and
 * tree printing go through BuildFile, which reads and parses the text, chooses the scene or prefab
 * path and collects the loader's errors. The callers keep a LifecycleHold around the whole span
 * from build to destruction, and take counts or text from the loader before DestroyBuilt.
 */
#include "platform/scene/SceneChecker.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <system_error>

#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/LifecycleHold.h"
#include "platform/scene/SceneLoader.h"
#include "platform/serial/JsonUtility.h"
#include "platform/serial/JsonWriter.h"
#include "platform/storage/File.h"

namespace th {

namespace {

namespace fs = std::filesystem;

// Builds the file with `loader` (the caller destroys what was built). False when the file could not be
// read as a scene or prefab at all.
bool BuildFile(const std::string& path, const std::string& assetsRoot, SceneLoader& loader, bool& isScene,
               std::vector<SceneError>& errors) {
    auto text = File::ReadAllText(path);
    if (!text) {
        errors.push_back(SceneError{SceneErrorKind::MissingAsset, path, "", "", "file not found"});
        return false;
    }
    auto parsed = JsonUtility::Parse(*text);
    if (!parsed) {
        errors.push_back(SceneError{SceneErrorKind::Parse, path, "", "", parsed.error});
        return false;
    }
    // Anything without a top-level "objects" key goes down the prefab path, including JSON that is
    // not an object, and the prefab builder has to judge it.
    isScene = parsed->is_object() && parsed->contains("objects");
    if (isScene) {
        loader.BuildScene(*parsed, path);
    } else {
        loader.BuildPrefabDocument(*parsed, path, SceneChecker::PrefabKeyOf(path, assetsRoot), nullptr);
    }
    // Replaces whatever the caller's list held, whereas the early exits above append to it. The
    // result is true even when the loader reported errors, so Tree can still print what was built.
    errors = loader.errors();
    return true;
}

// Writes the object's own line, then its field lines if asked for, then its children one level
// deeper, so the output follows the hierarchy depth first. The loader supplies the prefab key and
// id, which the live object does not carry.
void AppendTree(const GameObject* go, const SceneLoader& loader, bool fields, int depth, std::string& out) {
    std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    out += indent + go->name();
    if (const auto* info = loader.InfoOf(go)) {
        if (!info->prefab.empty()) out += " <" + info->prefab + ">";
        if (!info->id.empty()) out += " #" + info->id;
    }
    if (go->layer() != 0) {
        std::string layer = LayerMask::LayerToName(go->layer());
        // A layer without a name is shown by its number.
        out += " layer=" + (layer.empty() ? std::to_string(go->layer()) : layer);
    }
    if (!go->activeSelf()) out += " inactive";
    std::string components;
    for (const auto& component : go->components()) {
        const Component& c = *component;
        std::string name = ComponentRegistry::NameOf(typeid(c));
        // Left out of the bracketed list only; the fields pass below does not skip it.
        if (name == "Transform") continue;
        if (!components.empty()) components += ", ";
        components += name;
    }
    if (!components.empty()) out += " [" + components + "]";
    out += '\n';
    if (fields) {
        for (const auto& component : go->components()) {
            const ComponentType* type = ComponentRegistry::TypeOf(component.get());
            // A component whose type is not registered has no field writer, so it appears in the
            // brackets but gets no value line.
            if (!type) continue;
            Json values;
            JsonContext context;
            type->WriteFields(component.get(), values, context);
            out += indent + "  . " + type->name() + " " + JsonWriter::Write(values) + '\n';
        }
    }
    for (const Transform* child : go->transform()->children())
        AppendTree(child->gameObject(), loader, fields, depth + 1, out);
}

}  // namespace

std::string SceneChecker::PrefabKeyOf(const std::string& path, const std::string& assetsRoot) {
    std::error_code error;
    // Both paths are made canonical before the comparison, which is purely textual, so "." and
    // ".." parts or symbolic links do not hide that a file lies under the prefabs folder. The weak
    // form also accepts paths that do not exist.
    fs::path prefabs = fs::weakly_canonical(fs::path(assetsRoot) / "prefabs", error);
    fs::path file = fs::weakly_canonical(fs::path(path), error);
    fs::path relative = file.lexically_relative(prefabs);
    // A file outside the prefabs folder falls back to its bare name: "<root>/scenes/Room.json" is
    // "../scenes/Room.json" from there, so its key is "Room". An empty result means no relative
    // path exists, as between two drives.
    if (relative.empty() || *relative.begin() == "..") return file.stem().string();
    relative.replace_extension();
    return relative.generic_string();
}

SceneChecker::FileReport SceneChecker::CheckFile(const std::string& path, const std::string& assetsRoot) {
    FileReport report;
    report.file = path;
    // Declared before the loader, so it is released after the loader is gone and still holds while
    // the built objects are destroyed.
    LifecycleHold hold;
    SceneLoader loader;
    BuildFile(path, assetsRoot, loader, report.isScene, report.errors);
    report.objectCount = loader.objectCount();
    loader.DestroyBuilt();
    return report;
}

std::vector<SceneChecker::FileReport> SceneChecker::CheckAll(const std::string& assetsRoot) {
    std::vector<std::string> files;
    for (const char* folder : {"scenes", "prefabs"}) {
        fs::path dir = fs::path(assetsRoot) / folder;
        std::error_code error;
        // A missing folder is skipped without a report, so an assets root may have only scenes or
        // only prefabs.
        if (!fs::is_directory(dir, error)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir, error)) {
            if (entry.is_regular_file() && entry.path().extension() == ".json")
                files.push_back(entry.path().string());
        }
    }
    // Directory iteration has no fixed order, so sorting is what keeps the reports in the same
    // order from run to run.
    std::sort(files.begin(), files.end());
    std::vector<FileReport> reports;
    reports.reserve(files.size());
    for (const std::string& file : files)
        reports.push_back(CheckFile(file, assetsRoot));
    return reports;
}

std::string SceneChecker::Tree(const std::string& path, const std::string& assetsRoot, bool fields,
                               std::vector<SceneError>& errors) {
    LifecycleHold hold;
    SceneLoader loader;
    bool isScene = false;
    std::string out;
    // If the file cannot be read or parsed, the tree stays empty and the errors tell why.
    if (BuildFile(path, assetsRoot, loader, isScene, errors)) {
        for (const GameObject* root : loader.builtRoots())
            AppendTree(root, loader, fields, 0, out);
    }
    // Must follow the printing, because the roots walked above are the objects it destroys.
    loader.DestroyBuilt();
    return out;
}

}  // namespace th
