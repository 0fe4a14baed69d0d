#pragma once

#include <stdexcept>

namespace th {

// Thrown into a task when a wait it was in is cancelled through its token, and by awaiting or reading
// the result of a cancelled task. A task that ends with it counts as cancelled, not failed.
class OperationCanceled : public std::runtime_error {
public:
    OperationCanceled() : std::runtime_error("The operation was canceled") {}
};

}  // namespace th
