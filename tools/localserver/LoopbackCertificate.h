#pragma once

#include <string>

#include <openssl/evp.h>
#include <openssl/x509.h>

namespace localserver {

// A certificate authority and a server certificate it issued for 127.0.0.1
// and localhost (EC P-256, valid for a week). Clients trust the server by
// trusting caFile(), never by turning verification off.
//
// Made once per process. By default the authority is made for this run and
// its file is removed at exit; with KeepAuthorityIn(folder), called before
// the first Shared(), the authority is kept in that folder ("ca.pem", and
// "ca-key.pem" readable by the owner only) and reused by later runs, so a
// client that trusts it once keeps trusting the server.
class LoopbackCertificate {
public:
    static const LoopbackCertificate& Shared();
    static void KeepAuthorityIn(const std::string& folder);

    X509* serverCertificate() const { return serverCertificate_; }
    EVP_PKEY* serverKey() const { return serverKey_; }
    // PEM file holding the CA certificate, for a client's CA-bundle setting.
    const std::string& caFile() const { return caFile_; }
    const std::string& caPem() const { return caPem_; }

    LoopbackCertificate(const LoopbackCertificate&) = delete;
    LoopbackCertificate& operator=(const LoopbackCertificate&) = delete;
    ~LoopbackCertificate();

    // Made here, and kept in folder when one is given (tests make their own).
    explicit LoopbackCertificate(const std::string& folder);

private:
    bool LoadAuthority(const std::string& folder);
    void SaveAuthority(const std::string& folder) const;

    EVP_PKEY* caKey_ = nullptr;
    X509* caCertificate_ = nullptr;
    EVP_PKEY* serverKey_ = nullptr;
    X509* serverCertificate_ = nullptr;
    std::string caPem_;
    std::string caFile_;
    bool removeCaFile_ = true;
};

}  // namespace localserver
