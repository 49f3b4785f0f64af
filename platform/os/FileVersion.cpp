#include "platform/os/FileVersion.h"

#include "platform/os/Paths.h"

#include <QFile>
#include <cstring>

namespace platform {
namespace {

uint32_t le32(const char* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;  // x86 and the file are both little-endian
}

}  // namespace

QString FileVersion(const QString& path)
{
    QFile f(NativePath(path));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = f.readAll();
    // The version resource begins with the key L"VS_VERSION_INFO"; its fixed
    // part follows, 32-bit aligned, and starts with the signature 0xFEEF04BD.
    static const QByteArray key = [] {
        QByteArray k;
        for (char c : QByteArray("VS_VERSION_INFO")) { k.append(c); k.append('\0'); }
        k.append('\0'); k.append('\0');
        return k;
    }();
    qsizetype at = 0;
    while ((at = bytes.indexOf(key, at)) >= 0) {
        qsizetype p = at + key.size();
        for (qsizetype q = p; q <= p + 4 && q + 52 <= bytes.size(); ++q) {
            if (le32(bytes.constData() + q) == 0xFEEF04BDu) {
                const uint32_t ms = le32(bytes.constData() + q + 8);
                const uint32_t ls = le32(bytes.constData() + q + 12);
                return QStringLiteral("%1.%2.%3.%4").arg(ms >> 16).arg(ms & 0xFFFF).arg(ls >> 16).arg(ls & 0xFFFF);
            }
        }
        at += key.size();
    }
    return {};
}

}  // namespace platform
