#pragma once

#include <string>

#include <openssl/evp.h>
#include <openssl/x509.h>

namespace localserver {

// A certificate authority made for this run and a server certificate it
// issued for 127.0.0.1 and localhost (EC P-256, valid for a week). Clients
// trust the server by trusting caFile(), never by turning verification off.
// Made once per process; the CA file is removed at exit.
class LoopbackCertificate {
public:
    static const LoopbackCertificate& Shared();

    X509* serverCertificate() const { return serverCertificate_; }
    EVP_PKEY* serverKey() const { return serverKey_; }
    // PEM file holding the CA certificate, for a client's CA-bundle setting.
    const std::string& caFile() const { return caFile_; }
    const std::string& caPem() const { return caPem_; }

    LoopbackCertificate(const LoopbackCertificate&) = delete;
    LoopbackCertificate& operator=(const LoopbackCertificate&) = delete;
    ~LoopbackCertificate();

private:
    LoopbackCertificate();

    EVP_PKEY* caKey_ = nullptr;
    X509* caCertificate_ = nullptr;
    EVP_PKEY* serverKey_ = nullptr;
    X509* serverCertificate_ = nullptr;
    std::string caPem_;
    std::string caFile_;
};

}  // namespace localserver
