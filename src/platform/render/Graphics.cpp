/*
 * Forwards blits to the installed render device, doing nothing without one.
 */
#include "platform/render/Graphics.h"

#include "platform/render/RenderDevice.h"

namespace th {

void Graphics::Blit(const RenderTexture* source, const RenderTexture* dest) {
    if (device_) device_->Blit(source, dest);
}

}  // namespace th
