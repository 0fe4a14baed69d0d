/*
 * Writes and reads a reflected record as a JSON object by walking its table of type-erased fields.
 * Each value goes through the field's own functions, and the context is told which field is being
 * handled.
 */
#include "platform/serial/FieldTable.h"

#include <string>

namespace th {

const FieldInfo* FieldTable::Find(std::string_view name) const {
    for (const FieldInfo& field : fields_) {
        if (field.name == name) return &field;
    }
    return nullptr;
}

void FieldTable::Write(const void* record, Json& out, JsonContext& context) const {
    out = Json::object();
    auto& members = out.get_ref<Json::object_t&>();
    members.reserve(fields_.size());
    for (const FieldInfo& field : fields_) {
        JsonContext::Scope scope(context, field.name);
        // Names are unique (checked at compile time), so append without the map's duplicate search.
        members.emplace_back(std::string(field.name), Json());
        field.write(record, members.back().second, context);
    }
}

bool FieldTable::Read(void* record, const Json& in, JsonContext& context) const {
    if (!in.is_object()) return context.Fail(std::string("expected object, got ") + in.type_name());
    if (context.TooDeep()) return context.Fail("nested too deeply");
    const auto& members = in.get_ref<const Json::object_t&>();
    // Checked before any field is read, so a rejected key leaves the record untouched.
    if (context.rejectUnknownFields) {
        for (const auto& member : members) {
            if (Find(member.first) != nullptr) continue;
            JsonContext::Scope scope(context, member.first);
            return context.Fail("unknown field");
        }
    }
    // Files we wrote list the fields in declaration order, so look at the next key first.
    auto next = members.begin();
    for (const FieldInfo& field : fields_) {
        auto found = members.end();
        if (next != members.end() && next->first == field.name) {
            found = next;
        } else {
            for (auto it = members.begin(); it != members.end(); ++it) {
                if (it->first == field.name) {
                    found = it;
                    break;
                }
            }
        }
        // An absent field leaves next where it was, so the following field can still match
        // directly.
        if (found == members.end()) continue;
        // Key order affects speed, not which fields are found. For fields a, b, c and keys b, c,
        // a, the scan finds a and leaves next at the end, b is scanned for as well, and c then
        // matches directly.
        next = found + 1;
        JsonContext::Scope scope(context, field.name);
        if (!field.read(record, found->second, context)) return false;
    }
    return true;
}

}  // namespace th
