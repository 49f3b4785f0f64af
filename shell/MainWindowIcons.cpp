#include "shell/MainWindowIcons.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace shell {

QIcon DrawMenuIcon(int index)
{
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    auto page = [&](const QColor& fill) {
        QPainterPath path;
        path.moveTo(5, 2);
        path.lineTo(15, 2);
        path.lineTo(20, 7);
        path.lineTo(20, 22);
        path.lineTo(5, 22);
        path.closeSubpath();
        p.setPen(QPen(QColor(60, 60, 90), 1.2));
        p.setBrush(fill);
        p.drawPath(path);
        p.drawLine(QPointF(15, 2), QPointF(15, 7));
        p.drawLine(QPointF(15, 7), QPointF(20, 7));
    };
    auto lines = [&](const QColor& c, int from) {
        p.setPen(QPen(c, 1.4));
        for (int y = from; y <= 19; y += 3) p.drawLine(QPointF(8, y), QPointF(17, y));
    };
    auto letter = [&](const QString& s, const QColor& c, int size) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setBold(true);
        f.setPixelSize(size);
        p.setFont(f);
        p.setPen(c);
        p.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, s);
    };
    switch (index) {
    case 1:  // client master: a person
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 90, 170));
        p.drawEllipse(QRectF(8, 2, 8, 8));
        p.drawRoundedRect(QRectF(4, 11, 16, 11), 5, 5);
        break;
    case 2:  // blank form
        page(Qt::white);
        break;
    case 3:  // filled form
        page(QColor(255, 250, 220));
        lines(QColor(30, 120, 60), 10);
        break;
    case 4:  // edit original form: page and pencil
        page(Qt::white);
        lines(QColor(150, 150, 150), 10);
        p.setPen(QPen(QColor(200, 120, 20), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10, 20), QPointF(21, 9));
        break;
    case 5:  // exit: a red cross in a circle
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 40, 40));
        p.drawEllipse(QRectF(2, 2, 20, 20));
        p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 8), QPointF(16, 16));
        p.drawLine(QPointF(16, 8), QPointF(8, 16));
        break;
    case 6:  // help
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 100, 200));
        p.drawEllipse(QRectF(2, 2, 20, 20));
        letter(QStringLiteral("?"), Qt::white, 16);
        break;
    case 7:  // tools: a wrench
        p.setPen(QPen(QColor(90, 90, 100), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(6, 18), QPointF(15, 9));
        p.setPen(QPen(QColor(90, 90, 100), 2.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(13, 3, 8, 8));
        break;
    case 8:  // word editor
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 80, 160));
        p.drawRoundedRect(QRectF(2, 2, 20, 20), 3, 3);
        letter(QStringLiteral("W"), Qt::white, 14);
        break;
    case 9:  // circulars
        page(QColor(225, 238, 255));
        letter(QStringLiteral("C"), QColor(20, 70, 150), 12);
        break;
    case 10:  // notifications
        page(QColor(255, 235, 225));
        letter(QStringLiteral("N"), QColor(170, 50, 20), 12);
        break;
    default: break;
    }
    return QIcon(pm);
}

QIcon DrawWindowIcon()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 80, 160));
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 6, 16, 20));
    p.setPen(QPen(QColor(30, 80, 160), 1.6));
    for (int y = 11; y <= 22; y += 4) p.drawLine(QPointF(11, y), QPointF(21, y));
    return QIcon(pm);
}

QIcon DrawSocialIcon(bool facebook)
{
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(facebook ? QColor(59, 89, 152) : QColor(29, 161, 242));
    p.drawRoundedRect(QRectF(0, 0, 20, 20), 4, 4);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(14);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 20, 20), Qt::AlignCenter, facebook ? QStringLiteral("f") : QStringLiteral("t"));
    return QIcon(pm);
}

}  // namespace shell
