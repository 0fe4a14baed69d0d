#pragma once

#include <memory>

#include "devlink/Client.h"
#include "platform/core/Behaviour.h"
#include "platform/log/LogCapture.h"

namespace th {

// Owns the developer link for the running game: creates the client when it wakes, runs it every
// frame, forwards every line of the game's log to the tool, and stops it with its object. The
// launcher puts it on an object kept across scene loads when the game starts with --devlink.
class DevLinkHost : public Behaviour {
public:
    // Settings for the client made in Awake (default: DevLinkSettings::Load()).
    void Configure(DevLinkSettings settings) { settings_ = std::move(settings); }
    Client* client() const { return client_.get(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    DevLinkSettings settings_ = DevLinkSettings::Load();
    std::unique_ptr<Client> client_;
    std::unique_ptr<LogCapture> log_;
};

}  // namespace th
