#include "circulars/IndexFile.h"

#include <QFile>
#include <QStringDecoder>

namespace circulars {

QString IndexFileCharacterSet(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(bytes);
    Q_UNUSED(decoded);
    return utf8.hasError() ? QStringLiteral("latin1") : QStringLiteral("utf8mb4");
}

QString IndexFileCharacterSetOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("utf8mb4");
    return IndexFileCharacterSet(f.readAll());
}

}  // namespace circulars
