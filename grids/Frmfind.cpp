/*
 * Searches the grid cell by cell from a remembered position and opens the first matching cell for
 * editing with the found text selected. FrmFindDialogShow must supply the grid first, as
 * cmdfind_Click does nothing without one. Each click takes its row from the grid and its column
 * from FindCol_, which a match leaves one past the found cell. The search stops at the grid's edge
 * and does not wrap.
 */
#include "grids/Frmfind.h"

#include "platform/grid/FlexGrid.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WindowGuards.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace grids {

using platform::TwipsToPixelsX;
using platform::TwipsToPixelsY;

Frmfind::Frmfind(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frmfind"));
    setWindowTitle(QStringLiteral("Find"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    platform::KeepUnminimised(*this);
    setFixedSize(TwipsToPixelsX(5625), TwipsToPixelsY(1470));

    Label1 = new QLabel(QStringLiteral("Find What"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 12, 62, 18);
    txtfindstr = new QLineEdit(this);
    txtfindstr->setObjectName(QStringLiteral("txtfindstr"));
    txtfindstr->setGeometry(72, 10, 200, 22);
    cmdfind = new QPushButton(QStringLiteral("Find Next"), this);
    cmdfind->setObjectName(QStringLiteral("cmdfind"));
    cmdfind->setGeometry(284, 8, 84, 25);
    cmdfind->setDefault(true);
    cmdfind->setAutoDefault(true);
    cmdexit = new QPushButton(QStringLiteral("Cancel"), this);
    cmdexit->setObjectName(QStringLiteral("cmdexit"));
    cmdexit->setGeometry(284, 38, 84, 25);
    // Without auto-default, Enter still triggers Find Next while Cancel has the focus.
    cmdexit->setAutoDefault(false);
    Frame1 = new QGroupBox(QStringLiteral("Direnction"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(150, 36, 124, 52);
    optup = new QRadioButton(QStringLiteral("&Up"), Frame1);
    optup->setObjectName(QStringLiteral("optup"));
    optup->setGeometry(8, 20, 50, 22);
    optdown = new QRadioButton(QStringLiteral("&Down"), Frame1);
    optdown->setObjectName(QStringLiteral("optdown"));
    optdown->setGeometry(60, 20, 60, 22);
    // The two buttons exclude each other through their shared parent, so cmdfind_Click needs to
    // read only optup.
    optdown->setChecked(true);
    chkmatchcase = new QCheckBox(QStringLiteral("Match &Case"), this);
    chkmatchcase->setObjectName(QStringLiteral("chkmatchcase"));
    chkmatchcase->setGeometry(8, 50, 120, 22);

    connect(txtfindstr, &QLineEdit::textChanged, this, &Frmfind::txtfindstr_Change);
    connect(cmdfind, &QPushButton::clicked, this, &Frmfind::cmdfind_Click);
    connect(cmdexit, &QPushButton::clicked, this, &Frmfind::cmdexit_Click);
}

void Frmfind::FrmFindDialogShow(platform::grid::FlexGrid* vGrid)
{
    FindGrid = vGrid;
    FindRow_ = vGrid ? vGrid->Row() : 0;
    FindCol_ = vGrid ? vGrid->Col() : 0;
}

// Runs only when the text changes, so the button is still enabled before the first typing;
// cmdfind_Click therefore checks for an empty text itself.
void Frmfind::txtfindstr_Change() { cmdfind->setEnabled(!txtfindstr->text().isEmpty()); }

void Frmfind::cmdfind_Click()
{
    platform::grid::FlexGrid* g = FindGrid;
    if (!g) return;
    const QString what = txtfindstr->text();
    // An empty text matches nothing (it would otherwise "match" every cell).
    if (what.isEmpty()) return;
    FindRow_ = g->Row();
    const Qt::CaseSensitivity cs = chkmatchcase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const bool up = optup->isChecked();
    // The last row is included in the search; going up, that is row 0, so fixed rows are searched
    // too.
    const int last = up ? 0 : g->Rows() - 1;
    const int step = up ? -1 : 1;
    for (int r = int(FindRow_); up ? r >= last : r <= last; r += step) {
        // Only the starting row begins at FindCol_. After a match in the last column that equals
        // Cols(), so the inner loop makes no pass and the search moves to the next row.
        const int first = r == int(FindRow_) ? int(FindCol_) : 0;
        for (int c = std::max(0, first); c < g->Cols(); ++c) {
            if (g->ColHidden(c)) continue;
            const qsizetype at = g->TextMatrix(r, c).indexOf(what, 0, cs);
            if (at < 0) continue;
            g->Select(r, c);
            g->EditCell();
            // The selection belongs to the cell editor, so it is set after EditCell. Finding "ta"
            // in "Total" gives start 2 and length 2.
            g->SetEditSelStart(int(at));
            g->SetEditSelLength(int(what.size()));
            g->SetTopRow(r);
            FindRow_ = r;
            FindCol_ = c + 1;
            return;
        }
        // After a search without a match, the next click starts at column 0 of the grid's current
        // row.
        FindCol_ = 0;
    }
    platform::MsgBox(QStringLiteral("Can not find \"") + what + u'"', platform::vbInformation);
}

}  // namespace grids
