#pragma once

namespace th {

class RenderDevice;
class RenderTexture;

// The current render device and the few drawing calls the game makes directly.
class Graphics {
public:
    static RenderDevice* device() { return device_; }
    // The backend installs itself here (and clears it before going away).
    static void SetDevice(RenderDevice* device) { device_ = device; }
    static void Blit(const RenderTexture* source, const RenderTexture* dest);

private:
    static inline RenderDevice* device_ = nullptr;
};

}  // namespace th
