// xshot FILE.png: saves the picture of the whole screen of $DISPLAY.
#include "platform/Error.h"
#include "platform/os/Files.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

namespace {
int fail(const QString& what)
{
    std::fprintf(stderr, "xshot: %s\n", qPrintable(what));
    return 1;
}
}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: xshot FILE.png\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return fail(QStringLiteral("there is no screen to grab"));
    const QPixmap shot = screen->grabWindow(0);
    if (shot.isNull()) return fail(QStringLiteral("the screen could not be grabbed"));
    // encoded whole in memory, so a failed write leaves the earlier picture
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!shot.save(&buffer, "PNG")) return fail(QStringLiteral("the picture could not be encoded as PNG"));
    try {
        platform::WriteFileWhole(path, png);
    } catch (const platform::Error& e) {
        return fail(e.description());
    }
    return 0;
}
