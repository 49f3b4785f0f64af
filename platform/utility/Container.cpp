#include "platform/utility/Container.h"

#include "platform/Error.h"

#include <QFile>
#include <QFileInfo>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <array>
#include <atomic>
#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace platform::container {
namespace {

constexpr char kMagic[4] = {'Y', 'V', 'H', 'X'};
constexpr quint8 kVersion = 1;
constexpr int kKeySize = 32;
constexpr size_t kCacheLimit = 16;

using Key = std::array<unsigned char, kKeySize>;

Error damaged(const QString& what)
{
    return Error(QStringLiteral("The protected document cannot be opened: %1.").arg(what), 0,
                 QStringLiteral("SuiteUtility"));
}

// The cipher is fetched once; an implicit fetch per call costs more than the
// decryption of a small document.
const EVP_CIPHER* gcm()
{
    static EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, "AES-256-GCM", nullptr);
    if (!cipher) throw Error(QStringLiteral("AES-256-GCM is not available."), 0, QStringLiteral("SuiteUtility"));
    return cipher;
}

struct CacheEntry {
    std::array<unsigned char, SHA256_DIGEST_LENGTH> passwordHash{};
    std::array<unsigned char, kSaltSize> salt{};
    quint32 iterations = 0;
    Key key{};
};

struct KeyCache {
    std::shared_mutex mutex;
    std::vector<CacheEntry> entries;  // newest last
    std::atomic<quint64> derivations{0};
    ~KeyCache()
    {
        for (CacheEntry& e : entries) OPENSSL_cleanse(e.key.data(), e.key.size());
    }
};

KeyCache& cache()
{
    static KeyCache c;
    return c;
}

std::array<unsigned char, SHA256_DIGEST_LENGTH> hashPassword(const QByteArray& utf8)
{
    std::array<unsigned char, SHA256_DIGEST_LENGTH> h{};
    SHA256(reinterpret_cast<const unsigned char*>(utf8.constData()), size_t(utf8.size()), h.data());
    return h;
}

// The key for (password, salt, iterations), derived at most once per run.
Key keyFor(const QString& password, const unsigned char* salt, quint32 iterations)
{
    QByteArray pw = password.toUtf8();
    auto ph = hashPassword(pw);
    KeyCache& c = cache();
    auto matches = [&](const CacheEntry& e) {
        return e.iterations == iterations && e.passwordHash == ph && std::memcmp(e.salt.data(), salt, kSaltSize) == 0;
    };
    {
        std::shared_lock lock(c.mutex);
        for (auto it = c.entries.rbegin(); it != c.entries.rend(); ++it)
            if (matches(*it)) return it->key;
    }
    CacheEntry e;
    e.passwordHash = ph;
    std::memcpy(e.salt.data(), salt, kSaltSize);
    e.iterations = iterations;
    if (PKCS5_PBKDF2_HMAC(pw.constData(), int(pw.size()), salt, kSaltSize, int(iterations), EVP_sha256(), kKeySize,
                          e.key.data()) != 1) {
        OPENSSL_cleanse(pw.data(), size_t(pw.size()));
        throw Error(QStringLiteral("The key of the protected document cannot be derived."), 0,
                    QStringLiteral("SuiteUtility"));
    }
    OPENSSL_cleanse(pw.data(), size_t(pw.size()));
    c.derivations.fetch_add(1, std::memory_order_relaxed);
    std::unique_lock lock(c.mutex);
    for (const CacheEntry& other : c.entries)
        if (matches(other)) return other.key;  // another thread was quicker
    if (c.entries.size() >= kCacheLimit) {
        OPENSSL_cleanse(c.entries.front().key.data(), kKeySize);
        c.entries.erase(c.entries.begin());
    }
    c.entries.push_back(e);
    Key k = e.key;
    OPENSSL_cleanse(e.key.data(), kKeySize);
    return k;
}

struct CtxGuard {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ~CtxGuard() { EVP_CIPHER_CTX_free(ctx); }
};

void putU32(char* p, quint32 v)
{
    for (int i = 0; i < 4; ++i) p[i] = char((v >> (8 * i)) & 0xff);
}
quint32 getU32(const char* p)
{
    quint32 v = 0;
    for (int i = 0; i < 4; ++i) v |= quint32(quint8(p[i])) << (8 * i);
    return v;
}

QByteArray seal(const Key& key, const unsigned char* salt, const unsigned char* nonce, quint32 iterations,
                const QByteArray& document)
{
    QByteArray out(kHeaderSize + document.size() + kTagSize, Qt::Uninitialized);
    char* p = out.data();
    std::memcpy(p, kMagic, 4);
    p[4] = char(kVersion);
    p[5] = 0;
    p[6] = 0;
    p[7] = 0;
    putU32(p + 8, iterations);
    std::memcpy(p + 12, salt, kSaltSize);
    std::memcpy(p + 28, nonce, kNonceSize);

    CtxGuard g;
    int len = 0;
    auto* u = reinterpret_cast<unsigned char*>(p);
    bool ok = g.ctx && EVP_EncryptInit_ex2(g.ctx, gcm(), key.data(), nonce, nullptr) == 1 &&
              EVP_EncryptUpdate(g.ctx, nullptr, &len, u, kHeaderSize) == 1;
    if (ok && !document.isEmpty())
        ok = EVP_EncryptUpdate(g.ctx, u + kHeaderSize, &len,
                               reinterpret_cast<const unsigned char*>(document.constData()), int(document.size())) == 1;
    ok = ok && EVP_EncryptFinal_ex(g.ctx, u + kHeaderSize + document.size(), &len) == 1 &&
         EVP_CIPHER_CTX_ctrl(g.ctx, EVP_CTRL_GCM_GET_TAG, kTagSize, u + kHeaderSize + document.size()) == 1;
    if (!ok) throw Error(QStringLiteral("The document cannot be protected."), 0, QStringLiteral("SuiteUtility"));
    return out;
}

}  // namespace

struct Packer::Impl {
    std::array<unsigned char, kSaltSize> salt{};
    Key key{};
    Key nonceKey{};
    quint32 iterations = kDefaultIterations;
    bool deterministic = false;
    ~Impl()
    {
        OPENSSL_cleanse(key.data(), key.size());
        OPENSSL_cleanse(nonceKey.data(), nonceKey.size());
    }
};

Packer::Packer(const QString& password, const QByteArray& salt, bool deterministic, quint32 iterations)
    : d(std::make_unique<Impl>())
{
    if (iterations == 0 || iterations > kMaxIterations)
        throw Error(QStringLiteral("Invalid iteration count for a protected document."), 0,
                    QStringLiteral("SuiteUtility"));
    if (salt.isEmpty()) {
        if (RAND_bytes(d->salt.data(), kSaltSize) != 1)
            throw Error(QStringLiteral("No random salt is available."), 0, QStringLiteral("SuiteUtility"));
    } else if (salt.size() == kSaltSize) {
        std::memcpy(d->salt.data(), salt.constData(), kSaltSize);
    } else {
        throw Error(QStringLiteral("A container salt has %1 bytes.").arg(kSaltSize), 0, QStringLiteral("SuiteUtility"));
    }
    d->iterations = iterations;
    d->deterministic = deterministic;
    d->key = keyFor(password, d->salt.data(), iterations);
    static const char label[] = "YVHX synthetic nonce";
    unsigned int n = 0;
    HMAC(EVP_sha256(), d->key.data(), kKeySize, reinterpret_cast<const unsigned char*>(label), sizeof label - 1,
         d->nonceKey.data(), &n);
}

Packer::~Packer() = default;

QByteArray Packer::salt() const
{
    return QByteArray(reinterpret_cast<const char*>(d->salt.data()), kSaltSize);
}

QByteArray Packer::pack(const QByteArray& document) const
{
    unsigned char nonce[kNonceSize];
    if (d->deterministic) {
        unsigned char mac[EVP_MAX_MD_SIZE];
        unsigned int n = 0;
        HMAC(EVP_sha256(), d->nonceKey.data(), kKeySize, reinterpret_cast<const unsigned char*>(document.constData()),
             size_t(document.size()), mac, &n);
        std::memcpy(nonce, mac, kNonceSize);
    } else if (RAND_bytes(nonce, kNonceSize) != 1) {
        throw Error(QStringLiteral("No random nonce is available."), 0, QStringLiteral("SuiteUtility"));
    }
    return seal(d->key, d->salt.data(), nonce, d->iterations, document);
}

QByteArray Pack(const QByteArray& document, const QString& password)
{
    return Packer(password).pack(document);
}

bool LooksLikeContainer(const QByteArray& bytes)
{
    return bytes.size() >= kHeaderSize + kTagSize && std::memcmp(bytes.constData(), kMagic, 4) == 0 &&
           quint8(bytes[4]) == kVersion;
}

QByteArray Unpack(const QByteArray& bytes, const QString& password)
{
    if (bytes.size() < 4 || std::memcmp(bytes.constData(), kMagic, 4) != 0) throw damaged(QStringLiteral("not a container"));
    if (bytes.size() < kHeaderSize + kTagSize) throw damaged(QStringLiteral("the file is cut short"));
    if (quint8(bytes[4]) != kVersion) throw damaged(QStringLiteral("unknown container version"));
    const char* p = bytes.constData();
    quint32 iterations = getU32(p + 8);
    if (iterations == 0 || iterations > kMaxIterations) throw damaged(QStringLiteral("the header is damaged"));
    const auto* salt = reinterpret_cast<const unsigned char*>(p + 12);
    const auto* nonce = reinterpret_cast<const unsigned char*>(p + 28);
    Key key = keyFor(password, salt, iterations);

    const int n = int(bytes.size()) - kHeaderSize - kTagSize;
    QByteArray out(n, Qt::Uninitialized);
    auto* u = reinterpret_cast<const unsigned char*>(p);
    CtxGuard g;
    int len = 0;
    unsigned char tag[kTagSize];
    std::memcpy(tag, p + kHeaderSize + n, kTagSize);
    bool ok = g.ctx && EVP_DecryptInit_ex2(g.ctx, gcm(), key.data(), nonce, nullptr) == 1 &&
              EVP_DecryptUpdate(g.ctx, nullptr, &len, u, kHeaderSize) == 1;
    OPENSSL_cleanse(key.data(), key.size());
    if (ok && n > 0)
        ok = EVP_DecryptUpdate(g.ctx, reinterpret_cast<unsigned char*>(out.data()), &len, u + kHeaderSize, n) == 1;
    ok = ok && EVP_CIPHER_CTX_ctrl(g.ctx, EVP_CTRL_GCM_SET_TAG, kTagSize, tag) == 1;
    unsigned char fin[16];
    ok = ok && EVP_DecryptFinal_ex(g.ctx, fin, &len) == 1;
    if (!ok) {
        OPENSSL_cleanse(out.data(), size_t(out.size()));
        throw damaged(QStringLiteral("the file is damaged or the password is wrong"));
    }
    return out;
}

QByteArray UnpackFile(const QString& path, const QString& password)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot open %1: %2").arg(QFileInfo(path).fileName(), f.errorString()), 0,
                    QStringLiteral("SuiteUtility"));
    if (f.size() > kMaxContainerSize) throw damaged(QStringLiteral("the file is too large"));
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("Cannot read %1: %2").arg(QFileInfo(path).fileName(), f.errorString()), 0,
                    QStringLiteral("SuiteUtility"));
    try {
        return Unpack(bytes, password);
    } catch (const Error& e) {
        throw Error(QFileInfo(path).fileName() + QStringLiteral(": ") + e.description(), e.number(), e.source());
    }
}

void ClearKeyCache()
{
    KeyCache& c = cache();
    std::unique_lock lock(c.mutex);
    for (CacheEntry& e : c.entries) OPENSSL_cleanse(e.key.data(), e.key.size());
    c.entries.clear();
}

quint64 KeyDerivationCount() { return cache().derivations.load(std::memory_order_relaxed); }

}  // namespace platform::container
