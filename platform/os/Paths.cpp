#include "platform/os/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

QString NativePath(const QString& path)
{
    QString p = path;
    p.replace(u'\\', u'/');
    if (p.isEmpty()) return p;
    // Collapse doubled separators that string composition leaves behind.
    while (p.contains(QStringLiteral("//"))) p.replace(QStringLiteral("//"), QStringLiteral("/"));
    if (QFileInfo::exists(p)) return p;

    const bool absolute = p.startsWith(u'/');
    const QStringList parts = p.split(u'/', Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QString();
    bool resolving = true;
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        QString candidate = current.isEmpty() ? part : (current.endsWith(u'/') ? current + part : current + u'/' + part);
        if (resolving && !QFileInfo::exists(candidate)) {
            QDir dir(current.isEmpty() ? QStringLiteral(".") : current);
            const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            QString match;
            for (const QString& e : entries)
                if (e.compare(part, Qt::CaseInsensitive) == 0) { match = e; break; }
            if (!match.isEmpty())
                candidate = current.isEmpty() ? match : (current.endsWith(u'/') ? current + match : current + u'/' + match);
            else
                resolving = false;
        }
        current = candidate;
    }
    if (p.endsWith(u'/') && !current.endsWith(u'/')) current += u'/';
    return current;
}

QString JoinPath(std::initializer_list<QString> pieces)
{
    QString out;
    for (const QString& piece : pieces) {
        if (out.isEmpty()) { out = piece; continue; }
        if (!out.endsWith(u'\\') && !out.endsWith(u'/') && !piece.startsWith(u'\\') && !piece.startsWith(u'/'))
            out += u'\\';
        out += piece;
    }
    return NativePath(out);
}

static QString normalised(const QString& path)
{
    QString p = path;
    p.replace(u'\\', u'/');
    return p;
}

QString FileNameOf(const QString& path)
{
    QString p = normalised(path);
    return p.mid(p.lastIndexOf(u'/') + 1);
}

QString ParentFolderOf(const QString& path)
{
    QString p = normalised(path);
    while (p.size() > 1 && p.endsWith(u'/')) p.chop(1);
    int i = p.lastIndexOf(u'/');
    if (i < 0) return QString();
    if (i == 0) return QStringLiteral("/");
    return p.left(i);
}

QString BaseNameOf(const QString& path)
{
    QString name = FileNameOf(path);
    int dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QString ExtensionOf(const QString& path)
{
    QString name = FileNameOf(path);
    int dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

bool FileExists(const QString& path)
{
    QFileInfo fi(NativePath(path));
    return fi.exists() && fi.isFile();
}

bool FolderExists(const QString& path)
{
    if (path.isEmpty()) return false;
    QFileInfo fi(NativePath(path));
    return fi.exists() && fi.isDir();
}

bool IsSafeName(const QString& name)
{
    if (name.trimmed().isEmpty() || name == u"." || name == u"..") return false;
    return !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QChar(0));
}

}  // namespace platform
