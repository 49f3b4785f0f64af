#include "shell/LanFile.h"

#include "platform/text/Ansi.h"

namespace shell {

LanReading ReadLanLines(const QByteArray& bytes, const QString& productKey)
{
    // Written by the run command or an editor here (UTF-8), or by the suite on
    // Windows (ANSI); a byte-order mark is no part of the first line.
    QString text = platform::FromUtf8OrAnsi(bytes);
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
