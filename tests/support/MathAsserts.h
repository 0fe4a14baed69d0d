#pragma once

#include <gtest/gtest.h>

#include "platform/math/Vector3.h"

namespace th::test {

// Component-wise closeness with a readable failure.
inline void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace th::test
