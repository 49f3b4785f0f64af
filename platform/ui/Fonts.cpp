#include "platform/ui/Fonts.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>

namespace platform {

namespace {

struct StandIn {
    const char* designed;
    QStringList faces;
};

const QList<StandIn>& standIns()
{
    static const QList<StandIn> table = {
        {"Verdana", {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")}},
        {"Tahoma", {QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans")}},
        {"MS Sans Serif", {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}},
        {"Microsoft Sans Serif", {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}},
        {"Arial", {QStringLiteral("Liberation Sans")}},
        {"Times New Roman", {QStringLiteral("Liberation Serif")}},
        {"Courier New", {QStringLiteral("Liberation Mono")}},
    };
    return table;
}

// Wine's metric-compatible Tahoma (Debian fonts-wine) lies outside the
// folders fontconfig searches.
const char* const kWineFaces[] = {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"};

}  // namespace

QStringList StandInFaces(const QString& designed)
{
    for (const StandIn& s : standIns())
        if (designed.compare(QLatin1String(s.designed), Qt::CaseInsensitive) == 0) return s.faces;
    return {};
}

void InstallScreenFonts()
{
    static bool done = false;
    if (done) return;
    done = true;
    for (const char* file : kWineFaces)
        if (QFile::exists(QString::fromLatin1(file))) QFontDatabase::addApplicationFont(QString::fromLatin1(file));
    const QStringList installed = QFontDatabase::families();
    for (const StandIn& s : standIns()) {
        const QString designed = QString::fromLatin1(s.designed);
        // A machine that has the face itself keeps it.
        if (installed.contains(designed, Qt::CaseInsensitive)) continue;
        QStringList faces;
        for (const QString& f : s.faces)
            if (installed.contains(f, Qt::CaseInsensitive)) faces << f;
        if (!faces.isEmpty()) QFont::insertSubstitutions(designed, faces);
    }
}

}  // namespace platform
