/*
 * Compiles the listed variants in order through ShaderWarmup, then sets the flag.
 */
#include "content/ShaderVariantCollection.h"

#include "content/ShaderWarmup.h"

namespace th {

void ShaderVariantCollection::WarmUp() {
    for (const ShaderVariant& variant : variants)
        ShaderWarmup::Compile(variant);
    warmedUp_ = true;
}

}  // namespace th
