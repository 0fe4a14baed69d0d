#pragma once

namespace th {

// How an asset operation ended: None while it runs.
enum class AsyncOperationStatus { None = 0, Succeeded = 1, Failed = 2 };

}  // namespace th
