#pragma once

namespace th {

// The encoding of audio bytes handed to the decoders. Unknown looks at the bytes to tell.
enum class AudioType { Unknown = 0, WAV = 1, MPEG = 2 };

}  // namespace th
