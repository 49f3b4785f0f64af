// The grids at 10,000 rows x 20 columns: fill, one auto-filter choice, the
// aggregate over a full column, and the Excel, HTML and XML exports. Each
// step is timed in the process and set against a baseline measured in the
// same run: the least work a step of its kind must do (the same texts
// stored, compared, summed or written as plain bytes).
//
//   bench_grids [--rows N] [--only fill]
//
// --only fill builds the grid and stops: the process to hold against a bare
// start for the grid's memory (against 'bench_grids --rows 0 --only fill').

#include "grids/GridExports.h"
#include "grids/GridHtml.h"
#include "grids/QorGridControl.h"
#include "platform/excel/Sheet.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/Popup.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <vector>

namespace fg = platform::grid;

namespace {

volatile size_t sink = 0;  // keeps the baselines' results alive

double ms(const std::function<void()>& run)
{
    QElapsedTimer t;
    t.start();
    run();
    return double(t.nsecsElapsed()) / 1e6;
}

long rssKb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> v = f.readAll().split(' ');
    return v.size() > 1 ? v[1].toLong() * 4 : 0;
}

const char* kCities[] = {"Pune", "Mumbai", "Delhi", "Chennai", "Kolkata", "Jaipur", "Surat", "Nagpur", "Indore", "Bhopal"};

QString cellText(int r, int c)
{
    switch (c) {
    case 0: return QString::number(r);
    case 1: return QStringLiteral("C%1").arg(r, 5, 10, QChar(u'0'));
    case 2: return QStringLiteral("Client Name %1 & Sons").arg(r);
    case 3: return QString::fromLatin1(kCities[r % 10]);
    case 4: return QStringLiteral("%1/%2/20%3").arg(1 + r % 28, 2, 10, QChar(u'0')).arg(1 + r % 12, 2, 10, QChar(u'0')).arg(10 + r % 15);
    case 5: return r % 2 ? QStringLiteral("-1") : QStringLiteral("0");
    default: return QString::number((r * 37 + c * 101) % 100000 / 100.0, 'f', 2);
    }
}

// A limit below 0: no target for the step.
void report(const char* step, double took, double base, double limit)
{
    std::printf("%-10s %9.2f ms   baseline %8.2f ms   ratio %7.2f   ", step, took, base, base > 0 ? took / base : 0.0);
    if (limit < 0) std::printf("(no target)\n");
    else std::printf("target <= %.0f ms %s\n", limit, took <= limit ? "ok" : "MISSED");
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int rows = 10000;
    const int cols = 20;
    bool fillOnly = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == u"--rows" && i + 1 < args.size()) rows = args[++i].toInt();
        else if (args[i] == u"--only" && i + 1 < args.size() && args[i + 1] == u"fill") { fillOnly = true; ++i; }
        else {
            std::fprintf(stderr, "usage: bench_grids [--rows N] [--only fill]\n");
            return 2;
        }
    }

    const long before = rssKb();
    grids::QorGridControl control;
    control.resize(1200, 700);
    fg::FlexGrid& g = *control.FlexGrid();
    std::vector<QString> plain;  // the baseline: the same texts in a plain array
    const double fillBase = ms([&] {
        plain.reserve(size_t(rows + 1) * cols);
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c < cols; ++c) plain.push_back(cellText(r, c));
    });
    const double fill = ms([&] {
        g.SetRedraw(false);
        g.SetRows(rows + 1);
        g.SetCols(cols);
        g.SetFixedRows(1);
        g.SetFixedCols(1);
        for (int c = 0; c < cols; ++c) g.SetTextMatrix(0, c, QStringLiteral("Column %1").arg(c));
        for (int r = 1; r <= rows; ++r)
            for (int c = 0; c < cols; ++c) g.SetTextMatrix(r, c, cellText(r, c));
        g.SetColDataType(5, fg::flexDTBoolean);
        g.SetColDataType(4, fg::flexDTDate);
        g.SetRedraw(true);
    });
    control.show();
    QApplication::processEvents();
    const long after = rssKb();
    std::printf("grid %d x %d: memory %.1f MB (process grew from %.1f to %.1f MB; target <= 100 MB)\n", rows, cols,
                (after - before) / 1024.0, before / 1024.0, after / 1024.0);
    if (fillOnly) return 0;
    report("fill", fill, fillBase, -1);

    // One auto-filter choice: "Pune" in the city column.
    control.FlexGrid()->Select(1, 3);
    auto* autoFilter = control.findChild<QCheckBox*>(QStringLiteral("ChkAutoFilter"));
    autoFilter->click();
    QApplication::processEvents();
    QStringList cities;
    const double filterBase = ms([&] {
        std::vector<int> hide;
        for (int r = 1; r <= rows; ++r)
            if (plain[size_t(r) * cols + 3].compare(u"Pune", Qt::CaseInsensitive) != 0) hide.push_back(r);
        sink = sink + hide.size();
    });
    // The press on the header opens the value list; "Pune" is chosen in it.
    platform::SetPopupChooser([](QMenu& m, const QPoint&) -> QAction* {
        for (QAction* a : m.actions())
            if (a->data().toString() == u"Pune") return a;
        return nullptr;
    });
    const QPoint header = g.visualRect(g.Model()->index(0, 3)).center();
    const double filter = ms([&] {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(header), QPointF(g.viewport()->mapToGlobal(header)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(g.viewport(), &press);
        QApplication::processEvents();
    });
    platform::SetPopupChooser({});
    int shown = 0;
    for (int r = 1; r <= rows; ++r) shown += !g.RowHidden(r);
    std::printf("filter: %d rows shown\n", shown);
    report("filter", filter, filterBase, 50);
    autoFilter->click();  // off again: every row shown

    // The aggregate over a full column: the selection from row 1 to the last.
    const double aggregateBase = ms([&] {
        double sum = 0;
        for (int r = 1; r <= rows; ++r) sum += plain[size_t(r) * cols + 10].toDouble();
        sink = sink + size_t(sum);
    });
    const double aggregate = ms([&] { g.Select(1, 10, rows, 10); });
    std::printf("aggregate: %s\n", qPrintable(control.findChild<QLabel*>(QStringLiteral("lblsum"))->text()));
    report("aggregate", aggregate, aggregateBase, 50);

    QTemporaryDir dir;
    // Exports; the baseline writes the same number of bytes as one plain file.
    auto plainWrite = [&](qint64 bytes) {
        return ms([&] {
            QSaveFile f(dir.filePath(QStringLiteral("plain.bin")));
            f.open(QIODevice::WriteOnly);
            const QByteArray block(1 << 16, 'x');
            for (qint64 n = 0; n < bytes; n += block.size()) f.write(block.constData(), std::min<qint64>(block.size(), bytes - n));
            f.commit();
        });
    };
    const QString xlsx = dir.filePath(QStringLiteral("grid.xlsx"));
    const double excel = ms([&] {
        platform::excel::WriteWorkbook(xlsx, grids::ExcelSheet(g, QStringLiteral("Grid"), QString(), true, false));
    });
    report("excel", excel, plainWrite(QFile(xlsx).size()), 1000);
    const QString htm = dir.filePath(QStringLiteral("grid.htm"));
    const double html = ms([&] { grids::SaveFlexGridToHTML(g, htm); });
    report("html", html, plainWrite(QFile(htm).size()), 1000);
    const QString xmlFile = dir.filePath(QStringLiteral("grid.xml"));
    const double xml = ms([&] {
        QSaveFile f(xmlFile);
        f.open(QIODevice::WriteOnly);
        f.write(grids::GridXml(g));
        f.commit();
    });
    report("xml", xml, plainWrite(QFile(xmlFile).size()), 1000);
    std::printf("files: xlsx %.1f MB, html %.1f MB, xml %.1f MB\n", QFile(xlsx).size() / 1048576.0,
                QFile(htm).size() / 1048576.0, QFile(xmlFile).size() / 1048576.0);
    return 0;
}
