#include "circulars/IndexFile.h"

#include "platform/text/Ansi.h"

#include <QFile>

namespace circulars {

QString IndexFileCharacterSet(const QByteArray& bytes)
{
    return platform::IsUtf8(bytes) ? QStringLiteral("utf8mb4") : QStringLiteral("latin1");
}

QString IndexFileCharacterSetOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("utf8mb4");
    return IndexFileCharacterSet(f.readAll());
}

}  // namespace circulars
