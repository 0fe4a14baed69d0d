/*
 * Implements one registered component type: its own members and methods, the merged member list of
 * its base chain, and the reading and writing of components as JSON. Registration fills the own
 * lists, CollectMembers then flattens the chain into a list and a name index, and ReadFields and
 * WriteFields work from those. Each member is called with the record its owner type sees, so
 * inherited members work on derived components.
 */
#include "platform/scene/ComponentType.h"

#include <algorithm>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/scene/SceneReadScope.h"

namespace th {

namespace {

// "size.x: expected number, got string" -> field "size.x", message "expected number, got string".
void SplitLocated(const std::string& located, std::string_view member, std::string& field,
                  std::string& message) {
    // The search starts past the member name, so a ": " inside the name itself is not taken for
    // the separator. Without a separator the whole text becomes the message and the member the
    // field.
    std::size_t colon = located.find(": ", member.size());
    if (colon == std::string::npos) {
        field = std::string(member);
        message = located;
        return;
    }
    field = located.substr(0, colon);
    message = located.substr(colon + 2);
}

bool EndsWith(std::string_view text, std::string_view tail) {
    // The size test comes first because the subtraction is unsigned and would wrap for a shorter
    // text.
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

ComponentType::ComponentType(std::string name, std::type_index type, Factory factory, Cast cast,
                             ConstCast constCast, InstanceTest isInstance, bool isTransform)
    : name_(std::move(name)),
      type_(type),
      factory_(factory),
      cast_(cast),
      constCast_(constCast),
      isInstance_(isInstance),
      isTransform_(isTransform) {}

Component* ComponentType::AddTo(GameObject* go) const {
    if (isAbstract() || !go) return nullptr;
    return factory_(go);
}

// The list points into each type's own_ and the index keys view the names stored there, so adding
// a member to any type of the chain afterwards requires gathering again.
void ComponentType::CollectMembers() {
    all_.clear();
    index_.clear();
    std::vector<const ComponentType*> chain;
    for (const ComponentType* type = this; type; type = type->base_) {
        if (std::find(chain.begin(), chain.end(), type) != chain.end()) break;  // a base loop, reported
        chain.push_back(type);
    }
    // Walks from the root base down. With a base declaring "enabled" and this type "center" and
    // "size", the positions are 0, 1 and 2.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        for (const ComponentMember& member : (*it)->own_) {
            // Takes the position the next push fills. emplace keeps an existing entry, so on a
            // name clash the base's member is the one found.
            index_.emplace(member.name, all_.size());
            all_.push_back(&member);
        }
    }
}

const ComponentMember* ComponentType::FindMember(std::string_view name) const {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : all_[it->second];
}

const ComponentMethod* ComponentType::FindMethod(std::string_view name) const {
    int depth = 0;  // a base loop is reported elsewhere; do not spin on it here
    // Starts at this type and goes up, so a derived method hides a base method of the same name,
    // the reverse of how members resolve.
    for (const ComponentType* type = this; type && depth < 64; type = type->base_, ++depth) {
        for (const ComponentMethod& method : type->methods_)
            if (method.name == name) return &method;
    }
    return nullptr;
}

void ComponentType::ReadFields(Component* component, const Json& fields, const Report& report) const {
    if (!fields.is_object()) {
        report(SceneErrorKind::WrongType, name_, std::string("expected object, got ") + fields.type_name());
        return;
    }
    // Members are read in declaration order whatever order the file lists them in (a rectangle's
    // anchors before its position); files give few of them, so sort what they give.
    struct Given {
        // Position in all_, which is also the order of reading.
        std::size_t index;
        // Points into `fields`, which must stay unchanged until the reading is done.
        const Json* value;
    };
    std::vector<Given> given;
    given.reserve(fields.size());
    for (const auto& member : fields.items()) {
        auto it = index_.find(member.key());
        if (it == index_.end()) {
            report(SceneErrorKind::UnknownField, name_ + "." + member.key(), "unknown field");
        } else {
            given.push_back({it->second, &member.value()});
        }
    }
    std::sort(given.begin(), given.end(), [](const Given& a, const Given& b) { return a.index < b.index; });
    for (const Given& entry : given) {
        const ComponentMember* member = all_[entry.index];
        // A fresh context for each member keeps one failure's text out of the next member's
        // report.
        JsonContext context;
        context.rejectUnknownFields = true;
        // The result is dropped on purpose: a kind left from before must not be taken for this
        // member's failure.
        SceneReadScope::TakeKind();
        bool ok = false;
        {
            JsonContext::Scope scope(context, member->name);
            // The reader casts the void pointer straight to its owner's class, so the owner must
            // do the conversion; a base part may lie at another address than the derived object.
            ok = member->read(member->owner->RecordOf(component), *entry.value, context);
        }
        if (ok) continue;
        std::string field;
        std::string message;
        SplitLocated(context.error(), member->name, field, message);
        auto kind = SceneReadScope::TakeKind();
        // When the reader left no specific kind, the message decides: a nested unknown key is told
        // by its ending, anything else counts as a wrong type.
        if (!kind) {
            kind = EndsWith(context.error(), ": unknown field") ? SceneErrorKind::UnknownField
                                                                : SceneErrorKind::WrongType;
        }
        report(*kind, name_ + "." + field, message);
    }
}

void ComponentType::WriteFields(const Component* component, Json& out, JsonContext& context) const {
    out = Json::object();
    for (const ComponentMember* member : members()) {
        JsonContext::Scope scope(context, member->name);
        Json& slot = out[member->name];
        member->write(member->owner->RecordOf(component), slot, context);
    }
}

void ComponentType::AddMember(ComponentMember member) {
    // Overrides whatever owner the caller set, as this picks the cast used for the record. It also
    // covers members built elsewhere without an owner.
    member.owner = this;
    own_.push_back(std::move(member));
}

void ComponentType::AddMethod(ComponentMethod method) {
    method.owner = this;
    methods_.push_back(std::move(method));
}

void ComponentType::AddFields(const FieldTable& table) {
    for (const FieldInfo& field : table.fields()) {
        // Copied out so that the lambdas below hold the functions themselves and not a reference
        // to the table's entry.
        auto write = field.write;
        auto read = field.read;
        AddMember(ComponentMember{
            std::string(field.name), this,
            [write](const void* record, Json& out, JsonContext& context) { write(record, out, context); },
            [read](void* record, const Json& in, JsonContext& context) {
                return read(record, in, context);
            }});
    }
}

}  // namespace th
