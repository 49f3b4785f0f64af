/*
 * Splits the raw bytes of a list into lines and joins them again, keeping each line's own bytes
 * beside its decoded fields, from which the document's file name is worked out.
 */
#include "platform/editor/SavedFormsIndex.h"

#include "platform/os/Paths.h"
#include "platform/text/Ansi.h"

namespace platform {

QList<SavedFormsLine> ReadSavedFormsIndex(const QByteArray& bytes)
{
    QList<SavedFormsLine> lines;
    auto add = [&lines](const QByteArray& line) {
        const QStringList pieces = FromAnsi(line).split(u',');
        // value() yields an empty string past the end, so DocumentOfLine can index fields[1] even
        // for a blank line.
        lines.push_back({line, {pieces.value(0), pieces.value(1), pieces.value(2)}});
    };
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char ch = bytes.at(i);
        if (ch != '\r' && ch != '\n') continue;
        add(bytes.mid(start, i - start));
        // Without this skip, the LF of a CR LF pair would add an empty line.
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

namespace {
QString DocumentFile(const QString& folder, const QString& name)
{
    const QString file = name + QStringLiteral(".qor");
    if (name.isEmpty() || !IsSafeName(file)) return {};
    return FileNameOf(JoinPath({folder, file}));
}
}  // namespace

QString DocumentOfLine(const SavedFormsLine& line, const QString& folder)
{
    const QStringList pieces = FromAnsi(line.bytes).split(u',');
    if (pieces.size() > 3) {
        // "A,Smith, John,D" splits into four pieces; the middle two rejoin as "Smith, John".
        const QString whole = DocumentFile(folder, pieces.mid(1, pieces.size() - 2).join(u','));
        if (!whole.isEmpty() && FileExists(JoinPath({folder, whole}))) return whole;
    }
    return DocumentFile(folder, line.fields[1]);
}

QByteArray RedatedLine(const QByteArray& line, const QString& date)
{
    const QByteArray stamp = ToAnsi(date);
    // "A,B" has one comma and grows to "A,B,date"; with two or more, only what follows the last
    // comma changes.
    if (line.count(',') < 2) return line + ',' + stamp;
    return line.left(line.lastIndexOf(',') + 1) + stamp;
}

}  // namespace platform
