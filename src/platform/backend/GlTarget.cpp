/*
 * Owns the framebuffers, renderbuffers and texture behind one drawing surface. Ensure allocates
 * them, BindForDrawing directs draws to them, Resolve brings the finished image into the texture,
 * and Read copies pixels from there, so with several samples Read sees drawing only after a
 * Resolve. The two framebuffer ids are equal with one sample, and Free and Resolve both test for
 * that.
 */
#include "platform/backend/GlTarget.h"

#include <algorithm>

namespace th {

GlTarget::~GlTarget() {
    Free();
}

void GlTarget::Free() {
    // With one sample both ids name the same framebuffer, so it is deleted once, below.
    if (drawFbo_ && drawFbo_ != resolveFbo_) glDeleteFramebuffers(1, &drawFbo_);
    if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
    if (colorRb_) glDeleteRenderbuffers(1, &colorRb_);
    if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
    if (texture_) glDeleteTextures(1, &texture_);
    drawFbo_ = resolveFbo_ = colorRb_ = depthRb_ = texture_ = 0;
    width_ = height_ = samples_ = 0;
    depthStencil_ = false;
}

bool GlTarget::Ensure(int width, int height, int samples, bool depthStencil) {
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // The request is clamped to 1 up to the driver's limit before the comparison, so asking for 8
    // where 4 is the maximum matches the stored 4 and does not reallocate on every call.
    samples = std::clamp(samples, 1, std::max(1, maxSamples));
    if (width == width_ && height == height_ && samples == samples_ && depthStencil == depthStencil_ &&
        drawFbo_)
        return true;
    Free();
    width_ = width;
    height_ = height;
    samples_ = samples;
    depthStencil_ = depthStencil;
    drawn = false;

    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &resolveFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    // Start out transparent black rather than undefined.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);

    if (samples > 1) {
        glGenRenderbuffers(1, &colorRb_);
        glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glGenFramebuffers(1, &drawFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
    } else {
        // One sample: drawn straight into the texture, nothing to resolve.
        drawFbo_ = resolveFbo_;
    }
    if (depthStencil) {
        glGenRenderbuffers(1, &depthRb_);
        glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
        // Attachments of one framebuffer must agree in sample count, so depth follows colour.
        if (samples > 1) {
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
        } else {
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        }
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    }
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The texture's framebuffer is checked too, since Resolve and Read rely on it; drawFbo_ is
    // bound again afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    ok = ok && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glClearDepthf(1.0f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    return ok;
}

void GlTarget::BindForDrawing() const {
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
}

void GlTarget::Resolve() const {
    // Both paths leave framebuffer 0 bound, so a caller must bind again before drawing more.
    if (drawFbo_ == resolveFbo_) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    // Resolving needs equal source and destination rectangles; depth and stencil are not copied.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GlTarget::Read(int x, int y, int w, int h, std::vector<uint8_t>& rgba) const {
    // Regions reaching outside the target are refused: at width 100, x = 90 with w = 20 gives 110
    // and returns false.
    if (!resolveFbo_ || x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > width_ || y + h > height_) return false;
    rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

}  // namespace th
