#include "shell/LanFile.h"

#include "platform/text/Ansi.h"

namespace shell {

LanReading ReadLanLines(const QByteArray& bytes, const QString& productKey)
{
    // Editors that save as UTF-8 may put a byte-order mark first: it is no part of the first line.
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF")) body.remove(0, 3);
    QString text = platform::FromAnsi(body);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();

    LanReading r;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.isEmpty()) continue;
        const QStringList fields = line.split(u',');
        QString fault;
        if (fields.size() < 6 || fields.size() > 8)
            fault = QStringLiteral("it has %1 fields; a setting line has 6 to 8").arg(fields.size());
        // A NUL would cut the value where the connection reads it.
        else if (line.contains(QChar(0)))
            fault = QStringLiteral("it holds a NUL character");
        if (!fault.isEmpty()) {
            r.kind = LanReading::Fault;
            r.fields.clear();
            r.line = i + 1;
            r.fault = fault;
            return r;
        }
        if (fields[0].compare(productKey, Qt::CaseInsensitive) == 0) {
            r.kind = LanReading::Last;
            r.fields = fields;
            r.line = i + 1;
            if (fields[5] == QStringLiteral("1")) {
                r.kind = LanReading::Taken;
                return r;
            }
        }
    }
    return r;
}

}  // namespace shell
