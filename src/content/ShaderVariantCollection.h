#pragma once

#include <string>
#include <vector>

#include "platform/serial/Reflect.h"

namespace th {

// One shader with the keywords of one variant ("Standard" with "_ALPHABLEND_ON").
struct ShaderVariant {
    std::string shader;
    std::vector<std::string> keywords;
    TH_FIELDS(shader, keywords)
};

// The shader variants the game draws with, compiled together before the first scene shows so that
// no frame stalls on a first use. Loaded by key ("Shader/svc") and kept for the life of the process.
class ShaderVariantCollection {
public:
    std::vector<ShaderVariant> variants;
    TH_FIELDS(variants)

    // Compiles every variant now (through ShaderWarmup) and marks the collection warmed up.
    void WarmUp();
    bool isWarmedUp() const { return warmedUp_; }

private:
    bool warmedUp_ = false;
};

}  // namespace th
