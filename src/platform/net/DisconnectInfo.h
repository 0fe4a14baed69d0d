#pragma once

namespace th {

enum class DisconnectReason {
    // The peer never answered the connection attempt.
    ConnectionFailed,
    // The peer stopped answering.
    Timeout,
    // The peer closed the connection.
    RemoteConnectionClose,
    // This side closed it.
    DisconnectPeerCalled,
    // The peer refused the connection (a wrong connection key).
    ConnectionRejected,
    // The peer could not prove it holds the connection key.
    InvalidProof,
};

struct DisconnectInfo {
    DisconnectReason reason = DisconnectReason::ConnectionFailed;
};

inline const char* DisconnectReasonName(DisconnectReason reason) {
    switch (reason) {
        case DisconnectReason::ConnectionFailed:
            return "ConnectionFailed";
        case DisconnectReason::Timeout:
            return "Timeout";
        case DisconnectReason::RemoteConnectionClose:
            return "RemoteConnectionClose";
        case DisconnectReason::DisconnectPeerCalled:
            return "DisconnectPeerCalled";
        case DisconnectReason::ConnectionRejected:
            return "ConnectionRejected";
        case DisconnectReason::InvalidProof:
            return "InvalidProof";
    }
    return "Unknown";
}

}  // namespace th
