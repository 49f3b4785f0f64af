#pragma once
#include <QByteArray>
#include <QString>

namespace platform {

// The system's ANSI code page (Windows-1252) for the files that are kept in it.
// Characters that the code page cannot hold become '?'.
QByteArray ToAnsi(const QString& text);
QString FromAnsi(const QByteArray& bytes);

// Files that a Linux user or the run command writes are UTF-8; the suite's
// programs on Windows write the ANSI code page. Bytes that are valid UTF-8,
// with or without a byte-order mark (dropped), read as UTF-8; any other bytes
// as ANSI. Pure ASCII reads the same either way, and ANSI text with a letter
// above 0x7F is next to never valid UTF-8 ("\xFC" alone is not).
bool IsUtf8(const QByteArray& bytes);
QString FromUtf8OrAnsi(const QByteArray& bytes);

// `text` as the bytes of a file that FromUtf8OrAnsi reads back as `text`,
// replacing `earlier` (the file's present bytes, or none): a UTF-8 file stays
// UTF-8 (its byte-order mark kept); otherwise ANSI, the suite's own format,
// when the text reads back unchanged from it, else UTF-8.
QByteArray ToUtf8OrAnsi(const QString& text, const QByteArray& earlier = {});

}  // namespace platform
