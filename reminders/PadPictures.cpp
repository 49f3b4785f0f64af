#include "reminders/PadPictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <map>

namespace reminders {
namespace {

const QColor kInk(40, 40, 40);
const QColor kBlue(0, 0, 192);

QPixmap blank(int w, int h)
{
    QPixmap p(w, h);
    p.fill(Qt::transparent);
    return p;
}

QPixmap letter(const QString& text, bool bold, bool italic, bool underline)
{
    QPixmap p = blank(16, 16);
    QPainter g(&p);
    g.setRenderHint(QPainter::TextAntialiasing);
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPixelSize(13);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    g.setFont(f);
    g.setPen(kInk);
    g.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, text);
    return p;
}

QPixmap lines(Qt::Alignment align, bool bullets)
{
    QPixmap p = blank(16, 16);
    QPainter g(&p);
    g.setPen(QPen(kInk, 1));
    const int widths[] = {12, 8, 12, 8, 12};
    for (int i = 0; i < 5; ++i) {
        const int y = 3 + i * 2;
        if (bullets) {
            if (i % 2) continue;
            g.fillRect(2, y - 1, 2, 2, kInk);
            g.drawLine(6, y, 14, y);
            continue;
        }
        const int w = widths[i];
        const int x = (align & Qt::AlignHCenter) ? (16 - w) / 2 : (align & Qt::AlignRight) ? 14 - w : 2;
        g.drawLine(x, y, x + w - 1, y);
    }
    return p;
}

QPixmap folder()
{
    QPixmap p = blank(16, 16);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QColor(150, 110, 20));
    g.setBrush(QColor(240, 200, 80));
    g.drawRect(1, 4, 13, 9);
    g.drawRect(1, 3, 5, 2);
    return p;
}

QPixmap disk()
{
    QPixmap p = blank(16, 16);
    QPainter g(&p);
    g.setPen(QColor(20, 20, 80));
    g.setBrush(QColor(60, 80, 170));
    g.drawRect(1, 1, 13, 13);
    g.fillRect(4, 2, 8, 5, Qt::white);
    g.fillRect(5, 10, 6, 4, QColor(200, 200, 200));
    return p;
}

QPixmap scissors()
{
    QPixmap p = blank(16, 16);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(kInk, 1.2));
    g.drawLine(QPointF(4, 2), QPointF(10, 10));
    g.drawLine(QPointF(12, 2), QPointF(6, 10));
    g.drawEllipse(QPointF(5, 12), 2.2, 2.2);
    g.drawEllipse(QPointF(11, 12), 2.2, 2.2);
    return p;
}

QPixmap pages(bool clipboard)
{
    QPixmap p = blank(16, 16);
    QPainter g(&p);
    g.setPen(kInk);
    if (clipboard) {
        g.setBrush(QColor(190, 150, 90));
        g.drawRect(2, 2, 10, 12);
        g.setBrush(Qt::white);
        g.drawRect(6, 6, 8, 9);
    } else {
        g.setBrush(Qt::white);
        g.drawRect(1, 1, 8, 10);
        g.drawRect(6, 5, 8, 10);
    }
    return p;
}

QPixmap switchPicture(const QString& key)
{
    QPixmap p = blank(13, 13);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const bool hot = key == u"imgCloseB";
    g.setPen(QColor(90, 90, 90));
    g.setBrush(hot ? QColor(220, 60, 50) : QColor(236, 233, 216));
    g.drawRoundedRect(QRectF(0.5, 0.5, 12, 12), 2, 2);
    g.setBrush(hot ? Qt::white : kBlue);
    g.setPen(QPen(hot ? Qt::white : kBlue, 1.6));
    if (key.startsWith(u"imgClose")) {
        g.drawLine(QPointF(3.5, 3.5), QPointF(9.5, 9.5));
        g.drawLine(QPointF(9.5, 3.5), QPointF(3.5, 9.5));
    } else {
        QPainterPath tri;
        if (key == u"imgDown") {  // unrolled: the switch rolls it up
            tri.moveTo(3, 8.5); tri.lineTo(10, 8.5); tri.lineTo(6.5, 4);
        } else {
            tri.moveTo(3, 4.5); tri.lineTo(10, 4.5); tri.lineTo(6.5, 9);
        }
        g.setPen(Qt::NoPen);
        g.drawPath(tri);
    }
    return p;
}

QPixmap header()
{
    QPixmap p(64, 19);
    QPainter g(&p);
    QLinearGradient grad(0, 0, 0, 19);
    grad.setColorAt(0, QColor(250, 250, 245));
    grad.setColorAt(1, QColor(200, 198, 186));
    g.fillRect(p.rect(), grad);
    g.setPen(QColor(150, 150, 150));
    g.drawLine(0, 18, 63, 18);
    return p;
}

QPixmap make(const QString& key)
{
    if (key == u"header") return header();
    if (key.startsWith(u"img")) return switchPicture(key);
    if (key == u"Open") return folder();
    if (key == u"Save" || key == u"Export") return disk();
    if (key == u"Cut") return scissors();
    if (key == u"Copy") return pages(false);
    if (key == u"Paste") return pages(true);
    if (key == u"Bold") return letter(QStringLiteral("B"), true, false, false);
    if (key == u"Italic") return letter(QStringLiteral("I"), false, true, false);
    if (key == u"Underline") return letter(QStringLiteral("U"), false, false, true);
    if (key == u"Align Left") return lines(Qt::AlignLeft, false);
    if (key == u"Center") return lines(Qt::AlignHCenter, false);
    if (key == u"Align Right") return lines(Qt::AlignRight, false);
    if (key == u"lt") return lines(Qt::AlignLeft, true);
    return blank(16, 16);
}

}  // namespace

QPixmap PadPicture(const QString& key)
{
    static std::map<QString, QPixmap> cache;
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, make(key)).first;
    return it->second;
}

}  // namespace reminders
