/*
 * Loads and saves the list of calls a button makes when clicked. ReadCall turns each JSON entry
 * into a Wired call with its target and method resolved at load time; ReadCalls then installs the
 * whole list on onClick and records it in fileCalls with the listener ids. Those ids let a later
 * read take out the listeners an earlier one added, and WriteCalls saves from fileCalls, not from
 * onClick.
 */
#include "platform/scene/ClickCalls.h"

#include <string>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/RefTraits.h"
#include "platform/ui/Button.h"

namespace th {

namespace {

// One parsed call, held apart from the button until the whole list has been read.
struct Wired {
    Ptr<Object> target;
    std::string method;
    std::function<void()> call;
};

// The method of a component the reference picked, or of the first component of the object with one.
const ComponentMethod* FindOn(const RefTarget& target, Component*& component, const std::string& name) {
    // A reference to a component searches that component alone; it does not fall back to others on
    // the object.
    if (target.component) {
        const ComponentType* type = ComponentRegistry::TypeOf(target.component);
        component = target.component;
        return type ? type->FindMethod(name) : nullptr;
    }
    // Component order decides when several have the method; those without a registered type are
    // passed over.
    for (const auto& owned : target.object->components()) {
        const ComponentType* type = ComponentRegistry::TypeOf(owned.get());
        if (const ComponentMethod* method = type ? type->FindMethod(name) : nullptr) {
            component = owned.get();
            return method;
        }
    }
    return nullptr;
}

bool ReadCall(const Json& in, Wired& out, JsonContext& context) {
    if (!in.is_object())
        return context.Fail(std::string("expected {\"target\", \"method\"}, got ") + in.type_name());
    const Json* targetJson = nullptr;
    const Json* methodJson = nullptr;
    // Used when "argument" is absent, so bind gets a JSON null to judge instead of a null pointer.
    static const Json kNone;
    const Json* argument = &kNone;
    for (const auto& member : in.items()) {
        if (member.key() == "target") {
            targetJson = &member.value();
        } else if (member.key() == "method") {
            methodJson = &member.value();
        } else if (member.key() == "argument") {
            argument = &member.value();
        } else {
            JsonContext::Scope scope(context, member.key());
            return context.Fail("unknown field");
        }
    }
    if (!targetJson) return context.Fail("a call needs a \"target\"");
    if (!methodJson || !methodJson->is_string()) return context.Fail("a call needs a \"method\" name");
    RefTarget target;
    {
        JsonContext::Scope scope(context, "target");
        if (!detail::ReadReference(*targetJson, target, context)) return false;
        if (!target.object) return context.Fail("a call needs a target");
    }
    out.method = methodJson->get<std::string>();
    JsonContext::Scope scope(context, "method");
    // SetActive belongs to the object itself, so it is handled before the component search and
    // only when the reference names no component.
    if (!target.component && out.method == "SetActive") {
        if (!argument->is_boolean()) return context.Fail("SetActive takes true or false as \"argument\"");
        Ptr<GameObject> go = target.object;
        bool value = argument->get<bool>();
        out.target = target.object;
        out.call = [go, value] {
            if (go) go->SetActive(value);
        };
        return true;
    }
    Component* component = nullptr;
    const ComponentMethod* method = FindOn(target, component, out.method);
    if (!method) {
        SceneReadScope::NoteKind(SceneErrorKind::DanglingReference);
        return context.Fail("no method '" + out.method + "' on the target");
    }
    ComponentMethod::Call call;
    {
        JsonContext::Scope argumentScope(context, "argument");
        // Binding now makes a wrong argument fail the load rather than a later click.
        if (!method->bind(*argument, context, call)) return false;
    }
    Ptr<Component> receiver = component;
    out.target = component;
    // The target may be gone by the time of a click, so receiver is tested on each one.
    out.call = [receiver, call] {
        if (receiver) call(receiver.get());
    };
    return true;
}

bool ReadCalls(Button& button, const Json& in, JsonContext& context) {
    if (!in.is_array()) return context.Fail(std::string("expected a list of calls, got ") + in.type_name());
    // Everything is parsed before the button is touched: if the second of three calls is bad, the
    // button keeps its old calls.
    std::vector<Wired> calls;
    for (std::size_t i = 0; i < in.size(); ++i) {
        JsonContext::Scope scope(context, i);
        Wired wired;
        if (!ReadCall(in[i], wired, context)) return false;
        calls.push_back(std::move(wired));
    }
    // Only listeners recorded in fileCalls are removed, so others on onClick stay and a second
    // read does not double the calls.
    for (const Button::FileCall& old : button.fileCalls)
        button.onClick.RemoveListener(old.listenerId);
    button.fileCalls.clear();
    for (Wired& wired : calls) {
        int id = button.onClick.AddPersistentListener(std::move(wired.call));
        button.fileCalls.push_back({id, std::move(wired.target), std::move(wired.method)});
    }
    return true;
}

void WriteCalls(const Button& button, Json& out) {
    out = Json::array();
    for (const Button::FileCall& call : button.fileCalls) {
        Json entry = Json::object();
        detail::WriteReference(entry["target"], call.target.get());
        entry["method"] = call.method;
        out.push_back(std::move(entry));
    }
}

}  // namespace

// Both functions cast the record without a check, so this member fits only Button records.
ComponentMember ClickCalls::Member() {
    return ComponentMember{"onClick", nullptr,
                           [](const void* record, Json& out, JsonContext&) {
                               WriteCalls(*static_cast<const Button*>(record), out);
                           },
                           [](void* record, const Json& in, JsonContext& context) {
                               return ReadCalls(*static_cast<Button*>(record), in, context);
                           }};
}

}  // namespace th
