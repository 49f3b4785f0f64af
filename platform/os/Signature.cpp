#include "platform/os/Signature.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

namespace platform {

bool VerifySignature(const QByteArray& data, const QByteArray& signature, const QString& publicKeyBase64)
{
    const QByteArray der = QByteArray::fromBase64(publicKeyBase64.trimmed().toLatin1());
    if (der.isEmpty() || signature.isEmpty()) return false;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.constData());
    EVP_PKEY* key = d2i_PUBKEY(nullptr, &p, der.size());
    if (!key) return false;
    bool ok = false;
    if (EVP_PKEY_id(key) == EVP_PKEY_ED25519) {
        if (EVP_MD_CTX* ctx = EVP_MD_CTX_new()) {
            ok = EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, key) == 1 &&
                 EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(signature.constData()),
                                  static_cast<size_t>(signature.size()),
                                  reinterpret_cast<const unsigned char*>(data.constData()),
                                  static_cast<size_t>(data.size())) == 1;
            EVP_MD_CTX_free(ctx);
        }
    }
    EVP_PKEY_free(key);
    return ok;
}

}  // namespace platform
