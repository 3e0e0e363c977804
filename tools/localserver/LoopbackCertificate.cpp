/*
 * Creates or reloads an EC certificate authority, issues a server certificate from it and leaves
 * the authority's PEM in a file for clients. The constructor drives the work: with a folder it
 * tries LoadAuthority first, otherwise or on failure it makes a new authority, and then it signs a
 * new server certificate with whichever one it holds. The helpers hand back raw OpenSSL objects
 * owned by the caller; the instance keeps them until its destructor frees them. Shared() reads the
 * kept folder a single time, so KeepAuthorityIn has to run before it.
 */
#include "localserver/LoopbackCertificate.h"

#include <fcntl.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <iterator>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace localserver {

namespace {

// The caller owns the returned key and must release it with EVP_PKEY_free.
EVP_PKEY* MakeKey() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    if (key == nullptr)
        throw std::runtime_error("loopback certificate: key generation failed");
    return key;
}

// Builds one extension from OpenSSL's text syntax. "hash" and "keyid:always" are computed from the
// certificates in the context, so the subject's public key must be set before this call, and the
// issuer must already carry its own subject key identifier.
void AddExtension(X509* certificate, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (extension == nullptr)
        throw std::runtime_error("loopback certificate: bad extension");
    // Position -1 appends. X509_add_ext stores a copy, so the extension made here still has to be
    // freed.
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

// issuer == nullptr: self-signed.
X509* MakeCertificate(EVP_PKEY* key, const char* commonName, long serial, X509* issuer,
                      EVP_PKEY* issuerKey, long validSeconds) {
    X509* certificate = X509_new();
    // The version field counts from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), serial);
    // Validity starts an hour in the past, so a client whose clock runs slightly behind still
    // accepts the certificate.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), validSeconds);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Loopback test run"), -1, -1,
                               0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // A self-signed certificate is its own signer. Its subject name has to be complete by now,
    // because the next line copies it as the issuer name.
    X509* signer = issuer != nullptr ? issuer : certificate;
    X509_set_issuer_name(certificate, X509_get_subject_name(signer));
    AddExtension(certificate, signer, NID_subject_key_identifier, "hash");
    if (issuer == nullptr) {
        AddExtension(certificate, signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(certificate, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        // Points at the issuer's subject key identifier, which the authority received through the
        // "hash" extension when it was made here.
        AddExtension(certificate, signer, NID_authority_key_identifier, "keyid:always");
        AddExtension(certificate, signer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(certificate, signer, NID_key_usage, "critical,digitalSignature");
        AddExtension(certificate, signer, NID_ext_key_usage, "serverAuth");
        // Clients match the host they dialled against these entries. The address needs an IP
        // entry, since a DNS entry does not match a numeric address.
        AddExtension(certificate, signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    }
    // Signing comes last because the signature covers every field and extension set above.
    if (X509_sign(certificate, issuerKey != nullptr ? issuerKey : key, EVP_sha256()) == 0)
        throw std::runtime_error("loopback certificate: signing failed");
    return certificate;
}

std::string ToPem(X509* certificate) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, certificate);
    char* data = nullptr;
    // The pointer refers to memory inside the BIO, so the text is copied into the string before
    // BIO_free.
    const long size = BIO_get_mem_data(bio, &data);
    std::string pem(data, static_cast<size_t>(size));
    BIO_free(bio);
    return pem;
}

std::string KeyToPem(EVP_PKEY* key) {
    BIO* bio = BIO_new(BIO_s_mem());
    // No cipher or passphrase is given, so the key is written unencrypted; SaveAuthority therefore
    // restricts the file to its owner.
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    std::string pem(data, static_cast<size_t>(size));
    BIO_free(bio);
    return pem;
}

// A file that cannot be opened gives an empty string, which LoadAuthority takes to mean that no
// authority is kept.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes through a temporary file and a rename, created with these permissions.
void WriteFile(const std::string& path, const std::string& text, mode_t mode) {
    // The temporary file sits beside its target, so the rename stays within one file system and
    // replaces the target in a single step.
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
    if (fd < 0)
        throw std::runtime_error("loopback certificate: cannot write " + path);
    // A short write counts as failure, so a truncated file is not renamed over a good one.
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::fchmod(fd, mode);
    ::close(fd);
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0)
        throw std::runtime_error("loopback certificate: cannot write " + path);
}

constexpr long kDay = 24L * 3600;
// The kept authority outlives many runs; server certificates are made per run.
constexpr long kAuthorityDays = 3650;
constexpr long kServerDays = 7;

// A static inside a function is constructed on first use, so the folder can be set or read during
// static initialisation too. Empty means that the authority is not kept.
std::string& KeptFolder() {
    static std::string folder;
    return folder;
}

}  // namespace

const LoopbackCertificate& LoopbackCertificate::Shared() {
    static LoopbackCertificate certificate(KeptFolder());
    return certificate;
}

// Shared() copies nothing from here after its first call, so a later change does not affect the
// certificate already made.
void LoopbackCertificate::KeepAuthorityIn(const std::string& folder) {
    KeptFolder() = folder;
}

LoopbackCertificate::LoopbackCertificate(const std::string& folder) {
    // LoadAuthority runs only for a non-empty folder and, when it succeeds, has already filled
    // caKey_ and caCertificate_.
    if (folder.empty() || !LoadAuthority(folder)) {
        caKey_ = MakeKey();
        caCertificate_ =
            MakeCertificate(caKey_, "Loopback test CA", 1, nullptr, nullptr, kAuthorityDays * kDay);
        if (!folder.empty())
            SaveAuthority(folder);
    }
    serverKey_ = MakeKey();
    // A fresh serial each run: a client never sees two certificates with the
    // same issuer and serial.
    const long serial = 2 + static_cast<long>(time(nullptr) & 0x3fffffff);
    serverCertificate_ = MakeCertificate(serverKey_, "127.0.0.1", serial, caCertificate_, caKey_,
                                         kServerDays * kDay);
    caPem_ = ToPem(caCertificate_);
    if (folder.empty()) {
        // The process id keeps the files of processes running at the same time apart.
        caFile_ = (std::filesystem::temp_directory_path() /
                   ("loopback-ca-" + std::to_string(getpid()) + ".pem"))
                      .string();
        std::ofstream(caFile_, std::ios::binary | std::ios::trunc) << caPem_;
    } else {
        // ca.pem is already on disk, either just loaded or just saved. It must outlive this object
        // for later runs, so the destructor is told to leave it.
        caFile_ = folder + "/ca.pem";
        removeCaFile_ = false;
    }
}

// Returns false, with the members untouched, when either file is missing, unparsable, mismatched
// or too near expiry; the constructor then makes and saves a replacement.
bool LoopbackCertificate::LoadAuthority(const std::string& folder) {
    const std::string certificatePem = ReadFile(folder + "/ca.pem");
    const std::string keyPem = ReadFile(folder + "/ca-key.pem");
    if (certificatePem.empty() || keyPem.empty())
        return false;
    BIO* certificateBio =
        BIO_new_mem_buf(certificatePem.data(), static_cast<int>(certificatePem.size()));
    BIO* keyBio = BIO_new_mem_buf(keyPem.data(), static_cast<int>(keyPem.size()));
    X509* certificate = PEM_read_bio_X509(certificateBio, nullptr, nullptr, nullptr);
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
    BIO_free(certificateBio);
    BIO_free(keyBio);
    // Usable only while it has a month left and the key is the certificate's own.
    const bool usable = certificate != nullptr && key != nullptr &&
                        X509_check_private_key(certificate, key) == 1 &&
                        X509_cmp_time(X509_get0_notAfter(certificate), nullptr) > 0 && [&] {
                            // With 20 days left, notAfter falls before this moment and the
                            // authority is replaced. The margin also exceeds the server
                            // certificate's 7 days, so the issuer does not expire first.
                            time_t monthAhead = time(nullptr) + 30 * kDay;
                            return X509_cmp_time(X509_get0_notAfter(certificate), &monthAhead) > 0;
                        }();
    if (!usable) {
        // Either pointer may be null here; both OpenSSL free functions accept that.
        X509_free(certificate);
        EVP_PKEY_free(key);
        return false;
    }
    // Ownership passes to the members, and the destructor frees them.
    caCertificate_ = certificate;
    caKey_ = key;
    return true;
}

void LoopbackCertificate::SaveAuthority(const std::string& folder) const {
    std::filesystem::create_directories(folder);
    // If a run stops between the two writes, the new key meets an old or absent certificate.
    // LoadAuthority rejects that pair, and the next run makes a fresh authority.
    WriteFile(folder + "/ca-key.pem", KeyToPem(caKey_), 0600);
    WriteFile(folder + "/ca.pem", ToPem(caCertificate_), 0644);
}

LoopbackCertificate::~LoopbackCertificate() {
    if (removeCaFile_)
        std::remove(caFile_.c_str());
    X509_free(serverCertificate_);
    EVP_PKEY_free(serverKey_);
    X509_free(caCertificate_);
    EVP_PKEY_free(caKey_);
}

}  // namespace localserver
