#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "support/EngineFixture.h"

namespace th::test {

// Engine tests with the recording backend; mixed output is kept when asked.
class AudioFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        backend_ = &AudioSystem::UseNullBackend();
    }

    NullAudioBackend& backend() { return *backend_; }

    // A mono clip holding one value throughout, so mixed output can be checked exactly.
    static std::shared_ptr<AudioClip> Constant(std::string name, float value, int frames,
                                               int frequency = 44100) {
        auto clip = AudioClip::Create(std::move(name), frames, 1, frequency);
        std::vector<float> data(static_cast<size_t>(frames), value);
        clip->SetData(data, 0);
        return clip;
    }

    static AudioSource* NewSource(const char* name, std::shared_ptr<AudioClip> clip) {
        GameObject* go = GameObject::Create(name);
        AudioSource* s = go->AddComponent<AudioSource>();
        s->SetClip(std::move(clip));
        return s;
    }

private:
    NullAudioBackend* backend_ = nullptr;
};

}  // namespace th::test
