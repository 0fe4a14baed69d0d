/*
 * Walks parsed JSON recursively, creating game objects and components at once and putting their
 * field values off in a queue. Children and nested prefabs share one recursion, running through
 * BuildObject, BuildInstance, BuildPrefabRoot and ApplySettings, and one depth count. Each file
 * opened gets its own Scope of ids. Queue entries point into those scopes and into the JSON, so
 * both must stay alive until ReadPendingFields drains the queue at the end of a build. Most
 * problems are added to errors_ while the walk goes on, so one run can report many of them.
 */
#include "platform/scene/SceneLoader.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Transform.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/scene/AssetTraits.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/scene/SceneReadScope.h"
#include "platform/ui/RectTransform.h"

namespace th {

namespace {

// Deepest nesting of objects and prefab instances (the build recurses as deep as the file does).
constexpr int kMaxDepth = 128;
// Limits how many prefabs can be open inside one another, separately from object depth.
constexpr std::size_t kMaxPrefabNesting = 32;

// The order must match the Setting enum below, since ApplySettings uses a key's position here as
// its slot number.
constexpr std::string_view kSettingKeys[] = {"name",          "active", "layer",      "tag",     "transform",
                                             "rectTransform", "model",  "components", "children"};

// Positions in kSettingKeys.
enum class Setting { Name, Active, Layer, Tag, Transform, RectTransform, Model, Components, Children };

// Gives the position of the key in the table, or -1 when it is not a setting: "layer" gives 2.
int SettingIndex(std::string_view key) {
    for (std::size_t i = 0; i < std::size(kSettingKeys); ++i) {
        if (kSettingKeys[i] == key) return static_cast<int>(i);
    }
    return -1;
}

bool IsSettingKey(std::string_view key) {
    return SettingIndex(key) >= 0;
}

std::string JoinPath(const std::string& parent, std::string_view name) {
    if (parent.empty()) return std::string(name);
    return parent + "/" + std::string(name);
}

// Accepts a malformed node or a non-string name and gives the fallback, because error messages
// need a path for broken nodes too.
std::string NameIn(const Json& node, std::string_view fallback) {
    if (node.is_object()) {
        auto name = node.find("name");
        if (name != node.end() && name->is_string()) return name->get<std::string>();
    }
    return std::string(fallback);
}

// "Light" -> Light, 0; "BoxCollider[1]" -> BoxCollider, 1.
bool SplitIndexedType(std::string_view key, std::string_view& type, int& index) {
    index = 0;
    type = key;
    auto open = key.find('[');
    if (open == std::string_view::npos) return true;
    // Needs a closing bracket at the end and at least one character inside. "Light[]" has open = 5
    // and size 7, so 7 > 6 rejects it; "Light[0]" has size 8, so 7 > 7 is false and one digit is
    // read.
    if (key.back() != ']' || open + 2 > key.size() - 1) return false;
    std::string_view digits = key.substr(open + 1, key.size() - open - 2);
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // The end check refuses trailing characters such as "1x", and the sign check is needed because
    // from_chars accepts a minus for an int.
    if (error != std::errc() || end != digits.data() + digits.size() || index < 0) return false;
    type = key.substr(0, open);
    return true;
}

}  // namespace

// The ids of one file as built once (a scene, or one prefab instance).
struct SceneLoader::Scope : ReferenceLookup {
    // What an id stands for. The object is set for component ids too, so a null component is what
    // marks an id as naming an object.
    struct Entry {
        GameObject* object = nullptr;
        Component* component = nullptr;
        Scope* nested = nullptr;  // the instance's own ids, for an id of a prefab instance
    };

    std::string file;
    // Objects and components share this map, so one id cannot serve both in the same file. Two
    // instances of one prefab have separate maps and do not clash.
    std::unordered_map<std::string, Entry> ids;

    // Resolves an id path one segment at a time. For "lamp/bulb" it finds "lamp" in this scope,
    // moves to that instance's nested scope, then finds "bulb" there and returns its entry. On
    // failure the target is left untouched and the error says which segment was missing.
    bool Find(std::string_view idPath, RefTarget& target, std::string& error) const override {
        const Scope* scope = this;
        std::string_view rest = idPath;
        while (true) {
            auto slash = rest.find('/');
            // Without a slash the position is npos, and substr then takes the whole remainder as
            // the last segment.
            std::string_view id = rest.substr(0, slash);
            auto it = scope->ids.find(std::string(id));
            if (it == scope->ids.end()) {
                error = "no object or component with id '" + std::string(id) + "'";
                if (scope != this) error += " in the prefab instance ('" + std::string(idPath) + "')";
                return false;
            }
            if (slash == std::string_view::npos) {
                target.object = it->second.object;
                target.component = it->second.component;
                return true;
            }
            // Going further needs a nested scope, which plain objects and components do not have.
            if (!it->second.nested) {
                error = "'" + std::string(id) + "' is not a prefab instance, so '" + std::string(idPath) +
                        "' names nothing";
                return false;
            }
            scope = it->second.nested;
            rest = rest.substr(slash + 1);
        }
    }
};

// One component's fields, read in the second pass.
struct SceneLoader::Pending {
    // None of these pointers own anything. The fields point into a JSON document and the scope
    // into scopes_, so an entry is valid just as long as those are.
    Component* component;
    const ComponentType* type;
    const Json* fields;
    Scope* scope;
};

SceneLoader::SceneLoader() = default;
// Defined here, where Scope and Pending are complete types; the header just declares them, and
// destroying the containers needs their full definitions.
SceneLoader::~SceneLoader() = default;

// Each scope has its own heap allocation, so the references handed out here, kept by queue entries
// and by nested ids, stay valid as more scopes are added.
SceneLoader::Scope& SceneLoader::NewScope(std::string file) {
    scopes_.push_back(std::make_unique<Scope>());
    scopes_.back()->file = std::move(file);
    return *scopes_.back();
}

void SceneLoader::Error(SceneErrorKind kind, const Scope& scope, std::string objectPath, std::string field,
                        std::string message) {
    errors_.push_back(
        SceneError{kind, scope.file, std::move(objectPath), std::move(field), std::move(message)});
}

void SceneLoader::Error(SceneErrorKind kind, const Scope& scope, const GameObject* go, std::string field,
                        std::string message) {
    Error(kind, scope, PathOf(go), std::move(field), std::move(message));
}

// Builds the path from the object upwards and stops below topParent_, so errors are relative to
// the place where the build started. A Bulb in a Lamp built under topParent_ gives "Lamp/Bulb",
// whatever lies above.
std::string SceneLoader::PathOf(const GameObject* go) const {
    if (!go) return {};
    std::string path = go->name();
    for (const Transform* t = go->transform()->parent(); t && t != topParent_; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

// Serves errors about a node whose object does not exist yet, where PathOf has nothing to start
// from.
std::string SceneLoader::PathUnder(const Transform* parent, const Json& node,
                                   std::string_view fallback) const {
    std::string base = parent && parent != topParent_ ? PathOf(parent->gameObject()) : std::string();
    return JoinPath(base, NameIn(node, fallback));
}

// Must wrap each creation so the count and the roots stay right. Objects directly under topParent_
// are recorded as roots; deeper ones are reached through them. Handles are kept instead of raw
// pointers so that a root destroyed in the meantime can be recognised later.
GameObject* SceneLoader::Created(GameObject* go, Transform* parent) {
    ++objectCount_;
    if (parent == topParent_) roots_.push_back(go->handle());
    return go;
}

// An unknown key is recorded without stopping the build, but it still makes the result false,
// because success means that no error was recorded at all.
bool SceneLoader::BuildScene(const Json& document, const std::string& file) {
    Scope& scope = NewScope(file);
    topParent_ = nullptr;
    auto objects = document.is_object() ? document.find("objects") : document.end();
    if (!document.is_object() || objects == document.end()) {
        Error(SceneErrorKind::Format, scope, "", "", "a scene file is an object with an \"objects\" list");
        return false;
    }
    for (const auto& member : document.items()) {
        if (member.key() != "objects")
            Error(SceneErrorKind::UnknownField, scope, "", member.key(), "unknown scene key");
    }
    if (!objects->is_array()) {
        Error(SceneErrorKind::WrongType, scope, "", "objects",
              std::string("expected array, got ") + objects->type_name());
        return false;
    }
    for (const Json& node : *objects)
        BuildObject(node, nullptr, scope, 0);
    // Has to follow the whole loop: a field of the first object may refer to an id that the last
    // object registers.
    ReadPendingFields();
    return !failed();
}

GameObject* SceneLoader::BuildPrefab(std::string_view key, Transform* parent) {
    topParent_ = parent;
    SceneError error;
    auto document = PrefabLibrary::Load(key, error);
    if (!document) {
        errors_.push_back(std::move(error));
        return nullptr;
    }
    // The queue keeps pointers into this document's JSON, so the loader holds a share of it.
    documents_.push_back(document);
    Scope* inner = nullptr;
    GameObject* root = BuildPrefabRoot(document->json, document->file, key, parent, inner, 0);
    // Runs even when the root is null, so no queued entry is left behind for a later build.
    ReadPendingFields();
    return root;
}

// Unlike BuildPrefab, this stores nothing in documents_. The queue points into the caller's
// document until ReadPendingFields returns.
GameObject* SceneLoader::BuildPrefabDocument(const Json& document, const std::string& file,
                                             std::string_view key, Transform* parent) {
    topParent_ = parent;
    Scope* inner = nullptr;
    GameObject* root = BuildPrefabRoot(document, file, key, parent, inner, 0);
    ReadPendingFields();
    return root;
}

// Opens a fresh id scope and returns it through `inner`, so that BuildInstance can link the
// instance's id to it and resolve overrides in it.
GameObject* SceneLoader::BuildPrefabRoot(const Json& json, const std::string& file, std::string_view key,
                                         Transform* parent, Scope*& inner, int depth) {
    inner = &NewScope(file);
    auto root = json.is_object() ? json.find("root") : json.end();
    if (!json.is_object() || root == json.end() || !root->is_object()) {
        Error(SceneErrorKind::Format, *inner, "", "", "a prefab file is an object with one \"root\" object");
        return nullptr;
    }
    for (const auto& member : json.items()) {
        if (member.key() != "root")
            Error(SceneErrorKind::UnknownField, *inner, "", member.key(), "unknown prefab key");
    }
    // The prefab is on the stack just while its own contents are built. BuildInstance searches the
    // stack for cycles, so the push must come before BuildObject and the pop after it.
    prefabStack_.push_back(OpenPrefab{std::string(key), file});
    // The extra level counts a prefab whose root is itself an instance, so such chains also run
    // towards kMaxDepth.
    GameObject* go = BuildObject(*root, parent, *inner, depth + 1);
    prefabStack_.pop_back();
    return go;
}

GameObject* SceneLoader::BuildObject(const Json& node, Transform* parent, Scope& scope, int depth) {
    if (!node.is_object()) {
        Error(SceneErrorKind::WrongType, scope, parent ? PathOf(parent->gameObject()) : "", "",
              std::string("expected an object, got ") + node.type_name());
        return nullptr;
    }
    // A lambda, so the path is worked out for nodes with an error and costs nothing for the rest.
    auto path = [&] { return PathUnder(parent, node, "GameObject"); };
    // Depth 128 is still built and 129 is refused. The check comes before any object is created
    // for the node.
    if (depth > kMaxDepth) {
        Error(SceneErrorKind::Format, scope, path(), "", "objects nested too deeply");
        return nullptr;
    }
    // Has to come before the key check below, which would report "prefab" and "overrides" as
    // errors.
    if (node.contains("prefab")) return BuildInstance(node, parent, scope, depth);
    for (const auto& member : node.items()) {
        const std::string& key = member.key();
        if (key == "id" || IsSettingKey(key)) continue;
        Error(SceneErrorKind::UnknownField, scope, path(), key,
              key == "overrides" ? "overrides only go with a prefab" : "unknown object key");
    }
    auto name = node.find("name");
    std::string objectName = "GameObject";
    if (name != node.end()) {
        if (name->is_string()) {
            objectName = name->get<std::string>();
        }  // a wrong type is reported with the other settings
    }
    GameObject* go = Created(GameObject::Create(objectName, parent), parent);
    // Registered before the children are built, so when a child repeats its parent's id, the
    // parent keeps it and the child gets the error.
    RegisterId(scope, node, go, nullptr, nullptr);
    ApplySettings(go, node, scope, depth, true);
    return go;
}

// Expands a prefab in place of the node. The prefab's contents use their own scope, while the
// node's id, settings and overrides belong to the file that places it. A null result means that no
// root was built, and the reason is in errors_.
GameObject* SceneLoader::BuildInstance(const Json& node, Transform* parent, Scope& scope, int depth) {
    const Json& keyValue = *node.find("prefab");
    // Until the prefab is built, an unnamed instance is known by its key.
    auto path = [&] {
        return PathUnder(parent, node,
                         keyValue.is_string() ? "<" + keyValue.get<std::string>() + ">" : "<prefab>");
    };
    if (!keyValue.is_string()) {
        Error(SceneErrorKind::WrongType, scope, path(), "prefab",
              std::string("expected a prefab key, got ") + keyValue.type_name());
        return nullptr;
    }
    for (const auto& member : node.items()) {
        const std::string& key = member.key();
        if (key == "prefab" || key == "id" || key == "overrides" || IsSettingKey(key)) continue;
        Error(SceneErrorKind::UnknownField, scope, path(), key, "unknown prefab instance key");
    }
    const std::string& key = keyValue.get_ref<const std::string&>();
    // The stack holds the prefabs around this one, so 32 may be open at once and a 33rd is
    // refused.
    if (prefabStack_.size() >= kMaxPrefabNesting) {
        Error(SceneErrorKind::Format, scope, path(), "prefab", "prefabs nested too deeply");
        return nullptr;
    }
    SceneError error;
    auto document = PrefabLibrary::Load(key, error);
    if (!document) {
        // An error without a file is about the key, so it is placed at this instance. One that
        // names a file already has its own place and is passed on as it is.
        if (error.file.empty()) {
            Error(error.kind, scope, path(), "prefab", error.message);
        } else {
            errors_.push_back(std::move(error));
        }
        return nullptr;
    }
    // The same prefab further up, by key or by file (two keys can name one file).
    auto open = std::find_if(prefabStack_.begin(), prefabStack_.end(), [&](const OpenPrefab& p) {
        return p.key == key || (!p.file.empty() && p.file == document->file);
    });
    if (open != prefabStack_.end()) {
        // The chain starts at the earlier use: with A and B open, placing A again inside B gives
        // "A -> B -> A".
        std::string cycle;
        for (auto it = open; it != prefabStack_.end(); ++it)
            cycle += it->key + " -> ";
        Error(SceneErrorKind::CyclicPrefab, scope, path(), "prefab", "prefab cycle: " + cycle + key);
        return nullptr;
    }
    documents_.push_back(document);
    Scope* inner = nullptr;
    GameObject* root = BuildPrefabRoot(document->json, document->file, key, parent, inner, depth);
    if (!root) return nullptr;
    // When the prefab's root is itself an instance, both share one object, and the outer key,
    // written last, replaces the inner one.
    info_[root].prefab = key;
    // The id goes into the placing file's scope and carries the inner scope along, which is what
    // lets "id/innerId" paths work in Find.
    RegisterId(scope, node, root, nullptr, inner);
    // The node's own settings come first and the overrides second, so where both set the same
    // value on the root, the override stands.
    ApplySettings(root, node, scope, depth, false);
    auto overrides = node.find("overrides");
    if (overrides != node.end()) ApplyOverrides(root, *overrides, *inner, scope, key, depth);
    return root;
}

// The id is optional, and a bad one is reported without undoing the object. A component passes
// itself here, an object passes null, and `nested` is set for a prefab instance.
void SceneLoader::RegisterId(Scope& scope, const Json& node, GameObject* go, Component* component,
                             Scope* nested) {
    auto id = node.find("id");
    if (id == node.end()) return;
    if (!id->is_string() || id->get_ref<const std::string&>().empty()) {
        Error(SceneErrorKind::WrongType, scope, go, "id", "expected a non-empty string");
        return;
    }
    const std::string& text = id->get_ref<const std::string&>();
    // Find splits paths at '/', so an id containing one could not be looked up.
    if (text.find('/') != std::string::npos) {
        Error(SceneErrorKind::WrongType, scope, go, "id", "an id cannot contain '/': '" + text + "'");
        return;
    }
    // emplace leaves an existing entry alone, so the first user of a duplicate id keeps it.
    if (!scope.ids.emplace(text, Scope::Entry{go, component, nested}).second) {
        Error(SceneErrorKind::DuplicateId, scope, go, "id", "id '" + text + "' is used twice in the file");
        return;
    }
    // A component's id must not replace the id recorded for its object.
    if (!component) info_[go].id = text;
}

// Serves new objects, instance roots and overrides alike. Name, active, layer and tag take effect
// at once, transforms are queued, and a wrong type is reported while the remaining settings still
// apply. Absent keys change nothing, which is what keeps a prefab's values in place.
void SceneLoader::ApplySettings(GameObject* go, const Json& node, Scope& scope, int depth, bool fresh) {
    auto wrongType = [&](const char* field, const char* expected, const Json& value) {
        Error(SceneErrorKind::WrongType, scope, go, field,
              std::string("expected ") + expected + ", got " + value.type_name());
    };
    // One pass over the keys (a file has thousands of objects; looking each setting up is slower).
    const Json* found[std::size(kSettingKeys)] = {};
    for (const auto& member : node.items()) {
        int setting = SettingIndex(member.key());
        if (setting >= 0) found[setting] = &member.value();
    }
    auto at = [&](Setting setting) { return found[static_cast<int>(setting)]; };
    if (const Json* name = at(Setting::Name)) {
        if (name->is_string()) {
            go->SetName(name->get<std::string>());
        } else {
            wrongType("name", "string", *name);
        }
    }
    if (const Json* active = at(Setting::Active)) {
        if (active->is_boolean()) {
            go->SetActive(active->get<bool>());
        } else {
            wrongType("active", "boolean", *active);
        }
    }
    if (const Json* layer = at(Setting::Layer)) {
        if (layer->is_string()) {
            int number = LayerMask::NameToLayer(layer->get_ref<const std::string&>());
            if (number < 0) {
                Error(SceneErrorKind::WrongType, scope, go, "layer",
                      "unknown layer '" + layer->get<std::string>() + "'");
            } else {
                go->SetLayer(number);
            }
        } else if (layer->is_number_integer() && layer->get<std::int64_t>() >= 0 &&
                   layer->get<std::int64_t>() < 32) {
            go->SetLayer(static_cast<int>(layer->get<std::int64_t>()));
        } else {
            wrongType("layer", "a layer name or a number 0..31", *layer);
        }
    }
    if (const Json* tag = at(Setting::Tag)) {
        if (tag->is_string()) {
            go->SetTag(tag->get<std::string>());
        } else {
            wrongType("tag", "string", *tag);
        }
    }
    // A new object takes its rectangle before anything can point at its plain transform; an existing
    // one (a prefab's object) keeps the transform it was built with.
    const Json* rect = at(Setting::RectTransform);
    // Null here means that the object has a plain transform.
    auto* rectTransform = dynamic_cast<RectTransform*>(go->transform());
    if (rect && !rectTransform) {
        if (fresh) {
            rectTransform = RectTransform::Require(go);
        } else {
            Error(SceneErrorKind::WrongType, scope, go, "rectTransform",
                  "'" + go->name() + "' was built with a plain transform");
        }
    }
    // The transform is asked for again instead of being kept from above, because Require may have
    // changed which one the object has.
    if (const Json* transform = at(Setting::Transform)) {
        Queue(go->transform(), ComponentRegistry::TypeOf(go->transform()), *transform, scope);
    }
    // Queued after "transform", so where both set the same value on a rectangle, "rectTransform"
    // is read last and wins.
    if (rect && rectTransform) {
        Queue(rectTransform, ComponentRegistry::Find(typeid(RectTransform)), *rect, scope);
    }
    if (const Json* model = at(Setting::Model)) ApplyModel(go, *model, scope);
    if (const Json* components = at(Setting::Components)) AddComponents(go, *components, scope);
    // Children are built last, under the finished parent. Their ids go into the scope passed in,
    // so children added by an override belong to the overriding file and not to the prefab.
    if (const Json* children = at(Setting::Children)) {
        if (!children->is_array()) {
            wrongType("children", "array", *children);
        } else {
            for (const Json& child : *children)
                BuildObject(child, go->transform(), scope, depth + 1);
        }
    }
}

// The model is read at once, not queued, because it decides which components the object has. An
// override that names MeshRenderer must be able to find the one created here.
void SceneLoader::ApplyModel(GameObject* go, const Json& value, Scope& scope) {
    std::shared_ptr<const Model> model;
    JsonContext context;
    bool ok = false;
    {
        SceneReadScope read(&scope);
        ok = JsonTraits<std::shared_ptr<const Model>>::Read(value, model, context);
        // Taken while the read scope still exists. It gives a more exact error kind when the read
        // recorded one; otherwise WrongType is used.
        auto kind = SceneReadScope::TakeKind();
        if (!ok) {
            std::string message = context.error();
            // Drops the 8 characters of "(root): " from the front, since the error already names
            // the "model" field.
            if (message.rfind("(root): ", 0) == 0) message.erase(0, 8);
            Error(kind.value_or(SceneErrorKind::WrongType), scope, go, "model", message);
            return;
        }
    }
    // A value can be read successfully and still give no model; the object then stays as it was.
    if (!model) return;
    // Existing components are reused, so a model set over a prefab's model replaces its mesh and
    // materials instead of adding a second filter and renderer.
    auto* filter = go->GetComponent<MeshFilter>();
    if (!filter) filter = go->AddComponent<MeshFilter>();
    filter->sharedMesh = model->mesh;
    auto* renderer = go->GetComponent<MeshRenderer>();
    if (!renderer) renderer = go->AddComponent<MeshRenderer>();
    std::vector<std::shared_ptr<Material>> materials;
    for (const std::string& name : model->materialNames)
        materials.push_back(MaterialLibrary::Get(name));
    renderer->SetSharedMaterials(std::move(materials));
    renderer->contactShadow = model->contactShadow;
}

// Each entry is checked on its own, and a bad one is skipped with an error that gives its position
// in the list. Entries add components without looking for existing ones, so listing a type under
// an override's "components" asks for another, while naming the type as a key changes one that is
// there.
void SceneLoader::AddComponents(GameObject* go, const Json& list, Scope& scope) {
    if (!list.is_array()) {
        Error(SceneErrorKind::WrongType, scope, go, "components",
              std::string("expected array, got ") + list.type_name());
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& node = list[i];
        std::string where = "components[" + std::to_string(i) + "]";
        // {"Light": {fields...}} with an optional "id" beside the type.
        const Json* fields = nullptr;
        std::string name;
        bool shaped = node.is_object();
        if (shaped) {
            for (const auto& member : node.items()) {
                if (member.key() == "id") continue;
                // A second key besides "id" finds `fields` already set and spoils the shape:
                // {"id": "a", "Light": {}} passes, {"Light": {}, "Camera": {}} does not.
                shaped = shaped && !fields;
                fields = &member.value();
                name = member.key();
            }
        }
        if (!shaped || !fields) {
            Error(SceneErrorKind::WrongType, scope, go, where,
                  "expected {\"<component type>\": {<fields>}} with an optional \"id\"");
            continue;
        }
        const ComponentType* type = ComponentRegistry::Find(name);
        if (!type) {
            Error(SceneErrorKind::UnknownComponent, scope, go, where,
                  "unknown component type '" + name + "'");
            continue;
        }
        // The transform comes with the object and is handled in ApplySettings, so it cannot be
        // added as a component.
        if (type->isTransform()) {
            Error(SceneErrorKind::UnknownComponent, scope, go, where,
                  "'" + name + "' is set with the object's \"transform\" or \"rectTransform\"");
            continue;
        }
        if (type->isAbstract()) {
            Error(SceneErrorKind::UnknownComponent, scope, go, where,
                  "'" + name + "' is a base type; files add one of the types derived from it");
            continue;
        }
        Component* component = type->AddTo(go);
        if (!component) continue;
        RegisterId(scope, node, go, component, nullptr);
        Queue(component, type, *fields, scope);
    }
}

// Targets are looked up in the prefab's ids (`inner`), but errors and new ids belong to the file
// that wrote the overrides (`outer`). A target such as "lamp/bulb" reaches into an instance nested
// in the prefab. A bad target is skipped and the others still apply.
void SceneLoader::ApplyOverrides(GameObject* root, const Json& overrides, Scope& inner, Scope& outer,
                                 const std::string& key, int depth) {
    if (!overrides.is_object()) {
        Error(SceneErrorKind::WrongType, outer, root, "overrides",
              std::string("expected object, got ") + overrides.type_name());
        return;
    }
    for (const auto& member : overrides.items()) {
        const std::string& target = member.key();
        GameObject* go = root;
        // An empty target means the instance's root, which needs no id of its own.
        if (!target.empty()) {
            RefTarget found;
            std::string error;
            if (!inner.Find(target, found, error)) {
                Error(SceneErrorKind::DanglingReference, outer, root, "overrides." + target,
                      "prefab '" + key + "' has " + error);
                continue;
            }
            if (found.component) {
                Error(SceneErrorKind::DanglingReference, outer, root, "overrides." + target,
                      "'" + target + "' is a component; overrides address objects");
                continue;
            }
            go = found.object;
        }
        if (!member.value().is_object()) {
            Error(SceneErrorKind::WrongType, outer, go, "overrides." + target,
                  std::string("expected object, got ") + member.value().type_name());
            continue;
        }
        ApplyOverride(go, member.value(), outer, depth);
    }
}

// Settings are applied before the component keys are looked at, so a component that this same body
// adds through "model" or "components" can already be found below.
void SceneLoader::ApplyOverride(GameObject* target, const Json& body, Scope& outer, int depth) {
    ApplySettings(target, body, outer, depth, false);
    for (const auto& member : body.items()) {
        const std::string& key = member.key();
        if (IsSettingKey(key)) continue;
        std::string_view typeName;
        int index = 0;
        const ComponentType* type = nullptr;
        // A key with malformed brackets leaves the type null and gets the same error as an unknown
        // name.
        if (SplitIndexedType(key, typeName, index)) type = ComponentRegistry::Find(typeName);
        if (!type) {
            Error(SceneErrorKind::UnknownComponent, outer, target, key,
                  "neither an object setting nor a registered component type");
            continue;
        }
        Component* component = nullptr;
        int seen = 0;
        for (const auto& candidate : target->components()) {
            if (!type->IsInstance(candidate.get())) continue;
            // Counts matching components in the object's order. For "BoxCollider[1]" the first
            // match compares 0 with 1 and is passed over, and the second compares 1 with 1 and is
            // taken.
            if (seen++ == index) {
                component = candidate.get();
                break;
            }
        }
        if (!component) {
            Error(SceneErrorKind::DanglingReference, outer, target, key,
                  "'" + target->name() + "' has no " + key + " to override");
            continue;
        }
        // The prefab's own fields were queued while it was built, so this entry is read after them
        // and its values win.
        Queue(component, type, member.value(), outer);
    }
}

// Keeps the addresses of the fields and the scope, not copies, so callers must pass a node inside
// a living document and never a temporary. A null type is skipped without an error.
void SceneLoader::Queue(Component* component, const ComponentType* type, const Json& fields, Scope& scope) {
    if (!type) return;
    pending_.push_back(Pending{component, type, &fields, &scope});
}

// Queue order is what gives later files the last word, so entries must not be sorted or grouped.
void SceneLoader::ReadPendingFields() {
    for (const Pending& pending : pending_) {
        // Ids are looked up in the file the fields were written in. For an override that is the
        // placing file, even though the component belongs to the prefab.
        SceneReadScope read(pending.scope);
        std::string path;
        auto report = [&](SceneErrorKind kind, std::string field, std::string message) {
            // Worked out at the first error and reused for further errors of the same component.
            if (path.empty()) path = PathOf(pending.component->gameObject());
            Error(kind, *pending.scope, path, std::move(field), std::move(message));
        };
        pending.type->ReadFields(pending.component, *pending.fields, report);
    }
    // Emptied so that another build with this loader does not read these fields a second time.
    pending_.clear();
}

std::vector<GameObject*> SceneLoader::builtRoots() const {
    std::vector<GameObject*> roots;
    for (const auto& handle : roots_) {
        // A handle whose object is gone is skipped, so the list can be shorter than what was
        // built.
        if (handle->object) roots.push_back(static_cast<GameObject*>(handle->object));
    }
    return roots;
}

// Goes through the roots, and their descendants go with them. errors_ is kept, so failed() and
// errors() still answer afterwards.
void SceneLoader::DestroyBuilt() {
    for (const auto& handle : roots_) {
        if (handle->object) Object::DestroyImmediate(handle->object);
    }
    roots_.clear();
    // The keys are raw pointers to the objects just destroyed, and a new object at the same
    // address would otherwise inherit an old entry.
    info_.clear();
}

// Null for an object that has neither an id nor a prefab key, since entries are made just for
// those.
const SceneLoader::ObjectInfo* SceneLoader::InfoOf(const GameObject* go) const {
    auto it = info_.find(go);
    return it == info_.end() ? nullptr : &it->second;
}

}  // namespace th
