// Shows every style of the button in every colour scheme and look, with the
// caption bar and the input boxes; --page grids shows the two grid controls
// instead. --screenshot FILE renders the page to a PNG.
#include "GridsPage.h"
#include "controls/TextBoxes.h"
#include "controls/b8SideTab.h"
#include "controls/cmd.h"
#include "platform/Error.h"
#include "platform/os/Files.h"

#include <QApplication>
#include <QBuffer>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <cstdio>

using namespace controls;

namespace {

const char* kLooks[] = {"normal", "hover", "pressed", "disabled"};

QImage SamplePicture()
{
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(QColor(192, 192, 192));  // the mask colour: transparent
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 120, 215));
    p.drawEllipse(1, 1, 14, 14);
    p.setBrush(QColor(250, 200, 40));
    p.drawRect(5, 5, 6, 6);
    return img;
}

cmd* MakeButton(QWidget* parent, int style, int scheme, int look, const QString& caption)
{
    auto* b = new cmd(parent);
    b->setObjectName(QStringLiteral("cmdStyle%1Scheme%2%3").arg(style).arg(scheme).arg(kLooks[look]));
    b->SetButtonType(style);
    b->SetColorScheme(scheme);
    if (scheme == 2) {
        b->SetBackColor(0xB48246);  // steel blue
        b->SetBackOver(0xD2A56E);
        b->SetForeColor(0xFFFFFF);
        b->SetForeOver(0x000000);
    }
    b->SetCaption(caption);
    b->setFixedSize(84, 26);
    if (look == 3) b->setEnabled(false);
    return b;
}

// The window as a PNG file, written whole; the exit status.
int SaveShot(QWidget& window, const QString& path)
{
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !window.grab().toImage().save(&buffer, "PNG")) {
        std::fprintf(stderr, "gallery: the screenshot cannot be made\n");
        return 1;
    }
    try {
        platform::WriteChosenFile(path, png);
    } catch (const platform::Error& e) {
        std::fprintf(stderr, "gallery: %s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QString screenshot, page;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--screenshot" && i + 1 < args.size()) screenshot = args[++i];
        else if (args[i] == "--page" && i + 1 < args.size() && args[i + 1] == "grids") page = args[++i];
        else if (args[i] == "--help") {
            std::puts("gallery [--page grids] [--screenshot FILE]");
            return 0;
        } else {
            std::fprintf(stderr, "gallery: unknown argument %s\n", qPrintable(args[i]));
            return 2;
        }
    }

    if (page == "grids") {
        QWidget* grids = MakeGridsPage();
        grids->show();
        if (screenshot.isEmpty()) return app.exec();
        QTimer::singleShot(100, &app, &QCoreApplication::quit);
        app.exec();
        const int status = SaveShot(*grids, screenshot);
        delete grids;
        return status;
    }

    QWidget window;
    window.setObjectName("frmGallery");
    window.setWindowTitle("Controls gallery");
    auto* grid = new QGridLayout(&window);
    grid->setSpacing(4);

    // Scheme 4 takes the container's colours: its column sits on a coloured panel.
    QPalette warm = window.palette();
    warm.setColor(QPalette::Window, QColor(238, 226, 200));
    warm.setColor(QPalette::WindowText, QColor(90, 40, 0));

    std::vector<std::pair<cmd*, int>> looks;
    for (int scheme = 1; scheme <= 4; ++scheme)
        for (int look = 0; look < 4; ++look) {
            auto* head = new QLabel(QStringLiteral("scheme %1\n%2").arg(scheme).arg(kLooks[look]));
            head->setAlignment(Qt::AlignCenter);
            grid->addWidget(head, 0, 1 + (scheme - 1) * 4 + look);
        }
    const QImage picture = SamplePicture();
    for (int style = 1; style <= 14; ++style) {
        grid->addWidget(new QLabel(QStringLiteral("style %1").arg(style)), style, 0);
        for (int scheme = 1; scheme <= 4; ++scheme)
            for (int look = 0; look < 4; ++look) {
                QWidget* cell = new QWidget;
                if (scheme == 4) {
                    cell->setAutoFillBackground(true);
                    cell->setPalette(warm);
                }
                cell->setFixedSize(90, 30);
                cmd* b = MakeButton(cell, style, scheme, look, style % 3 == 0 ? QStringLiteral("&Open") : QStringLiteral("E&xit"));
                b->move(3, 2);
                if (style == 10 || style == 9) b->SetPictureNormal(Picture::FromBitmap(picture));
                grid->addWidget(cell, style, 1 + (scheme - 1) * 4 + look);
                if (look == 1 || look == 2) looks.push_back({b, look});
            }
    }

    // Pictures and effects on style 2.
    int col = 1;
    const char* effects[] = {"None", "Raised", "Sunken", "Shadow"};
    for (int fx = 0; fx < 4; ++fx) {
        auto* b = new cmd;
        b->setObjectName(QStringLiteral("cmdEffect%1").arg(fx));
        b->SetCaption(QString::fromLatin1(effects[fx]));
        b->SetSpecialEffect(fx);
        b->SetPictureNormal(Picture::FromBitmap(picture));
        b->setFixedSize(84, 26);
        grid->addWidget(b, 15, col++);
    }
    for (int pos = 0; pos <= 4; ++pos) {
        auto* b = new cmd;
        b->setObjectName(QStringLiteral("cmdPicPos%1").arg(pos));
        b->SetCaption(QStringLiteral("Pos %1").arg(pos));
        b->SetPicturePosition(pos);
        b->SetPictureNormal(Picture::FromBitmap(picture));
        b->setFixedSize(84, pos == 2 || pos == 3 ? 44 : 26);
        grid->addWidget(b, 15, col++);
    }
    auto* check = new cmd;
    check->setObjectName("cmdCheck");
    check->SetCaption("Check &box");
    check->SetCheckBoxBehaviour(true);
    check->SetValue(true);
    check->setFixedSize(84, 26);
    grid->addWidget(check, 15, col++);
    auto* def = new cmd;
    def->setObjectName("cmdDefault");
    def->SetCaption("&Default");
    def->SetDefault(true);
    def->setFixedSize(84, 26);
    grid->addWidget(def, 15, col++);

    // The caption bars and the input boxes.
    QFont tahoma("Tahoma");
    tahoma.setPointSizeF(8.25);
    tahoma.setBold(true);
    const std::pair<const char*, uint32_t> bars[] = {{"Category", 0xFFFFFF}, {"F3 For Search By Keyword", 0}, {"Records : 995", 0xFFFFFF}};
    int barCol = 1;
    for (auto [caption, color] : bars) {
        auto* bar = new b8SideTab;
        bar->setObjectName(QStringLiteral("b8SideTab%1").arg(barCol));
        bar->setFont(tahoma);
        bar->SetCaption(QString::fromLatin1(caption));
        bar->SetForeColor(color);
        bar->setFixedSize(260, 23);
        grid->addWidget(bar, 16, barCol, 1, 3);
        barCol += 3;
    }
    auto* contracted = new b8SideTab;
    contracted->setObjectName("b8SideTabContracted");
    contracted->setFont(tahoma);
    contracted->SetCaption("Contracted");
    contracted->SetExpanded(false);
    contracted->setFixedSize(170, 23);
    grid->addWidget(contracted, 16, barCol, 1, 2);
    barCol += 2;
    auto* date = new DateCtl;
    date->setObjectName("fromdt");
    date->SetText("05/06/2023");
    date->setFixedSize(90, 22);
    grid->addWidget(date, 16, barCol++);
    auto* number = new NumInt;
    number->setObjectName("txtNumber");
    number->SetText("995");
    number->setFixedSize(90, 22);
    grid->addWidget(number, 16, barCol++);
    auto* text = new StringCtl;
    text->setObjectName("txtName");
    text->SetText("Ram Kumar (Huf)");
    text->setFixedSize(120, 22);
    grid->addWidget(text, 16, barCol++, 1, 2);

    window.show();
    QApplication::processEvents();
    for (auto [b, look] : looks) b->PreviewLook(look == 2 ? 2 : 0, look == 1);

    if (screenshot.isEmpty()) return app.exec();

    // Let the first hover-timer ticks pass so nothing changes afterwards, then draw the looks again.
    QTimer::singleShot(50, &app, &QCoreApplication::quit);
    app.exec();
    for (auto [b, look] : looks) b->PreviewLook(look == 2 ? 2 : 0, look == 1);
    QApplication::processEvents();
    return SaveShot(window, screenshot);
}
