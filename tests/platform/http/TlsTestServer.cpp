/*
 * Makes short-lived certificates with OpenSSL and serves one fixed reply over TLS. Authority and
 * Server both go through one builder, which signs either with the new key itself or with the given
 * issuer's key. The server's Start binds a loopback port and launches one thread, which handles
 * clients one after another until the destructor sets the stop flag and joins it.
 */
#include "TlsTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

namespace th::test {

namespace {

std::shared_ptr<EVP_PKEY> NewKey() {
    return std::shared_ptr<EVP_PKEY>(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"), EVP_PKEY_free);
}

// The context supplies the certificates that values such as "hash" are computed from. An extension
// that OpenSSL cannot build is left out without an error.
void AddExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    if (ext) {
        X509_add_ext(cert, ext, -1);
        X509_EXTENSION_free(ext);
    }
}

// A null issuer means self-signed: the certificate then names itself as issuer and is signed with
// its own new key. altName is used for server certificates alone.
TestCertificates::Pair Make(const std::string& name, const TestCertificates::Pair* issuer, bool authority,
                            const std::string& altName) {
    static long serial = 1;
    TestCertificates::Pair pair;
    pair.key = NewKey();
    pair.cert = std::shared_ptr<X509>(X509_new(), X509_free);
    X509* x = pair.cert.get();
    // The version field counts from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), serial++);
    // Validity starts an hour in the past, which tolerates small clock differences, and ends a day
    // from now.
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 24 * 3600);
    X509_set_pubkey(x, pair.key.get());
    X509_NAME* subject = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(name.c_str()), -1, -1, 0);
    X509* issuerCert = issuer ? issuer->cert.get() : x;
    X509_set_issuer_name(x, X509_get_subject_name(issuerCert));
    AddExtension(x, issuerCert, NID_basic_constraints, authority ? "critical,CA:TRUE" : "critical,CA:FALSE");
    AddExtension(x, issuerCert, NID_key_usage,
                 authority ? "critical,keyCertSign,cRLSign" : "critical,digitalSignature");
    // "hash" is derived from the certificate's public key, so the key must already be set.
    AddExtension(x, issuerCert, NID_subject_key_identifier, "hash");
    if (!authority) {
        AddExtension(x, issuerCert, NID_ext_key_usage, "serverAuth");
        AddExtension(x, issuerCert, NID_subject_alt_name, altName);
    }
    // Signing comes last because the signature covers all the fields set above.
    X509_sign(x, issuer ? issuer->key.get() : pair.key.get(), EVP_sha256());
    return pair;
}

}  // namespace

TestCertificates::Pair TestCertificates::Authority(const std::string& name) {
    return Make(name, nullptr, true, "");
}

TestCertificates::Pair TestCertificates::Server(const Pair& ca, const std::string& subjectAltName) {
    return Make("test server", &ca, false, subjectAltName);
}

bool TestCertificates::WritePem(const X509* cert, const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    bool ok = PEM_write_X509(f, cert) == 1;
    // fclose runs even after a failed write, and its result counts because buffered data may reach
    // the disk only then.
    return std::fclose(f) == 0 && ok;
}

TlsTestServer::TlsTestServer(const TestCertificates::Pair& identity, std::string body)
    : context_(SSL_CTX_new(TLS_server_method()), SSL_CTX_free), body_(std::move(body)) {
    // The context takes its own references to the certificate and key, so identity need not
    // outlive this call.
    SSL_CTX_use_certificate(context_.get(), identity.cert.get());
    SSL_CTX_use_PrivateKey(context_.get(), identity.key.get());
}

TlsTestServer::~TlsTestServer() {
    // The thread must be joined before the socket is closed, as Serve polls and accepts on it.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listenFd_ >= 0) ::close(listenFd_);
}

bool TlsTestServer::Start() {
    // A client that gives up on the certificate closes first; our answer must not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays zero, so the system picks a free one; getsockname below reads it back for
    // port().
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listenFd_, 8) != 0)
        return false;
    socklen_t length = sizeof address;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
    return true;
}

void TlsTestServer::Serve() {
    while (!stop_) {
        pollfd fd{listenFd_, POLLIN, 0};
        // Waking every 20 ms lets the loop notice stop_ even when no client connects.
        if (::poll(&fd, 1, 20) <= 0) continue;
        int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        // A silent client can block a read for at most 2 s, since this single thread also has to
        // serve the others and notice stop_.
        timeval timeout{2, 0};
        ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        SSL* ssl = SSL_new(context_.get());
        SSL_set_fd(ssl, client);
        // A client that rejects the certificate ends the handshake here, and the loop goes on to
        // the next one.
        if (SSL_accept(ssl) == 1) {
            std::string request;
            char buffer[1024];
            // The headers may arrive in several reads, so they are collected until the blank line
            // that ends them.
            while (request.find("\r\n\r\n") == std::string::npos) {
                int n = SSL_read(ssl, buffer, sizeof buffer);
                if (n <= 0) break;
                request.append(buffer, static_cast<std::size_t>(n));
            }
            std::string response = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body_.size()) +
                                   "\r\nConnection: close\r\n\r\n" + body_;
            SSL_write(ssl, response.data(), static_cast<int>(response.size()));
            SSL_shutdown(ssl);
        }
        SSL_free(ssl);
        ::close(client);
    }
}

}  // namespace th::test
