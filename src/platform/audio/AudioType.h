#pragma once

namespace th {

// The encoding of audio bytes handed to the decoders. Unknown looks at the bytes to tell.
enum class AudioType { Unknown = 0, WAV = 1, MPEG = 2 };

// How a loaded clip holds its sound. DecompressOnLoad decodes it whole into samples in memory (short
// effects: cheap to play, a few kilobytes each). Streaming keeps the compressed bytes and decodes
// while it plays, a few thousand frames ahead of each voice (long music: a tune decoded whole is
// megabytes). Only MP3 streams, and only where a streaming decoder exists (not in the browser,
// which decodes MP3 whole while the page loads); anything else decodes on load.
enum class AudioClipLoadType { DecompressOnLoad = 0, Streaming = 1 };

}  // namespace th
