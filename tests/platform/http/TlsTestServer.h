#pragma once

#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace th::test {

// A certificate authority made on the spot, and certificates it signs, for TLS tests on loopback.
class TestCertificates {
public:
    struct Pair {
        std::shared_ptr<EVP_PKEY> key;
        std::shared_ptr<X509> cert;
    };
    // A self-signed authority.
    static Pair Authority(const std::string& name);
    // A server certificate for `subjectAltName` ("IP:127.0.0.1", "DNS:content.example") signed by `ca`.
    static Pair Server(const Pair& ca, const std::string& subjectAltName);
    static bool WritePem(const X509* cert, const std::string& path);
};

// An HTTPS server on 127.0.0.1 that answers every GET with one fixed body.
class TlsTestServer {
public:
    TlsTestServer(const TestCertificates::Pair& identity, std::string body);
    ~TlsTestServer();
    bool Start();
    std::uint16_t port() const { return port_; }

private:
    void Serve();

    std::shared_ptr<SSL_CTX> context_;
    std::string body_;
    int listenFd_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace th::test
