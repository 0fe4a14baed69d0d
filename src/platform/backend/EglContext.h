#pragma once

#include <memory>
#include <string>

namespace th {

// An off-screen OpenGL ES 3.0 context on Mesa's surfaceless EGL platform: real pixels through
// llvmpipe on machines with neither GPU nor display. Everything is drawn into framebuffer objects.
class EglContext {
public:
    // Null, with `error` saying why, when no display or context can be had.
    static std::unique_ptr<EglContext> Create(std::string& error);
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    bool MakeCurrent();
    std::string rendererName() const { return renderer_; }

private:
    EglContext() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
    std::string renderer_;
};

}  // namespace th
