#include "platform/text/Ansi.h"

#include <QStringDecoder>

#include <array>

namespace platform {
namespace {

// 0x80..0x9F of Windows-1252; 0 marks the five unassigned bytes, which map to
// the C1 controls of the same value as Windows does.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

const QByteArray kByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

bool isAscii(const QByteArray& bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

}  // namespace

QByteArray ToAnsi(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar qc : text) {
        char16_t c = qc.unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out.append(static_cast<char>(c));
            continue;
        }
        char b = '?';
        for (size_t i = 0; i < kHigh.size(); ++i)
            if (kHigh[i] == c) { b = static_cast<char>(0x80 + i); break; }
        out.append(b);
    }
    return out;
}

QString FromAnsi(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        unsigned char b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b <= 0x9F) out.append(QChar(kHigh[b - 0x80]));
        else out.append(QChar(b));
    }
    return out;
}

bool IsUtf8(const QByteArray& bytes)
{
    if (isAscii(bytes)) return true;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(bytes);
    Q_UNUSED(decoded);
    return !utf8.hasError();
}

QString FromUtf8OrAnsi(const QByteArray& bytes)
{
    const QByteArray body = bytes.startsWith(kByteOrderMark) ? bytes.mid(kByteOrderMark.size()) : bytes;
    return IsUtf8(body) ? QString::fromUtf8(body) : FromAnsi(body);
}

QByteArray ToUtf8OrAnsi(const QString& text, const QByteArray& earlier)
{
    if (earlier.startsWith(kByteOrderMark)) return kByteOrderMark + text.toUtf8();
    if (!isAscii(earlier) && IsUtf8(earlier)) return text.toUtf8();
    const QByteArray ansi = ToAnsi(text);
    return FromUtf8OrAnsi(ansi) == text ? ansi : text.toUtf8();
}

}  // namespace platform
