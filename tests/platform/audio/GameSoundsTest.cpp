#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace th {
namespace {

// The sounds the game ships (made by tools/sounds): every one decodes from the streaming assets
// folder as the game asks for it, mono at 44.1 kHz, at the length it was made.
TEST(GameSoundsTest, EveryShippedSoundDecodes) {
    const struct {
        const char* file;
        float seconds;
    } sounds[] = {
        {"UI按钮点击音效", 0.09f},
        {"关卡背景音乐", 24.0f},
        {"关卡结算音效", 2.6f},
        {"错误提示音效", 0.42f},
        {"获得星星", 1.1f},
        {"Choose", 0.2f},
        {"PutDown", 0.26f},
        {"Drawers", 0.55f},
        {"RemoveEffect", 0.65f},
        {"UpdateFUniture", 0.7f},
        {"ChangeFunitureEffect", 0.55f},
        {"GetFormBoxEffect", 0.6f},
    };
    for (const auto& s : sounds) {
        SCOPED_TRACE(s.file);
        AudioClipResult r = AudioClip::LoadStreamingAsset(std::string("/Audio/") + s.file + ".mp3");
        ASSERT_TRUE(r) << r.error;
        EXPECT_EQ(r.clip->name(), s.file);
        EXPECT_EQ(r.clip->channels(), 1);
        EXPECT_EQ(r.clip->frequency(), 44100);
        EXPECT_EQ(r.clip->samples(), static_cast<int>(std::lround(s.seconds * 44100.0f)));
    }
}

// The background tune loops: its last sample runs into its first without a click, that is no
// bigger a jump than the tune makes from one sample to the next anyway.
TEST(GameSoundsTest, BackgroundMusicJoinsEndToStart) {
    AudioClipResult r = AudioClip::LoadStreamingAsset("/Audio/关卡背景音乐.mp3");
    ASSERT_TRUE(r) << r.error;
    const std::vector<float> d = r.clip->floatSamples();
    ASSERT_GT(d.size(), 1000u);
    std::vector<float> steps;
    double power = 0.0;
    for (size_t i = 1; i < d.size(); ++i) {
        steps.push_back(std::fabs(d[i] - d[i - 1]));
        power += static_cast<double>(d[i]) * d[i];
    }
    std::sort(steps.begin(), steps.end());
    const float usualLargeStep = steps[steps.size() * 99 / 100];
    EXPECT_LT(std::fabs(d.front() - d.back()), usualLargeStep) << "the loop point clicks";
    EXPECT_GT(std::sqrt(power / static_cast<double>(d.size())), 0.03) << "the tune is all but silent";
}

}  // namespace
}  // namespace th
