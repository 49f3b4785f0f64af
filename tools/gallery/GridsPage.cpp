// The gallery's grid page: the full grid control and the light grid over a
// few hundred clients, so every button and menu can be tried by hand.
#include "GridsPage.h"

#include "grids/QorGrid.h"
#include "grids/QorGridControl.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/Colors.h"

#include <QLabel>
#include <QVBoxLayout>

namespace fg = platform::grid;

namespace {

const char* kFirst[] = {"Aarav", "Vivaan", "Aditya", "Ishaan", "Kavya", "Ananya", "Diya", "Meera", "Rohan", "Sanjay",
                        "Priya", "Neha", "Rahul", "Vikram", "Pooja", "Suresh", "Lakshmi", "Arjun", "Nisha", "Kiran"};
const char* kLast[] = {"Mehta", "Shah", "Patel", "Sharma", "Iyer", "Reddy", "Gupta", "Joshi", "Kulkarni", "Nair",
                       "Desai", "Rao", "Banerjee", "Chopra", "Malhotra"};
const char* kKinds[] = {"Individual", "HUF", "Firm", "Company", "Trust", "LLP"};
const char* kCities[] = {"Pune", "Mumbai", "Ahmedabad", "Chennai", "Kolkata", "Jaipur", "Delhi", "Hyderabad"};
const char* kStatus[] = {"Filed", "Pending", "Notice", "Filed", "Refund due"};

// A small fixed sequence, so that every run shows the same clients.
struct Sequence {
    uint32_t s = 20240401u;
    uint32_t next()
    {
        s = s * 1664525u + 1013904223u;
        return s >> 8;
    }
};

QString money(double v) { return QLocale(QLocale::English, QLocale::India).toString(v, 'f', 2); }

// Clients grouped by city: a merged heading row per city, then its clients.
void fillClients(fg::FlexGrid& g, int clients, bool headings)
{
    const QStringList heads = {"#", "Code", "Client Name", "Status", "City", "Assessment Year", "Filed On", "Tax Paid",
                               "Refund", "Fee Paid", "Remarks"};
    Sequence seq;
    g.SetRedraw(false);
    g.SetCols(int(heads.size()));
    g.SetFixedCols(1);
    g.SetFixedRows(headings ? 2 : 1);
    const int header = g.FixedRows() - 1;
    g.SetRows(g.FixedRows());
    if (headings) {
        // The top fixed row groups the columns under merged headings.
        const QStringList groups = {"", "Client", "Client", "Client", "Client", "Return", "Return", "Accounts",
                                    "Accounts", "Accounts", ""};
        for (int c = 0; c < groups.size(); ++c) g.SetTextMatrix(0, c, groups[c]);
        g.SetMergeRow(0, true);
    }
    for (int c = 0; c < heads.size(); ++c) g.SetTextMatrix(header, c, heads[c]);
    g.SetMergeCells(fg::flexMergeFree);
    int number = 0;
    for (const char* city : kCities) {
        if (headings) {
            const int r = g.Rows();
            g.SetRows(r + 1);
            for (int c = 1; c < g.Cols(); ++c) g.SetTextMatrix(r, c, QString::fromLatin1(city));
            g.SetMergeRow(r, true);
            g.SetCell(fg::flexcpFontBold, r, 1, r, g.Cols() - 1, true);
            g.SetCell(fg::flexcpBackColor, r, 1, r, g.Cols() - 1, platform::RGB(255, 242, 204));
            g.SetCell(fg::flexcpAlignment, r, 1, r, g.Cols() - 1, fg::flexAlignCenterCenter);
        }
        for (int i = 0; i < clients / int(std::size(kCities)); ++i) {
            const int r = g.Rows();
            g.SetRows(r + 1);
            ++number;
            const double tax = (seq.next() % 2500000) / 10.0;
            const double refund = seq.next() % 4 == 0 ? (seq.next() % 90000) / 10.0 : 0.0;
            const QStringList row = {
                QString::number(number),
                QStringLiteral("C%1").arg(1000 + number),
                QStringLiteral("%1 %2%3")
                    .arg(QString::fromLatin1(kFirst[seq.next() % std::size(kFirst)]),
                         QString::fromLatin1(kLast[seq.next() % std::size(kLast)]),
                         seq.next() % 5 == 0 ? QStringLiteral(" (") + QString::fromLatin1(kKinds[seq.next() % 6]) + u')' : QString()),
                QString::fromLatin1(kStatus[seq.next() % std::size(kStatus)]),
                QString::fromLatin1(city),
                QStringLiteral("20%1-%2").arg(20 + int(seq.next() % 5)).arg(21 + int(seq.next() % 5)),
                QStringLiteral("%1/%2/2024").arg(1 + seq.next() % 28, 2, 10, QChar(u'0')).arg(1 + seq.next() % 12, 2, 10, QChar(u'0')),
                money(tax),
                refund > 0 ? money(refund) : QString(),
                seq.next() % 3 ? QStringLiteral("-1") : QStringLiteral("0"),
                seq.next() % 7 == 0 ? QStringLiteral("Scrutiny <143(2)> & reply") : QString()};
            for (int c = 0; c < row.size(); ++c) g.SetTextMatrix(r, c, row[c]);
        }
    }
    g.SetColDataType(6, fg::flexDTDate);
    g.SetColDataType(9, fg::flexDTBoolean);
    for (int c : {7, 8}) g.SetColAlignment(c, fg::flexAlignRightCenter);
    g.SetColAlignment(9, fg::flexAlignCenterCenter);
    g.SetCell(fg::flexcpFontBold, 0, 0, header, g.Cols() - 1, true);
    const int widths[] = {500, 800, 2600, 1200, 1100, 1500, 1300, 1300, 1100, 900, 2700};
    for (int c = 0; c < g.Cols(); ++c) {
        g.SetColWidth(c, widths[c]);
        g.SetFixedAlignment(c, fg::flexAlignCenterCenter);
    }
    g.SetRedraw(true);
}

}  // namespace

QWidget* MakeGridsPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("frmGalleryGrids"));
    page->setWindowTitle(QStringLiteral("Grids gallery"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    auto* fullLabel = new QLabel(QStringLiteral("Full grid control (QorGridControl): 320 clients in 8 cities"));
    layout->addWidget(fullLabel);
    auto* full = new grids::QorGridControl;
    full->setObjectName(QStringLiteral("QorGridControl1"));
    fillClients(*full->FlexGrid(), 320, true);
    full->FlexGrid()->SetEditable(fg::flexEDKbdMouse);
    full->setMinimumSize(1100, 380);
    layout->addWidget(full, 3);
    auto* lightLabel = new QLabel(QStringLiteral("Light grid control (QorGrid): 240 clients"));
    layout->addWidget(lightLabel);
    auto* light = new grids::QorGrid;
    light->setObjectName(QStringLiteral("QorGrid1"));
    fillClients(*light->FlexGrid(), 240, false);
    light->setMinimumSize(1100, 260);
    layout->addWidget(light, 2);
    page->resize(1160, 760);
    // A selection, so the aggregate label shows.
    full->FlexGrid()->Select(4, 7, 12, 7);
    light->FlexGrid()->Select(3, 2);
    return page;
}
