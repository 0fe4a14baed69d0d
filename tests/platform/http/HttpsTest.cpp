/*
 * Runs the HTTP client against a TLS server on loopback, once per certificate case. A case hands
 * its certificate and key to a new server, the client requests a page with the test's own CA file,
 * and the outcome is compared with the expected one. Failures must leave the body empty and
 * mention SSL in the error.
 */
#include <gtest/gtest.h>

#include <string>

#include "LoopbackSupport.h"
#include "TlsTestServer.h"
#include "platform/http/HttpClient.h"

using namespace th;
using test::TestCertificates;

namespace {

// https is fetched only from a server whose certificate a trusted authority signed for the host
// asked for; the authority here is made by the test and trusted through the request's CA file.
TEST(HttpsTest, CertificatesAreCheckedAgainstTheTrustedAuthorityAndTheHostName) {
    test::ScratchDir dir;
    TestCertificates::Pair trusted = TestCertificates::Authority("Tidy Haven test CA");
    TestCertificates::Pair stranger = TestCertificates::Authority("Someone else's CA");
    ASSERT_TRUE(TestCertificates::WritePem(trusted.cert.get(), dir / "ca.pem"));
    struct Case {
        const char* what;
        TestCertificates::Pair identity;
        bool fetched;
    };
    const Case cases[] = {
        {"signed by the trusted authority for 127.0.0.1", TestCertificates::Server(trusted, "IP:127.0.0.1"),
         true},
        {"signed by an authority nobody trusts", TestCertificates::Server(stranger, "IP:127.0.0.1"), false},
        {"signed for another host", TestCertificates::Server(trusted, "DNS:content.example"), false},
        {"the authority's own certificate", trusted, false},
    };
    for (const Case& c : cases) {
        test::TlsTestServer server(c.identity, "catalog over tls");
        ASSERT_TRUE(server.Start()) << c.what;
        HttpRequest request;
        request.url = "https://127.0.0.1:" + std::to_string(server.port()) + "/catalog.json";
        request.caFile = dir / "ca.pem";
        request.connectTimeoutMs = 2000;
        request.timeoutMs = 5000;
        HttpResponse response = HttpClient::Get(request);
        EXPECT_EQ(response.ok(), c.fetched) << c.what << ": " << response.Describe();
        if (c.fetched) {
            EXPECT_EQ(response.text(), "catalog over tls");
        } else {
            EXPECT_TRUE(response.body.empty()) << c.what;
            EXPECT_NE(response.error.find("SSL"), std::string::npos) << c.what << ": " << response.error;
        }
    }
}

}  // namespace
