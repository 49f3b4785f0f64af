#include "circulars/frmCirculars.h"

#include "circulars/ListView.h"
#include "circulars/SmartBar.h"
#include "circulars/WordSearch.h"
#include "controls/Placement.h"
#include "controls/TextBoxes.h"
#include "controls/b8SideTab.h"
#include "controls/cmd.h"
#include "platform/Error.h"
#include "platform/SkipFailure.h"
#include "platform/db/ServerAway.h"
#include "platform/editor/DocumentEditor.h"
#include "platform/os/Launcher.h"
#include "platform/os/Paths.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Events.h"
#include "platform/utility/SuiteUtility.h"
#include "shell/Components.h"
#include "shell/Database.h"
#include "shell/Globals.h"
#include "shell/MDIMain.h"
#include "shell/WindowHelpers.h"

#include <algorithm>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTreeView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QStandardItemModel>
#include <QTimer>

using platform::SkipFailure;

namespace circulars {

namespace {

int px(int twips) { return platform::TwipsToPixelsX(twips); }
int py(int twips) { return platform::TwipsToPixelsY(twips); }
int tx(int pixels) { return platform::PixelsToTwipsX(pixels); }
int ty(int pixels) { return platform::PixelsToTwipsY(pixels); }

void place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(px(left), py(top), px(width), py(height));
}

void Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }

void DefaultPointer()
{
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

// A drop-down list finds its entries without regard to case.
class CaselessModel : public QStandardItemModel {
public:
    using QStandardItemModel::QStandardItemModel;
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits,
                          Qt::MatchFlags flags) const override
    {
        if ((flags & Qt::MatchTypeMask) != Qt::MatchExactly || value.typeId() != QMetaType::QString)
            return QStandardItemModel::match(start, role, value, hits, flags);
        QModelIndexList out;
        const QString text = value.toString();
        for (int r = start.row(); r < rowCount() && (hits < 0 || out.size() < hits); ++r) {
            const QModelIndex i = index(r, start.column());
            if (i.data(role).toString().compare(text, Qt::CaseInsensitive) == 0) out << i;
        }
        return out;
    }
};

QComboBox* DropDownList(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setModel(new CaselessModel(c));
    c->setEditable(false);
    return c;
}

// A wrapped label whose lines break only at blanks: a date such as
// "11-Apr-2017" stays whole on one line.
class BlankBreakLabel : public QLabel {
public:
    using QLabel::QLabel;

    static QStringList Lines(const QString& text, const QFontMetrics& fm, int width)
    {
        QStringList lines;
        QString line;
        for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
            const QString longer = line.isEmpty() ? word : line + u' ' + word;
            if (!line.isEmpty() && fm.horizontalAdvance(longer) > width) {
                lines << line;
                line = word;
            } else {
                line = longer;
            }
        }
        if (!line.isEmpty()) lines << line;
        return lines;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QRect r = contentsRect();
        const QFontMetrics fm = fontMetrics();
        const QStringList lines = Lines(text(), fm, r.width());
        int y = r.top() + (r.height() - fm.height() * int(lines.size())) / 2;
        p.setPen(palette().color(foregroundRole()));
        for (const QString& line : lines) {
            p.drawText(QRect(r.left(), y, r.width(), fm.height()), Qt::AlignHCenter | Qt::AlignTop, line);
            y += fm.height();
        }
    }
};

QLabel* Label(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// The row icon of the list: a page with a folded corner.
QIcon PageIcon()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 120), 1.5));
    p.setBrush(Qt::white);
    const QPointF page[] = {{7, 3}, {20, 3}, {26, 9}, {26, 29}, {7, 29}};
    p.drawPolygon(page, 5);
    p.setPen(QPen(QColor(180, 40, 40), 1.5));
    for (int y = 13; y <= 25; y += 4) p.drawLine(11, y, 22, y);
    return QIcon(pm);
}

// The image strip of the view combo: pictures 2 to 4 show detail, list and large icons.
QList<QIcon> ViewImages()
{
    QList<QIcon> out;
    for (int i = 0; i < 5; ++i) {
        QPixmap pm(16, 16);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setPen(QColor(40, 60, 120));
        p.setBrush(QColor(120, 150, 210));
        if (i == 2) {
            for (int y = 2; y < 16; y += 4) p.drawRect(1, y, 13, 2);
        } else if (i == 3) {
            for (int y = 2; y < 16; y += 4) {
                p.drawRect(1, y, 2, 2);
                p.drawLine(5, y + 1, 14, y + 1);
            }
        } else if (i == 4) {
            p.drawRect(1, 1, 5, 5);
            p.drawRect(9, 1, 5, 5);
            p.drawRect(1, 9, 5, 5);
            p.drawRect(9, 9, 5, 5);
        }
        out << QIcon(pm);
    }
    return out;
}

void SetWhite(QWidget* w)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::white);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

void SetFore(QWidget* w, uint32_t ole)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, platform::OleColor(ole));
    w->setPalette(pal);
}

}  // namespace

template <typename F> void frmCirculars::guarded(F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        DefaultPointer();
        if (!platform::db::ReportServerAway(e)) platform::ShowFailure(e, platform::vbCritical);
    }
}

frmCirculars::frmCirculars(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmCirculars"));
    setWindowTitle(QStringLiteral("Circulars"));
    // The window's design font; the common look changes its face, not its size.
    QFont design(QStringLiteral("MS Sans Serif"));
    design.setPointSizeF(8.25);
    setFont(design);
    build();
}

frmCirculars::~frmCirculars() = default;

void frmCirculars::build()
{
    resize(px(11520), py(8000));
    // The window's own fore colour; its controls keep theirs.
    setProperty("ForeColor", 0x000000FFu);

    b8SideTab1_ = controls::PlaceSideTab(this, QStringLiteral("b8SideTab1"),
                                         controls::StoredSideTab(QStringLiteral("Search"), 0xFFFFFF), QRect());
    b8SideTab1_->SetLeft(0);
    b8SideTab1_->SetTop(0);
    b8SideTab1_->SetWidth(3255);
    b8SideTab1_->SetHeight(345);
    b8SideTab2_ = controls::PlaceSideTab(this, QStringLiteral("b8SideTab2"),
                                         controls::StoredSideTab(QStringLiteral("Description"), 0xFFFFFF), QRect());
    b8SideTab2_->SetLeft(3270);
    b8SideTab2_->SetTop(0);
    b8SideTab2_->SetWidth(8175);
    b8SideTab2_->SetHeight(345);

    picture1_ = new QWidget(this);
    picture1_->setObjectName(QStringLiteral("Picture1"));
    SetWhite(picture1_);
    place(picture1_, 0, 345, 3255, 7600);

    auto frame = [this](const char* name, int top, int height) {
        auto* f = new QFrame(picture1_);
        f->setObjectName(QString::fromLatin1(name));
        f->setFrameShape(QFrame::StyledPanel);
        place(f, 60, top, 3135, height);
        frames_ << f;
        return f;
    };

    QFrame* f1 = frame("Frame1", 0, 690);
    combo1_ = DropDownList(f1, "Combo1");
    place(combo1_, 120, 180, 2895, 330);

    QFrame* f2 = frame("Frame2", 720, 720);
    place(Label(f2, "Label1", QStringLiteral("Year wise")), 120, 60, 2895, 240);
    cmbYear_ = DropDownList(f2, "CmbYear");
    place(cmbYear_, 120, 330, 2895, 330);

    QFrame* f3 = frame("Frame3", 1470, 870);
    place(Label(f3, "Label2", QStringLiteral("Containing in circular heading.")), 120, 60, 2895, 240);
    txtContain_ = new QLineEdit(f3);
    txtContain_->setObjectName(QStringLiteral("txtContain"));
    place(txtContain_, 120, 360, 2895, 330);

    QFrame* f4 = frame("Frame4", 2370, 1470);
    place(Label(f4, "Label3", QStringLiteral("Date wise")), 120, 60, 2895, 240);
    place(Label(f4, "Label4", QStringLiteral("From")), 120, 420, 540, 240);
    fromdt_ = new controls::DateCtl(f4);
    fromdt_->setObjectName(QStringLiteral("fromdt"));
    place(fromdt_, 720, 390, 1500, 315);
    place(Label(f4, "Label6", QStringLiteral("To")), 120, 870, 540, 240);
    todt_ = new controls::DateCtl(f4);
    todt_->setObjectName(QStringLiteral("todt"));
    place(todt_, 720, 840, 1500, 315);
    cmdGoDateFilter_ = controls::MakeButton(f4, "cmdGoDateFilter", QStringLiteral("&Go"));
    place(cmdGoDateFilter_, 2340, 600, 690, 375);

    QFrame* f5 = frame("Frame5", 3870, 1170);
    // As wide as the frame allows: its text is the longest of the pane.
    place(Label(f5, "Label7", QStringLiteral("Containing TEXT or PHRASE in file")), 60, 60, 3045, 240);
    txtSearch_ = new QLineEdit(f5);
    txtSearch_->setObjectName(QStringLiteral("txtSearch"));
    place(txtSearch_, 120, 420, 2100, 330);
    cmdSearch_ = controls::MakeButton(f5, "cmdSearch", QStringLiteral("&Go"));
    place(cmdSearch_, 2340, 390, 690, 375);

    cmdDisplayAll_ = controls::MakeButton(picture1_, "cmdDisplayAll", QStringLiteral("Display all Circulars"));
    place(cmdDisplayAll_, 135, 5100, 2985, 330);

    smartCombo_ = new SmartBar(picture1_);
    smartCombo_->setObjectName(QStringLiteral("SmartCombo"));
    place(smartCombo_, 135, 5445, 2985, 375);

    lblupdation_ = new BlankBreakLabel(picture1_);
    lblupdation_->setObjectName(QStringLiteral("lblupdation"));
    lblupdation_->setAlignment(Qt::AlignCenter);
    lblupdation_->setWordWrap(true);
    QFont bold(QStringLiteral("Verdana"));
    bold.setBold(true);
    lblupdation_->setFont(bold);
    SetFore(lblupdation_, 0x000000FFu);
    place(lblupdation_, 0, 5835, 3255, 480);
    lblupdation_->hide();

    pb_ = new QProgressBar(picture1_);
    pb_->setObjectName(QStringLiteral("PB"));
    pb_->setTextVisible(false);
    place(pb_, 135, 6390, 2985, 135);
    pb_->hide();
    pbLbl_ = Label(picture1_, "PB_lbl", QString());
    pbLbl_->setAlignment(Qt::AlignCenter);
    place(pbLbl_, 0, 6525, 3255, 285);
    pbLbl_->hide();

    cmdExit_ = controls::MakeButton(picture1_, "cmdExit", QStringLiteral("E&xit"));
    place(cmdExit_, 1027, 6900, 1200, 375);

    picture2_ = new QWidget(picture1_);
    picture2_->setObjectName(QStringLiteral("Picture2"));
    place(picture2_, 0, 7300, 3255, 330);
    label5_ = Label(picture2_, "Label5", QString());
    label5_->setAlignment(Qt::AlignCenter);
    SetFore(label5_, 0x000000C0u);
    place(label5_, 0, 45, 3255, 240);

    imgSplitter_ = new QFrame(this);
    imgSplitter_->setObjectName(QStringLiteral("imgSplitter"));
    imgSplitter_->setCursor(Qt::SizeHorCursor);
    place(imgSplitter_, 3270, 345, 60, 7600);
    imgSplitter_->installEventFilter(this);

    picSplitter_ = new QWidget(this);
    picSplitter_->setObjectName(QStringLiteral("picSplitter"));
    picSplitter_->hide();

    listView1_ = new ListView(this);
    listView1_->setObjectName(QStringLiteral("ListView1"));
    QFont listFont(QStringLiteral("Verdana"));
    listFont.setPointSizeF(8.25);
    listView1_->setFont(listFont);
    listView1_->SetItemIcon(PageIcon());
    for (int i = 0; i < 4; ++i) listView1_->AddColumn(QString(), 1440);
    place(listView1_, 3285, 345, 8175, 7600);

    connect(combo1_, &QComboBox::currentIndexChanged, this, [this] { guarded([this] { Combo1_Click(); }); });
    connect(cmbYear_, &QComboBox::currentIndexChanged, this, [this] { guarded([this] { CmbYear_Click(); }); });
    connect(cmdGoDateFilter_, &controls::cmd::Click, this, [this] { guarded([this] { cmdGoDateFilter_Click(); }); });
    connect(cmdDisplayAll_, &controls::cmd::Click, this, [this] { guarded([this] { cmdDisplayAll_Click(); }); });
    connect(txtContain_, &QLineEdit::textChanged, this, [this] { guarded([this] { txtContain_Change(); }); });
    connect(cmdSearch_, &controls::cmd::Click, this, [this] { cmdSearch_Click(); });
    connect(cmdExit_, &controls::cmd::Click, this, [this] { cmdExit_Click(); });
    connect(listView1_, &ListView::DblClick, this, [this] { ListView1_DblClick(); });
    connect(listView1_, &ListView::KeyPress, this, [this](int key) { ListView1_KeyPress(key); });
    connect(smartCombo_, &SmartBar::ToolPropertyChanged, this,
            [this](BarTool* tool, const QString& property) { SmartCombo_ToolPropertyChanged(tool, property); });
    txtSearch_->installEventFilter(this);
}

void frmCirculars::Form_Load()
{
    SkipFailure([this] { shell::ApplyFormStyle(this); });
    SkipFailure([this] {
        QPalette grey = picSplitter_->palette();
        grey.setColor(QPalette::Window, QApplication::palette().color(QPalette::Disabled, QPalette::Text));
        picSplitter_->setPalette(grey);
        picSplitter_->setAutoFillBackground(true);
        QPalette face = imgSplitter_->palette();
        face.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
        imgSplitter_->setPalette(face);
        imgSplitter_->setAutoFillBackground(true);
    });
    // The main window's inner height, in twips.
    int innerHeight = ty(height());
    if (shell::MDIMain* main = shell::CurrentMainWindow()) innerHeight = ty(main->MdiArea()->viewport()->height());
    SkipFailure([&] {
        const int top = b8SideTab1_->Height();
        place(picture1_, 0, top, tx(picture1_->width()), innerHeight - top);
        int mainWidth = tx(width());
        if (shell::MDIMain* main = shell::CurrentMainWindow()) mainWidth = tx(main->MdiArea()->viewport()->width());
        place(listView1_, tx(picture1_->width()), top, mainWidth - tx(picture1_->width()), innerHeight - top);
        SetWhite(listView1_->Report()->viewport());
        SetWhite(listView1_->Icons()->viewport());
        for (QFrame* f : frames_) SetWhite(f);
        SetWhite(picture1_);
    });
    SkipFailure([&] {
        const int top = innerHeight - ty(picture2_->height()) - 350;
        picture2_->move(picture2_->x(), py(top));
        cmdExit_->move(cmdExit_->x(), py(top) - cmdExit_->height() - py(100));
    });
    SkipFailure([this] {
        smartCombo_->ClearImages(0);
        smartCombo_->SetImageWidth(16);
        smartCombo_->SetImageHeight(16);
        smartCombo_->AddImage(0, ViewImages());
        smartCombo_->SetBackStyle(0);
        BarTool* combo = smartCombo_->AddTool(0, QStringLiteral("COMBO"), QString(), ddTTCombo);
        combo->SetToolWidth(330);
        if (BarTool* t = smartCombo_->ToolAt(QStringLiteral("COMBO"))) t->SetToolOption(1);
        const struct { const char* caption; int image; } items[] = {{"Detail", 2}, {"List", 3}, {"Large Icon", 4}};
        for (int i = 0; i < 3; ++i)
            combo->AddSubTool(0, QStringLiteral("ITEM_%1").arg(i + 1, 2, 10, QChar(u'0')),
                              QString::fromLatin1(items[i].caption), ddTTComboItem, items[i].image);
        combo->SetToolValue(combo->SubTools().front()->ToolCaption());
    });
    formLoaded_ = true;
    currentDocType_ = QStringLiteral("C");
    SkipFailure([this] {
        {
            const QSignalBlocker block(combo1_);
            combo1_->clear();
            combo1_->addItems({QStringLiteral("CIRCULAR"), QStringLiteral("NOTIFICATION")});
            combo1_->setCurrentIndex(-1);
        }
        guarded([this] { combo1_->setCurrentText(QStringLiteral("CIRCULAR")); });
    });
    SkipFailure([this] {
        if (cmbYear_->count() > 1) guarded([this] { cmbYear_->setCurrentIndex(1); });
    });
}

// ---- list --------------------------------------------------------------

void frmCirculars::FillGrid(const CircularFilter& filter)
{
    const QString word = currentDocType_ == u"C" ? QStringLiteral("Circulars") : QStringLiteral("Notification");
    listView1_->SetColumnText(1, word + QStringLiteral(" Heading"));
    listView1_->SetColumnText(2, word + QStringLiteral(" Date"));
    // The date column shows its whole header in the face really used.
    listView1_->SetColumnWidth(2, std::max(1440, listView1_->HeaderTextWidth(2)));
    Hourglass();
    listView1_->SetView(ListView::lvwReport);
    listView1_->Clear();
    platform::db::Recordset rs = CircularRows(filter);
    const int name = rs.indexOf(QStringLiteral("Cirname")), date = rs.indexOf(QStringLiteral("CirDate")),
              path = rs.indexOf(QStringLiteral("FrmPath")), kind = rs.indexOf(QStringLiteral("DocType"));
    long long rows = 0;
    for (; !rs.eof(); rs.moveNext(), ++rows)
        listView1_->AddItem(rs.field(name).text(), {rs.field(date).text(), rs.field(path).text(), rs.field(kind).text()});
    listView1_->SetColumnWidth(1, listView1_->WidthTwips() - listView1_->ColumnWidth(2) - 400);
    listView1_->SetColumnWidth(3, 0);
    listView1_->SetColumnWidth(4, 0);
    label5_->setText(QString::number(rows) + QStringLiteral(" file(s) found"));
    DefaultPointer();
}

void frmCirculars::ShowCirculars(CircularFilter filter)
{
    filter.kind = currentDocType_;
    FillGrid(filter);
}

std::optional<QString> frmCirculars::chosenYear() const
{
    if (cmbYear_->currentText() == u"#ALL") return std::nullopt;
    return cmbYear_->currentText();
}

void frmCirculars::FillYearList()
{
    {
        const QSignalBlocker block(cmbYear_);
        cmbYear_->clear();
        cmbYear_->addItem(QStringLiteral("#ALL"));
        cmbYear_->setCurrentIndex(-1);
    }
    const QStringList years = CircularYears(currentDocType_);
    bool added = false;
    {
        const QSignalBlocker block(cmbYear_);
        for (const QString& year : years) {
            if (year.isEmpty()) continue;
            cmbYear_->addItem(year);
            added = true;
        }
    }
    if (added) cmbYear_->setCurrentIndex(1);
}

// ---- filters -----------------------------------------------------------

void frmCirculars::ShowNotifications() { combo1_->setCurrentText(QStringLiteral("Notification")); }

void frmCirculars::Combo1_Click()
{
    if (!formLoaded_) return;
    if (combo1_->currentText() == u"NOTIFICATION") {
        lblupdation_->setText(QStringLiteral("Notification Updated upto 05-Apr-2017"));
        cmdDisplayAll_->SetCaption(QStringLiteral("Display all Notification"));
    } else {
        lblupdation_->setText(QStringLiteral("Circular Updated upto 11-Apr-2017"));
        cmdDisplayAll_->SetCaption(QStringLiteral("Display all Circulars"));
    }
    lblupdation_->show();
    currentDocType_ = combo1_->currentText().left(1);
    FillYearList();
    ShowCirculars({.year = chosenYear()});
}

void frmCirculars::CmbYear_Click()
{
    if (!formLoaded_) return;
    cmdGoDateFilter_Click();
}

void frmCirculars::cmdGoDateFilter_Click()
{
    ShowCirculars({.fromDate = fromdt_->Text(), .toDate = todt_->Text(), .year = chosenYear()});
}

// Every row of the kind, whatever the year box holds.
void frmCirculars::cmdDisplayAll_Click() { ShowCirculars({}); }

void frmCirculars::txtContain_Change()
{
    ShowCirculars({.year = chosenYear(), .headingContains = txtContain_->text()});
}

// ---- view combo --------------------------------------------------------

BarTool* frmCirculars::FindSelectedComboItem()
{
    BarTool* combo = smartCombo_->ToolAt(QStringLiteral("COMBO"));
    if (!combo) return nullptr;
    for (auto& item : combo->SubTools())
        if (item->ToolCaption() == combo->ToolValue()) return item.get();
    return nullptr;
}

void frmCirculars::SmartCombo_ToolPropertyChanged(BarTool*, const QString& property)
{
    if (property != u"Value") return;
    BarTool* item = FindSelectedComboItem();
    if (!item) return;
    const QString key = item->ToolKey();
    if (key == u"ITEM_01") {
        listView1_->SetView(ListView::lvwReport);
        listView1_->SetHideColumnHeaders(false);
    } else if (key == u"ITEM_02") {
        listView1_->SetView(ListView::lvwList);
    } else if (key == u"ITEM_03") {
        listView1_->SetView(ListView::lvwIcon);
    }
}

// ---- layout ------------------------------------------------------------

void frmCirculars::SizeControls(float& x)
{
    const int width = tx(this->width());
    if (x < 25) x = 25;
    if (x > width - 25) x = float(width - 25);
    const int pos = int(x);
    SkipFailure([&] { picture1_->resize(px(pos), picture1_->height()); });
    SkipFailure([&] { imgSplitter_->move(px(pos), imgSplitter_->y()); });
    SkipFailure([&] { listView1_->move(px(pos + 40), listView1_->y()); });
    SkipFailure([&] {
        const int pic = tx(picture1_->width());
        if (width > pic + 140) listView1_->resize(px(width - (pic + 140)), listView1_->height());
    });
    SkipFailure([&] { imgSplitter_->setGeometry(imgSplitter_->x(), py(b8SideTab1_->Height()), imgSplitter_->width(), listView1_->height()); });
    SkipFailure([&] { b8SideTab1_->SetWidth(tx(picture1_->width())); });
    SkipFailure([&] {
        b8SideTab2_->SetLeft(tx(listView1_->x()));
        b8SideTab2_->SetWidth(tx(listView1_->width()));
    });
    SkipFailure([&] {
        if (listView1_->WidthTwips() > 1840)
            listView1_->SetColumnWidth(1, listView1_->WidthTwips() - listView1_->ColumnWidth(2) - 400);
        listView1_->SetColumnWidth(3, 0);
    });
}

void frmCirculars::imgSplitter_MouseDown(float)
{
    picSplitter_->setGeometry(imgSplitter_->x(), imgSplitter_->y(), px(tx(imgSplitter_->width()) / 2),
                              py(ty(imgSplitter_->height()) - 20));
    picSplitter_->show();
    picSplitter_->raise();
    splitterMoving_ = true;
}

void frmCirculars::imgSplitter_MouseMove(float x)
{
    if (!splitterMoving_) return;
    int left = tx(imgSplitter_->x()) + int(x);
    const int width = tx(this->width());
    left = std::clamp(left, 10, std::max(10, width - 10));
    picSplitter_->move(px(left), picSplitter_->y());
}

void frmCirculars::imgSplitter_MouseUp()
{
    float x = float(tx(picSplitter_->x()));
    SizeControls(x);
    splitterPos_ = x;
    picSplitter_->hide();
    splitterMoving_ = false;
}

bool frmCirculars::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == imgSplitter_) {
        if (event->type() == QEvent::MouseButtonPress) {
            imgSplitter_MouseDown(float(tx(int(static_cast<QMouseEvent*>(event)->position().x()))));
            return true;
        }
        if (event->type() == QEvent::MouseMove) {
            imgSplitter_MouseMove(float(tx(int(static_cast<QMouseEvent*>(event)->position().x()))));
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            if (splitterMoving_) imgSplitter_MouseUp();
            return true;
        }
    }
    if (watched == txtSearch_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            txtSearch_KeyDown(13);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmCirculars::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The position the user chose: a passing narrower size (while the window
    // is put into the main window) must not push the splitter in for good.
    float x = splitterPos_;
    SizeControls(x);
}

// ---- small handlers ----------------------------------------------------

void frmCirculars::cmdExit_Click()
{
    // The window leaves the main window's area with its frame.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
    else close();
}

void frmCirculars::closeEvent(QCloseEvent* event)
{
    closing_ = true;
    SkipFailure([&] { shell::FlushDatabase(); });
    event->accept();
}

void frmCirculars::txtSearch_KeyDown(int keyCode)
{
    if (keyCode == 13) cmdSearch_->setFocus(Qt::OtherFocusReason);
}

void frmCirculars::ListView1_KeyPress(int keyAscii)
{
    if (keyAscii == 13) ListView1_DblClick();
}

// ---- word search -------------------------------------------------------

void frmCirculars::cmdSearch_Click()
{
    StartWordSearch(combo1_->currentText().left(1).toUpper(), txtSearch_->text().trimmed());
}

void frmCirculars::StartWordSearch(const QString& kind, const QString& word)
{
    if (word.isEmpty()) {
        platform::MsgBox(QStringLiteral("No word found for search."), platform::vbInformation);
        txtSearch_->setFocus(Qt::OtherFocusReason);
        return;
    }
    cmdExit_->setEnabled(false);
    SearchWordInFiles(kind, word);
}

void frmCirculars::SearchWordInFiles(const QString& kind, const QString& word)
{
    // Every step goes on past a failure of the one before.
    const auto away = platform::ServerAway::SaidOnce;
    QPointer<frmCirculars> self(this);
    ++searches_;
    SkipFailure([&] {
        Hourglass();
        listView1_->SetView(ListView::lvwReport);
        listView1_->Clear();
    }, away);
    long long total = 0;
    SkipFailure([&] { total = CircularCount(kind); }, away);
    SkipFailure([&] {
        pb_->setMinimum(0);
        pb_->setMaximum(int(total));
        pb_->setValue(0);
        pb_->show();
        pbLbl_->setText(QStringLiteral("Finding the word in ") + QString::number(total) + QStringLiteral(" files..."));
        pbLbl_->show();
    }, away);
    platform::db::Recordset rows;
    SkipFailure([&] { rows = CircularRows({.kind = kind}); }, away);
    const int name = rows.indexOf(QStringLiteral("Cirname")), date = rows.indexOf(QStringLiteral("CirDate")),
              path = rows.indexOf(QStringLiteral("FrmPath")), type = rows.indexOf(QStringLiteral("DocType"));
    struct Row {
        QString name, date, path, type;
    };
    std::vector<Row> listed;
    QStringList paths;
    for (; !rows.eof(); rows.moveNext()) {
        Row r;
        SkipFailure([&] { r.path = rows.field(path).text(); }, away);
        SkipFailure([&] { r.name = rows.field(name).text(); }, away);
        SkipFailure([&] { r.date = rows.field(date).text(); }, away);
        SkipFailure([&] { r.type = rows.field(type).text(); }, away);
        paths << r.path;
        listed.push_back(std::move(r));
    }
    {
        // The documents are searched on every core; the window takes their
        // results in the rows' order and shows them at most every 50 ms, so
        // it stays responsive and the list is not repainted per document.
        ParallelWordSearch search(CircularsDocumentFolder(kind), paths, word);
        search.Start();
        const int depth = searches_;
        long long found = 0;
        int taken = 0;
        QElapsedTimer sinceShown;
        sinceShown.start();
        QEventLoop loop;
        QTimer tick;
        auto show = [&] {
            label5_->setText(QString::number(found) + QStringLiteral(" file(s) found"));
            pb_->setValue(taken);
            sinceShown.restart();
        };
        auto take = [&] {
            if (!self || closing_) {
                loop.quit();
                return;
            }
            // A search started from within this one runs first, as it did when
            // the window processed its input between documents.
            if (searches_ != depth) return;
            const bool finished = search.Finished();
            if (!finished && sinceShown.elapsed() < 50) return;
            const int before = taken;
            while (taken < search.Count()) {
                const signed char r = search.Result(taken);
                if (r == ParallelWordSearch::Pending) break;
                if (r == ParallelWordSearch::Holds) {
                    const Row& row = listed[static_cast<size_t>(taken)];
                    SkipFailure([&] { listView1_->AddItem(row.name, {row.date, row.path, row.type}); }, away);
                    ++found;
                }
                ++taken;
            }
            if (taken > before) SkipFailure(show, away);
            if (finished) loop.quit();
        };
        connect(&tick, &QTimer::timeout, &loop, take);
        tick.start(10);
        if (search.Count() > 0) loop.exec();
        tick.stop();
        search.Stop();
    }
    if (!self || closing_) {
        DefaultPointer();
        if (self) --searches_;
        return;
    }
    platform::DoEvents();
    if (self) --searches_;
    if (!self || closing_) {
        DefaultPointer();
        return;
    }
    pb_->hide();
    pbLbl_->hide();
    DefaultPointer();
    cmdExit_->setEnabled(true);
}

// ---- opening -----------------------------------------------------------

void frmCirculars::ListView1_DblClick()
{
    const int row = listView1_->SelectedRow();
    const QString kind = row >= 0 ? listView1_->SubItem(row, 3) : QString();
    const QString name = row >= 0 ? listView1_->SubItem(row, 2) : QString();
    if (row < 0 || kind == u"C") {
        openFromFolder(CircularsDocumentFolder(QStringLiteral("C")), name);
        return;
    }
    const QString folder = CircularsDocumentFolder(QStringLiteral("N"));
    if (name == u"N-8705" || name == u"N-8706") {
        platform::OpenOrSay(platform::NativePath(folder + name + QStringLiteral(".doc")));
        return;
    }
    openFromFolder(folder, name);
}

void frmCirculars::openFromFolder(const QString& folder, const QString& name)
{
    const QString base = folder + name;
    // An index row names a document of the kind's folder, never a path out of it.
    if (!platform::IsSafeName(name)) {
        platform::MsgBox(QStringLiteral("File Not Found"), platform::vbInformation);
    } else if (platform::FileExists(base + QStringLiteral(".hex"))) {
        const QString temp = CircularsTempFolder();
        // a container that cannot be unpacked or read is reported, never shown as the one before
        if (!shell::UnpackForEditor(platform::NativePath(base + QStringLiteral(".hex")), temp) ||
            !shell::OpenForEditor(temp + QStringLiteral("tmp.qor"), name))
            return;
        SkipFailure([&] { markSearchText(); });
        bool flag = true;
        shell::ObjEditor().ShowEditor(flag);
    } else if (platform::FileExists(base + QStringLiteral(".qor"))) {
        shell::OpenAndShowDocument(base + QStringLiteral(".qor"));
    } else if (platform::FileExists(base + QStringLiteral(".doc"))) {
        platform::OpenOrSay(platform::NativePath(base + QStringLiteral(".doc")));
    } else {
        platform::MsgBox(QStringLiteral("File Not Found"), platform::vbInformation);
    }
}

void frmCirculars::markSearchText()
{
    const QString text = txtSearch_->text().trimmed();
    if (text.isEmpty()) return;
    platform::EditorTextObject& t = shell::ObjEditor().EditorText();
    long last = 0;
    for (;;) {
        const long pos = t.Find(text, last + 1, 0);
        if (pos <= 0 || pos <= last) break;
        t.SetTextBkColor(0x0000FFFFu);
        last = pos;
    }
    t.SetSelLength(0);
    t.SetSelStart(0);
}

}  // namespace circulars
