#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/net/ConnectionKey.h"
#include "platform/net/NetEndPoint.h"

namespace th {

// A peer asking to connect, handed to the listener's OnConnectionRequest. The peer has proved a
// key; AcceptIfKey accepts it only when that key is ours. A request the listener neither accepts
// nor rejects is rejected.
class ConnectionRequest {
public:
    ConnectionRequest(NetEndPoint remote, ConnectionKey::Nonce connecting, ConnectionKey::Nonce accepting,
                      ConnectionKey::Proof proof)
        : remote_(std::move(remote)), connecting_(connecting), accepting_(accepting), proof_(proof) {}

    const NetEndPoint& remoteEndPoint() const { return remote_; }
    // True (and the request accepted) when the peer's proof was made with `key`.
    bool AcceptIfKey(std::string_view key) {
        accepted_ = ConnectionKey::Matches(
            ConnectionKey::Prove(key, ConnectionKey::Role::Connecting, connecting_, accepting_), proof_);
        if (accepted_) key_ = key;
        return accepted_;
    }
    void Reject() { accepted_ = false; }

    bool accepted() const { return accepted_; }
    const std::string& acceptedKey() const { return key_; }

private:
    NetEndPoint remote_;
    ConnectionKey::Nonce connecting_;
    ConnectionKey::Nonce accepting_;
    ConnectionKey::Proof proof_;
    bool accepted_ = false;
    std::string key_;
};

}  // namespace th
