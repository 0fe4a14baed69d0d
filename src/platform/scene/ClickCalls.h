#pragma once

#include "platform/scene/ComponentMember.h"

namespace th {

// A button's onClick as scene and prefab files write it: a list of calls, each a target and the name
// of a method registered for the target's type (see ComponentDeclaration::Method), with an argument
// when the method takes one:
//
//     "onClick": [{"target": {"ref": "panel"}, "method": "Nothanks"},
//                 {"target": {"ref": "overlay"}, "method": "SetActive", "argument": false}]
//
// An object target offers "SetActive" and the methods of its components (the first component that
// has one by that name); {"ref": ..., "component": ...} picks the component. Each call becomes a
// persistent listener (copied with the button; its target follows the copy inside the copied tree).
// A file that sets onClick again replaces the calls an earlier file wired.
class ClickCalls {
public:
    static ComponentMember Member();
};

}  // namespace th
