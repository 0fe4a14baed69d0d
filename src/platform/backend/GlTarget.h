#pragma once

#include <cstdint>
#include <vector>

#include "platform/backend/Gl.h"

namespace th {

// A place to draw: a colour texture that is read back, sampled or shown, drawn through a
// multisampled colour framebuffer resolved into it (more than one sample) or directly (one sample),
// with a depth/stencil buffer of the same samples when asked for.
class GlTarget {
public:
    GlTarget() = default;
    ~GlTarget();
    GlTarget(const GlTarget&) = delete;
    GlTarget& operator=(const GlTarget&) = delete;

    // (Re)allocates when the size, sample count or depth need changed. False when the framebuffer is
    // incomplete.
    bool Ensure(int width, int height, int samples, bool depthStencil = true);
    void BindForDrawing() const;
    // Copies the multisampled image into the resolve texture (nothing to do with one sample).
    void Resolve() const;
    bool Read(int x, int y, int w, int h, std::vector<uint8_t>& rgba) const;

    int width() const { return width_; }
    int height() const { return height_; }
    GLuint resolveFramebuffer() const { return resolveFbo_; }
    GLuint texture() const { return texture_; }
    bool drawn = false;  // something was rendered or copied into it

private:
    void Free();

    int width_ = 0, height_ = 0, samples_ = 0;
    bool depthStencil_ = false;
    GLuint drawFbo_ = 0, colorRb_ = 0, depthRb_ = 0;
    GLuint resolveFbo_ = 0, texture_ = 0;
};

}  // namespace th
