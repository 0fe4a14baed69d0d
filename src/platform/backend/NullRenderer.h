#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/RenderDevice.h"

namespace th {

struct ObjectHandle;

// A render device without a GPU, for logic tests and machines without EGL: cameras only clear
// their targets to their background colour, so read-backs and copies behave, and nothing is drawn.
class NullRenderer : public RenderDevice {
public:
    std::string name() const override { return "null"; }
    bool drawsScene() const override { return false; }
    void RenderFrame() override;
    void RenderCamera(Camera& camera) override;
    bool ReadPixels(const RenderTexture* source, int x, int y, int w, int h,
                    std::vector<uint8_t>& rgba) override;
    void Blit(const RenderTexture* source, const RenderTexture* dest) override;
    void ReleaseTarget(const RenderTexture& target) override;
    int framesRendered() const { return frames_; }

private:
    struct Image {
        std::shared_ptr<ObjectHandle> handle;
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
    };
    Image& ImageFor(const RenderTexture* rt);

    Image screen_;
    std::unordered_map<int64_t, Image> images_;
    int frames_ = 0;
};

}  // namespace th
