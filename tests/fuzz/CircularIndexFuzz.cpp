// libFuzzer target for what the program reads of a circular index file: the
// character set the bulk load names, and the document names the circulars
// window opens from the rows. Built and run by scripts/fuzz.sh.
#include "circulars/IndexFile.h"
#include "platform/os/Paths.h"

#include <QList>

#include <cstdint>
#include <cstdlib>

namespace {

// RFC 3629 UTF-8, written out here so the check does not lean on the code it checks.
bool ValidUtf8(const uint8_t* p, size_t n)
{
    size_t i = 0;
    while (i < n) {
        const uint8_t c = p[i];
        size_t len = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + len > n) return false;
        for (size_t k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString charset = IndexFileCharacterSet(bytes);
    const bool utf8 = ValidUtf8(data, size);
    if (charset != (utf8 ? QStringLiteral("utf8mb4") : QStringLiteral("latin1"))) std::abort();

    // Each row's third field is the document name; one the window accepts stays in the kind's folder.
    for (const QByteArray& line : bytes.split('\n')) {
        const QList<QByteArray> fields = line.split('|');
        if (fields.size() < 3) continue;
        const QString name = utf8 ? QString::fromUtf8(fields[2]) : QString::fromLatin1(fields[2]);
        if (!platform::IsSafeName(name)) continue;
        if (name.contains(u'/') || name.contains(u'\\') || name == u"." || name == u".." || name.trimmed().isEmpty())
            std::abort();
    }
    return 0;
}
