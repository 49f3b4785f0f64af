// libFuzzer target for the reader of a client's List.txt; built and run by scripts/fuzz.sh.
#include "platform/editor/SavedFormsIndex.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QList<platform::SavedFormsLine> lines = platform::ReadSavedFormsIndex(bytes);
    QList<QByteArray> kept;
    qsizetype total = 0;
    for (const platform::SavedFormsLine& line : lines) {
        if (line.fields.size() != 3) std::abort();
        if (line.bytes.contains('\r') || line.bytes.contains('\n')) std::abort();
        for (const QString& field : line.fields)
            if (field.contains(u'\r') || field.contains(u'\n')) std::abort();
        // the category and the name never hold the separator
        if (line.fields[0].contains(u',') || line.fields[1].contains(u',')) std::abort();
        // a save dates a line anew: still one line, its other pieces as they were
        const QByteArray redated = platform::RedatedLine(line.bytes, QStringLiteral("02/01/2027"));
        const QList<platform::SavedFormsLine> one = platform::ReadSavedFormsIndex(redated + "\r\n");
        if (one.size() != 1 || !redated.endsWith("02/01/2027")) std::abort();
        if (line.bytes.count(',') >= 2 && redated.left(redated.lastIndexOf(',')) != line.bytes.left(line.bytes.lastIndexOf(',')))
            std::abort();
        total += line.bytes.size();
        kept << line.bytes;
    }
    // no byte of the file is lost but the line ends
    qsizetype ends = 0;
    for (char ch : bytes) ends += ch == '\r' || ch == '\n';
    if (total != bytes.size() - ends) std::abort();
    // deleting a form rewrites the other lines: what is written reads back the same
    const QList<platform::SavedFormsLine> again = platform::ReadSavedFormsIndex(platform::WriteSavedFormsIndex(kept));
    if (again.size() != lines.size()) std::abort();
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (again[i].bytes != lines[i].bytes || again[i].fields != lines[i].fields) std::abort();
    return 0;
}
