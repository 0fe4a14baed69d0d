#pragma once

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/log/Debug.h"

namespace th::test {

// Every engine test starts from an empty world on the fixed 60 fps clock.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetEchoToStderr(false);
        Engine::Reset();
    }
    void TearDown() override { Engine::Reset(); }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Engine::Step();
    }
};

}  // namespace th::test
