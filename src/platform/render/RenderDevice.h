#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace th {

class Camera;
class RenderTexture;

// What the render library asks of the backend that owns the GPU (or pretends to). The backend
// installs itself with Graphics::SetDevice.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    virtual std::string name() const = 0;
    // False for a device that draws no objects (the null renderer only clears targets): a picture read
    // off it shows nothing of the scene, so picture-taking code skips instead.
    virtual bool drawsScene() const { return true; }
    // Draws every enabled camera, by depth, into its target (the screen when it has none).
    virtual void RenderFrame() = 0;
    // Draws one camera now into its target.
    virtual void RenderCamera(Camera& camera) = 0;
    // RGBA rows bottom-up of the rectangle (x, y, w, h) of a target (null = the screen). False when
    // the rectangle does not fit or the target has never been drawn.
    virtual bool ReadPixels(const RenderTexture* source, int x, int y, int w, int h,
                            std::vector<uint8_t>& rgba) = 0;
    // Copies a target's image into another, scaled to fit (null source or destination = the screen).
    virtual void Blit(const RenderTexture* source, const RenderTexture* dest) = 0;
    // Lets go of the storage the device keeps for a target (RenderTexture::Release).
    virtual void ReleaseTarget(const RenderTexture& /*target*/) {}
};

}  // namespace th
