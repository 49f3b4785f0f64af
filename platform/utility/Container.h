#pragma once
#include <QByteArray>
#include <QString>
#include <memory>

// Protected containers (".hex"): one document, encrypted and authenticated.
//
// Layout (all numbers little-endian):
//
//   offset  size  field
//   0       4     magic "YVHX"
//   4       1     format version (1)
//   5       1     flags (0; reserved)
//   6       2     reserved (0)
//   8       4     PBKDF2 iteration count
//   12      16    salt
//   28      12    nonce
//   40      n     AES-256-GCM ciphertext of the document (n = document length)
//   40+n    16    GCM tag
//
// The key is PBKDF2-HMAC-SHA256(container password, salt, iterations), 32
// bytes. The 40 header bytes are the additional authenticated data, so a
// changed header fails like a changed ciphertext. A container is opened only
// when the tag checks: a damaged file or a wrong password is an error, never
// garbage text.
//
// Key derivation is slow on purpose; the word search opens ten thousand
// containers per run, so a derived key is kept in memory per (password,
// iterations, salt) for the rest of the run, and a set of containers packed
// together shares one salt. Unpacking then costs one AES-GCM pass.

namespace platform::container {

inline constexpr int kHeaderSize = 40;
inline constexpr int kTagSize = 16;
inline constexpr int kSaltSize = 16;
inline constexpr int kNonceSize = 12;
inline constexpr quint32 kDefaultIterations = 100000;
// Upper bound accepted from a header, so a damaged count cannot stall a run.
inline constexpr quint32 kMaxIterations = 5000000;
// Largest container read from disk.
inline constexpr qint64 kMaxContainerSize = 256LL * 1024 * 1024;

// Packs documents under one password and one salt (random unless given).
// With deterministic set, each nonce is derived from the key and the
// document (a synthetic nonce), so the same input always gives the same
// container while different documents never share a nonce; otherwise nonces
// are random.
class Packer {
public:
    explicit Packer(const QString& password, const QByteArray& salt = {}, bool deterministic = false,
                    quint32 iterations = kDefaultIterations);
    ~Packer();
    Packer(const Packer&) = delete;
    Packer& operator=(const Packer&) = delete;

    QByteArray pack(const QByteArray& document) const;
    QByteArray salt() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// One document packed with a fresh random salt.
QByteArray Pack(const QByteArray& document, const QString& password);

// The document of a container; throws platform::Error when the bytes are not
// a container, are damaged or the password does not open them.
QByteArray Unpack(const QByteArray& container, const QString& password);

// Reads and unpacks a container file (native path).
QByteArray UnpackFile(const QString& path, const QString& password);

// True when the bytes start like a container of a known version.
bool LooksLikeContainer(const QByteArray& bytes);

// Drops every cached key (tests; the cache is otherwise kept for the run).
void ClearKeyCache();
// Number of key derivations done so far in this run (tests and benchmarks).
quint64 KeyDerivationCount();

}  // namespace platform::container
