#pragma once

#include <any>
#include <functional>
#include <string>

namespace th {

// The guide kinds' way to the panel manager: a show nobody waits for, logged when there is no manager.
class PanelCalls {
public:
    static void Show(const std::string& panel, std::any obj, std::function<void()> cb);
};

}  // namespace th
