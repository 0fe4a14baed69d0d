#include "devlink/DevLinkHost.h"

namespace th {

void DevLinkHost::Awake() {
    log_ = std::make_unique<LogCapture>();
    client_ = std::make_unique<Client>(settings_);
}

void DevLinkHost::Update() {
    if (!client_) return;
    // Lines logged since the last frame, the client's own included; dropped while no tool listens.
    std::vector<LogEntry> lines = log_->entries();
    log_->Clear();
    for (const LogEntry& line : lines)
        client_->SendNormalDebugMessage("[" + std::string(Debug::LevelName(line.level)) + "] " +
                                        line.message);
    client_->Update();
}

void DevLinkHost::OnDestroy() {
    if (client_) client_->OnDestroy();
    client_.reset();
    log_.reset();
}

}  // namespace th
