/*
 * Converts the saved-forms index between raw bytes and lines. Each line keeps its undecoded bytes
 * beside the decoded fields, so lines can be written back without a trip through the code page.
 */
#include "forms/SavedFormsIndex.h"

#include "platform/text/Ansi.h"

namespace forms {

QList<SavedFormsLine> ReadSavedFormsIndex(const QByteArray& bytes)
{
    QList<SavedFormsLine> lines;
    auto add = [&lines](const QByteArray& line) {
        const QStringList pieces = platform::FromAnsi(line).split(u',');
        lines.push_back({line, {pieces.value(0), pieces.value(1), pieces.value(2)}});
    };
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char ch = bytes.at(i);
        if (ch != '\r' && ch != '\n') continue;
        add(bytes.mid(start, i - start));
        // CR LF is one line end: skipping the LF keeps an empty line from appearing between two
        // records.
        if (ch == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n') ++i;
        start = i + 1;
    }
    if (start < bytes.size()) add(bytes.mid(start));
    return lines;
}

QByteArray WriteSavedFormsIndex(const QList<QByteArray>& lines)
{
    QByteArray bytes;
    for (const QByteArray& line : lines) bytes += line + "\r\n";
    return bytes;
}

}  // namespace forms
