#pragma once

#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/render/Texture2D.h"

namespace th {

// An off-screen image a camera can draw into (its target texture), readable into a Texture2D.
// The render device keeps the pixels; the object describes the target.
class RenderTexture : public Object {
public:
    RenderTexture(int width, int height, int depthBits = 24);

    int width() const { return width_; }
    int height() const { return height_; }
    int depth() const { return depth_; }
    // Samples per pixel for edge smoothing (1, 2, 4 or 8); the resolved image is what is read.
    int antiAliasing = 4;
    // Resizing drops the old contents.
    void SetSize(int width, int height);
    // Frees what the render device keeps for this target (its image is lost); the next draw or copy
    // into it makes it again. For targets drawn once in a while, such as a photograph's.
    void Release();
    uint64_t version() const { return version_; }

    // The target ReadPixels reads from; null = the screen.
    static RenderTexture* active();
    static void SetActive(RenderTexture* rt);

    // Pooled targets for short-lived copies; released ones are reused when the size matches. They take
    // one sample per pixel (a copy has no edges of its own to smooth).
    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depthBits = 0);
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& rt);

    // Reads the whole target into a new RGBA texture (rows bottom-up).
    std::shared_ptr<Texture2D> ToTexture2D() const;

private:
    int width_;
    int height_;
    int depth_;
    uint64_t version_ = 1;
};

}  // namespace th
