#pragma once
#include <QByteArray>
#include <QString>

namespace platform {

// Checks a detached Ed25519 signature of `data`. The public key is the
// base64 text of its DER SubjectPublicKeyInfo (what `openssl pkey -pubout
// -outform DER | base64 -w0` prints). An empty or malformed key verifies nothing.
bool VerifySignature(const QByteArray& data, const QByteArray& signature, const QString& publicKeyBase64);

}  // namespace platform
