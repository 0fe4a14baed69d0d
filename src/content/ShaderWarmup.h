#pragma once

#include <functional>

#include "content/ShaderVariantCollection.h"

namespace th {

// Where shader warm-up reaches the renderer. The renderer in use installs its compiler; without one
// (headless runs, nothing draws) warm-up only counts what it was asked to compile.
class ShaderWarmup {
public:
    using CompileVariant = std::function<void(const ShaderVariant&)>;
    using CompileAll = std::function<void()>;

    // Empty functions uninstall. Engine resets keep the renderer's choice.
    static void SetCompiler(CompileVariant compileVariant, CompileAll compileAll);

    // Compiles one variant now.
    static void Compile(const ShaderVariant& variant);
    // Compiles every variant of every shader the renderer has loaded.
    static void WarmupAllShaders();

    // What was asked since the last ResetCounts (tests, start-up log).
    static int compiledVariantCount() { return variantCount_; }
    static int warmupAllCount() { return allCount_; }
    static void ResetCounts();

private:
    static inline CompileVariant compileVariant_;
    static inline CompileAll compileAll_;
    static inline int variantCount_ = 0;
    static inline int allCount_ = 0;
};

}  // namespace th
