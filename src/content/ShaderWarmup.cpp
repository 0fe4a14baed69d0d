/*
 * Forwards compile requests to the installed callbacks and counts them.
 */
#include "content/ShaderWarmup.h"

#include <utility>

namespace th {

void ShaderWarmup::SetCompiler(CompileVariant compileVariant, CompileAll compileAll) {
    compileVariant_ = std::move(compileVariant);
    compileAll_ = std::move(compileAll);
}

void ShaderWarmup::Compile(const ShaderVariant& variant) {
    // Counted before the test, so requests made without a compiler show up too.
    ++variantCount_;
    if (compileVariant_) compileVariant_(variant);
}

void ShaderWarmup::WarmupAllShaders() {
    ++allCount_;
    if (compileAll_) compileAll_();
}

void ShaderWarmup::ResetCounts() {
    variantCount_ = 0;
    allCount_ = 0;
}

}  // namespace th
