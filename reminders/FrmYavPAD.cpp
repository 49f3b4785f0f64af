/*
 * Runs a small frameless rich-text editor that shows one stored note per client code and stores
 * the pad's place as text. OpenReminderPad builds the pad and calls FormLoad, which fills the box
 * from the note store, fills the font lists and then applies the stored place. The toolbar works
 * on the box, and the box's SelChange signal brings the buttons and font boxes back in line with
 * the selection. With no system frame, eventFilter turns mouse events on labels into dragging,
 * sizing, rolling up and closing, and MoveTwips carries out those moves and sizes. systemPicture_
 * is state as well as decoration: "imgUp" means rolled up, and both ImgSystem_Click and
 * Form_Unload decide by it.
 */
#include "reminders/FrmYavPAD.h"

#include "platform/Error.h"
#include "platform/SkipFailure.h"
#include "platform/os/Locations.h"
#include "platform/os/Settings.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Dialogs.h"
#include "reminders/PadPictures.h"
#include "reminders/ReminderNotes.h"
#include "shell/Globals.h"
#include "shell/MDIMain.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryFile>
#include <QToolBar>
#include <QToolButton>

namespace reminders {

using platform::SkipFailure;
using platform::richtext::RichTextBox;

namespace {

// Each string is at once the button's object name, its command in tbToolBar_ButtonClick and,
// except for Bullets, its picture key and tooltip. Changing one here means changing the
// comparisons there and the press calls too. The order is the order on the toolbar.
const char* const kButtonKeys[] = {"Open", "Save", "Cut", "Copy", "Paste", "Bold", "Italic", "Underline",
                                   "Align Left", "Center", "Align Right", "Bullets"};

int pxX(int twips) { return platform::TwipsToPixelsX(twips); }
int pxY(int twips) { return platform::TwipsToPixelsY(twips); }
int twX(int px) { return platform::PixelsToTwipsX(px); }
int twY(int px) { return platform::PixelsToTwipsY(px); }
// Mouse positions come as fractions of a pixel, so these overloads multiply first and round once,
// to a whole twip.
int twX(double px) { return qRound(px * platform::TwipsPerPixelX()); }
int twY(double px) { return qRound(px * platform::TwipsPerPixelY()); }

QString program() { return platform::Locations::ExeName(); }
const QString kPlaceSection = QStringLiteral("YRP");

// A private file in the user's temporary folder for the note on its way
// between the table and the box; removed when it goes out of scope.
std::unique_ptr<QTemporaryFile> noteFile()
{
    // Qt replaces the XXXXXX with characters that make the name unique, so two pads can hold a
    // file at the same time.
    auto f = std::make_unique<QTemporaryFile>(platform::Locations::TempFolder() + QStringLiteral("/yavpad-XXXXXX.rtf"));
    if (!f->open())
        throw platform::Error(QStringLiteral("No temporary file can be made in %1: %2.")
                                  .arg(QDir::toNativeSeparators(platform::Locations::TempFolder()), f->errorString()));
    return f;
}

// A save that fails says why; the stored note stays as it was.
void showUnsaved(const std::exception& e, const QString& what)
{
    // Errors of the platform carry their text as a QString; other exceptions give bytes in the
    // local encoding, which have to be converted first.
    const auto* own = dynamic_cast<const platform::Error*>(&e);
    platform::MsgBox(what + (own ? own->description() : QString::fromLocal8Bit(e.what())), platform::vbExclamation);
}

// A number of the stored place; false when it is none.
bool placeNumber(const QString& text, long long& value)
{
    // A failed conversion sets value to 0, so callers must test the result and not the number.
    // Blanks around the number are accepted.
    bool ok = false;
    value = text.trimmed().toLongLong(&ok);
    return ok;
}

// An invalid value stands for a mixed selection and counts as false here.
bool isTrue(const QVariant& v) { return v.isValid() && v.toBool(); }
// The opposite of a selection's value; a mixed selection becomes all plain,
// so that its button shows released.
bool toggled(const QVariant& v) { return v.isValid() && !v.toBool(); }

}  // namespace

// Without a frame the system offers no title bar or borders, so the labels made in buildWindow
// take over moving, sizing and closing.
FrmYavPAD::FrmYavPAD(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FrmYavPAD"));
    setWindowTitle(QStringLiteral("Yav PAD"));
    // The pad deletes itself after closing, so a pointer to it must not be used once it has
    // closed.
    setAttribute(Qt::WA_DeleteOnClose);
    buildWindow();
}

FrmYavPAD::~FrmYavPAD() = default;

// Makes the controls once, from the constructor. The event filter is installed on several of them
// before rtfText_ exists; that works because eventFilter passes on everything but mouse events
// before it touches the box.
void FrmYavPAD::buildWindow()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, platform::OleColor(0x00C0C0C0u));
    setPalette(pal);
    setAutoFillBackground(true);

    auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setMouseTracking(true);
        l->installEventFilter(this);
        return l;
    };
    ImgHeader_ = label("ImgHeader");
    ImgHeader_->setScaledContents(true);
    ImgHeader_->setPixmap(reminders::PadPicture(QStringLiteral("header")));
    ImgHeader_->setGeometry(pxX(30), 0, width() - pxX(60), pxY(kHeaderHeight));

    Label1_ = label("Label1");
    Label1_->setText(QStringLiteral("Reminder Pad"));
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(8.25);
    f.setBold(true);
    Label1_->setFont(f);
    QPalette lp = Label1_->palette();
    lp.setColor(QPalette::WindowText, platform::OleColor(0x00C00000u));
    Label1_->setPalette(lp);
    Label1_->setAttribute(Qt::WA_TranslucentBackground);

    ImgSystem_ = label("ImgSystem");
    ImgClose_ = label("ImgClose");
    // The label takes its size from the "imgDown" picture before it shows one. layoutControls does
    // not place ImgSystem_ again, so this position holds for the life of the pad.
    const QSize sw = reminders::PadPicture(QStringLiteral("imgDown")).size();
    ImgSystem_->setGeometry(pxX(60), (pxY(kHeaderHeight) - sw.height()) / 2, sw.width(), sw.height());
    ImgClose_->resize(reminders::PadPicture(QStringLiteral("imgCloseH")).size());
    Label1_->setGeometry(ImgSystem_->geometry().right() + 6, 0, 200, pxY(kHeaderHeight));

    Picture1_ = new QFrame(this);
    Picture1_->setObjectName(QStringLiteral("Picture1"));
    Picture1_->setFrameShape(QFrame::NoFrame);
    Picture1_->setMouseTracking(true);
    Picture1_->installEventFilter(this);

    tbToolBar_ = new QToolBar(Picture1_);
    tbToolBar_->setObjectName(QStringLiteral("tbToolBar"));
    tbToolBar_->setIconSize(QSize(16, 16));
    tbToolBar_->setMouseTracking(true);
    tbToolBar_->installEventFilter(this);
    for (const char* k : kButtonKeys) {
        const QString key = QString::fromLatin1(k);
        // The bullet button's picture is filed under "lt", the other pictures under the button key
        // itself.
        QAction* a = tbToolBar_->addAction(reminders::PadPicture(key == u"Bullets" ? QStringLiteral("lt") : key), key);
        a->setObjectName(key);
        a->setToolTip(key == u"Bullets" ? QStringLiteral("Insert Bullets") : key);
        const bool twoState = key == u"Bold" || key == u"Italic" || key == u"Underline" || key.startsWith(u"Align") ||
                              key == u"Center" || key == u"Bullets";
        a->setCheckable(twoState);
        // The tool button shares its name with the action. ToolButton still finds the right one,
        // because it searches for a QAction.
        if (QWidget* w = tbToolBar_->widgetForAction(a)) w->setObjectName(key);
        // The key is captured by value, since the loop variable is gone when the button is
        // clicked.
        connect(a, &QAction::triggered, this, [this, key] { tbToolBar_ButtonClick(key); });
    }
    tbToolBar_->adjustSize();

    CoolBar1_ = new QFrame(Picture1_);
    CoolBar1_->setObjectName(QStringLiteral("CoolBar1"));
    CoolBar1_->setFrameShape(QFrame::StyledPanel);
    CoolBar1_->setMouseTracking(true);
    CoolBar1_->installEventFilter(this);
    auto* band = new QHBoxLayout(CoolBar1_);
    // layoutControls moves this bar 20 twips to the left, out of its parent; the same 20 twips in
    // the margin keep the font box in view.
    band->setContentsMargins(pxX(20) + 2, 2, 2, 2);
    band->setSpacing(4);
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSizeF(8.25);
    cmbFontName_ = new QComboBox(CoolBar1_);
    cmbFontName_->setObjectName(QStringLiteral("cmbFontName"));
    cmbFontSize_ = new QComboBox(CoolBar1_);
    cmbFontSize_->setObjectName(QStringLiteral("cmbFontSize"));
    for (QComboBox* c : {cmbFontName_, cmbFontSize_}) {
        c->setEditable(true);
        // Typed text is not added to the lists, so they keep the entries of fillFontLists.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setFont(verdana);
    }
    cmbFontName_->setMinimumContentsLength(14);
    cmbFontName_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbFontSize_->setMinimumContentsLength(3);
    cmbFontSize_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Command1_ = new QToolButton(CoolBar1_);
    Command1_->setObjectName(QStringLiteral("Command1"));
    Command1_->setToolTip(QStringLiteral("Export"));
    Command1_->setIcon(reminders::PadPicture(QStringLiteral("Export")));
    Command1_->setAutoRaise(true);
    band->addWidget(cmbFontName_);
    band->addWidget(cmbFontSize_);
    band->addWidget(Command1_);
    band->addStretch(1);
    CoolBar1_->adjustSize();
    // The activated signal comes from a choice by the user, not from setCurrentIndex or
    // setEditText. This lets syncFontBoxes change the boxes without writing a font back into the
    // note.
    connect(cmbFontName_, &QComboBox::activated, this, [this](int i) {
        SkipFailure([&] { rtfText_->SetSelFontName(cmbFontName_->itemText(i)); });
    });
    connect(cmbFontSize_, &QComboBox::activated, this, [this](int i) {
        SkipFailure([&] { rtfText_->SetSelFontSize(cmbFontSize_->itemText(i).trimmed().toDouble()); });
    });
    connect(Command1_, &QToolButton::clicked, this, &FrmYavPAD::Command1_Click);

    rtfText_ = new RichTextBox(this);
    rtfText_->setObjectName(QStringLiteral("rtfText"));
    rtfText_->viewport()->setMouseTracking(true);
    // In a scrolling text widget the mouse events go to the viewport, so tracking and filter
    // belong there and not on the box itself.
    rtfText_->viewport()->installEventFilter(this);
    connect(rtfText_, &RichTextBox::SelChange, this, &FrmYavPAD::rtfText_SelChange);
    Picture1_->setFocusProxy(rtfText_);

    ImgRight_ = label("ImgRight");
    ImgRight_->setCursor(Qt::SizeHorCursor);
    ImgRight_->resize(pxX(90), 10);
    ImgBottom_ = label("ImgBottom");
    ImgBottom_->setCursor(Qt::SizeVerCursor);
    ImgBottom_->resize(10, pxY(90));

    showClosePicture(QStringLiteral("imgCloseH"));
    showSystemPicture(QStringLiteral("imgDown"));
    resize(pxX(6000), pxY(3000));
    // Qt holds back the resize event of a hidden window until it is shown, so the first layout is
    // done by hand.
    layoutControls();
}

QAction* FrmYavPAD::ToolButton(const QString& key) const
{
    // The toolbar is the parent of the actions it creates, so direct children are enough. An
    // unknown key gives null, which the press helpers check for.
    return tbToolBar_->findChild<QAction*>(key, Qt::FindDirectChildrenOnly);
}

void FrmYavPAD::showSystemPicture(const QString& key)
{
    systemPicture_ = key;
    ImgSystem_->setPixmap(reminders::PadPicture(key));
}

void FrmYavPAD::showClosePicture(const QString& key)
{
    // Mouse moves ask for a picture again and again; the early return avoids setting the same
    // pixmap each time.
    if (closePicture_ == key) return;
    closePicture_ = key;
    ImgClose_->setPixmap(reminders::PadPicture(key));
}

// The place is kept in twips as it was set, for as long as the window stands
// where that place puts it; pixels lose a few twips otherwise.
int FrmYavPAD::LeftTwips() const { return pxPlace_ == geometry() ? twPlace_.left : twX(x()); }
// The comparison covers the whole rectangle, so a change of any side makes all four values come
// from pixels again. With 15 twips to the pixel, a left of 1007 lies between pixel 67 (1005) and
// pixel 68 (1020) and could not be recovered from either.
int FrmYavPAD::TopTwips() const { return pxPlace_ == geometry() ? twPlace_.top : twY(y()); }
int FrmYavPAD::WidthTwips() const { return pxPlace_ == geometry() ? twPlace_.width : twX(width()); }
int FrmYavPAD::HeightTwips() const { return pxPlace_ == geometry() ? twPlace_.height : twY(height()); }

// Moves and sizes the pad and remembers the exact twips. pxPlace_ is read back from geometry()
// after both calls, so it holds what the window really got and the twips stay valid for that
// rectangle.
void FrmYavPAD::MoveTwips(int left, int top, int w, int h)
{
    move(pxX(left), pxY(top));
    resize(std::max(1, pxX(w)), std::max(1, pxY(h)));
    twPlace_ = {left, top, w, h};
    pxPlace_ = geometry();
    // A resize event during resize() may already have done the layout. A pure move skips it as
    // well, which keeps a rolled-up pad marked "imgUp" while it is dragged.
    if (size() != laidOut_) layoutControls();
}

QString FrmYavPAD::PlaceText() const
{
    // The order is left, top, width, height, for example "1200|900|6000|3000". FormLoad,
    // ImgSystem_Click and Form_Unload split it by position.
    return QStringLiteral("%1|%2|%3|%4").arg(LeftTwips()).arg(TopTwips()).arg(WidthTwips()).arg(HeightTwips());
}

QString FrmYavPAD::storedPlace() const
{
    // The place is kept under the client code, with the current place handed over as the default.
    return platform::GetSetting(program(), kPlaceSection, shell::CurrentClientCode, PlaceText());
}

void FrmYavPAD::storePlace(const QString& place)
{
    platform::SaveSetting(program(), kPlaceSection, shell::CurrentClientCode, place);
}

QByteArray FrmYavPAD::WelcomeNote()
{
    // Each bullet also stands in a pntext group, the plain form for RTF readers that do not know
    // the paragraph numbering groups.
    return QByteArrayLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}"
        "{\\f1\\fswiss\\fcharset0 Arial;}{\\f2\\fnil\\fcharset2 Symbol;}}\r\n"
        "\\viewkind4\\uc1\\pard\\keepn\\qc\\sb100\\sa100\\b\\f0\\fs28 Welcome to Reminder Pad\\par\r\n"
        "\\pard{\\pntext\\f2\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf2\\pnindent360{\\pntxtb\\'B7}}\\fi-360\\li360\\sb100\\sa100"
        "\\b0\\fs24 You use as a reminder program.\\par\r\n"
        "{\\pntext\\f2\\'B7\\tab}You use to store Client information.\\par\r\n"
        "\\pard\\sb100\\sa100\\par\r\n"
        "\\pard\\qc\\f1\\fs20\\par\r\n"
        "}\r\n");
}

QString FrmYavPAD::FileFilter()
{
    // Pairs of description and pattern; the dialogs take the descriptions.
    const QStringList parts =
        QStringLiteral("RTF Files (*.rtf)|*.rtf|Text files (*.txt)|*.txt|Ini Files (*.ini)|*.ini|Registry Files "
                       "(*.log)|*.log|Batch File (*.bat)|*.bat|All files (*.*)|*.*")
            .split(u'|');
    QStringList out;
    // The twelve parts give six descriptions, from i = 0, 2, 4, 6, 8 and 10, joined as "RTF Files
    // (*.rtf);;Text files (*.txt)" and so on. The condition i + 1 leaves out a description without
    // a pattern.
    for (int i = 0; i + 1 < parts.size(); i += 2) out << parts[i];
    return out.join(QStringLiteral(";;"));
}

void FrmYavPAD::loadNote()
{
    // The optional separates no note from an empty one: an empty note that was found is loaded as
    // it is, and the welcome text is considered only when none was read. With neither, the box
    // stays untouched.
    std::optional<QByteArray> note;
    bool welcome = false;
    SkipFailure([&] { note = reminders::ReadNote(shell::CurrentClientCode, program()); });
    if (!note) SkipFailure([&] { welcome = reminders::NoNotesAtAll(); });
    if (!note && !welcome) return;
    SkipFailure([&] {
        auto file = noteFile();
        const QByteArray bytes = note ? *note : WelcomeNote();
        // The flush brings write errors to light before the box reads the file, so a note that was
        // cut short is not loaded.
        if (file->write(bytes) != bytes.size() || !file->flush()) return;
        file->close();
        // The box reads by file name, and the file must exist until LoadFile returns; it is
        // removed when this step ends.
        rtfText_->LoadFile(file->fileName());
    });
}

void FrmYavPAD::fillFontLists()
{
    cmbFontName_->clear();
    cmbFontName_->addItems(QFontDatabase::families());
    cmbFontSize_->clear();
    // The entries carry a leading blank, as in " 12", so code that reads them trims first.
    for (int size = 5; size <= 72; ++size) cmbFontSize_->addItem(u' ' + QString::number(size));
}

// With selectEntries the matching list entry becomes current; without it just the edit text
// changes. A mixed selection gives an invalid value and leaves that box as it was.
void FrmYavPAD::syncFontBoxes(bool selectEntries)
{
    SkipFailure([&] {
        const QVariant name = rtfText_->SelFontName();
        if (!name.isValid()) return;
        if (selectEntries)
            cmbFontName_->setCurrentIndex(cmbFontName_->findText(name.toString(), Qt::MatchExactly));
        else
            cmbFontName_->setEditText(name.toString());
    });
    SkipFailure([&] {
        const QVariant size = rtfText_->SelFontSize();
        if (!size.isValid()) return;
        if (selectEntries) {
            // Whole sizes are compared, so 10.5 selects the entry " 10", while the other branch
            // shows "10.5". A size outside 5 to 72 leaves found at -1, which clears the box.
            const int whole = static_cast<int>(size.toDouble());
            int found = -1;
            for (int i = 0; i < cmbFontSize_->count() && found < 0; ++i)
                if (cmbFontSize_->itemText(i).trimmed().toInt() == whole) found = i;
            cmbFontSize_->setCurrentIndex(found);
        } else {
            cmbFontSize_->setEditText(QString::number(size.toDouble()));
        }
    });
}

void FrmYavPAD::FormLoad()
{
    SkipFailure([&] { showClosePicture(QStringLiteral("imgCloseH")); });
    loadNote();
    SkipFailure([&] { fillFontLists(); });
    // Needs both earlier steps: the note for its font and the lists for the entries to choose
    // from.
    syncFontBoxes(true);
    SkipFailure([&] {
        // The starting place puts the pad's right edge 150 twips short of the main window's width:
        // for 19200 twips, left is 13050 and the right edge 19050.
        if (shell::MDIMain* main = shell::CurrentMainWindow())
            MoveTwips(twX(main->frameGeometry().width()) - 6150, twY(main->frameGeometry().top()) + 1100, 6000, 3000);
        else
            MoveTwips(LeftTwips(), TopTwips(), 6000, 3000);
    });
    // A stored place replaces the starting one only as a whole: four numbers, at least 6000 wide
    // and 3000 high. "1200|900|6000|2500" is passed over, position included. A return here ends
    // this step alone, and the pad is still shown.
    SkipFailure([&] {
        const QStringList parts = storedPlace().split(u'|');
        if (parts.size() != 4) return;
        long long v[4];
        for (int i = 0; i < 4; ++i)
            if (!placeNumber(parts[i], v[i])) return;
        if (v[2] >= kMinWidth && v[3] >= kLoadMinHeight)
            MoveTwips(static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3]));
    });
    show();
    raise();
}

// Stores the box's content for the current client, and removes the client's notes when the box
// holds no text. Failures are caught here, so that the user is told even though the caller runs
// inside SkipFailure.
void FrmYavPAD::saveNote()
{
    const QString code = shell::CurrentClientCode;
    const QString unsaved = QStringLiteral("The note has not been saved: ");
    try {
        if (rtfText_->Text().isEmpty()) {
            reminders::DeleteNotes(code, program());
            return;
        }
        auto file = noteFile();
        file->close();
        // The box writes by file name and a second QFile reads the result back; the temporary file
        // object supplies the name and the removal.
        rtfText_->SaveFile(file->fileName());
        QFile back(file->fileName());
        if (!back.open(QIODevice::ReadOnly))
            throw platform::Error(QStringLiteral("Cannot read %1: %2.")
                                      .arg(QDir::toNativeSeparators(back.fileName()), back.errorString()));
        const QByteArray note = back.readAll();
        // readAll returns what it got even when reading broke off, so the error is checked before
        // the stored note is replaced.
        if (back.error() != QFileDevice::NoError)
            throw platform::Error(QStringLiteral("Cannot read %1: %2.")
                                      .arg(QDir::toNativeSeparators(back.fileName()), back.errorString()));
        reminders::StoreNote(code, program(), note);
    } catch (const std::exception& e) {
        showUnsaved(e, unsaved);
    }
}

void FrmYavPAD::tbToolBar_ButtonClick(const QString& key)
{
    auto press = [this](const char* k, bool on) {
        // setChecked does not emit triggered, so setting a button from here does not run its
        // command again.
        if (QAction* a = ToolButton(QString::fromLatin1(k))) a->setChecked(on);
    };
    SkipFailure([&] {
        if (key == u"Open") {
            const QString file = platform::Dialogs::Current().OpenFile(QString(), QString(), FileFilter());
            if (!file.isEmpty()) rtfText_->LoadFile(file);
        } else if (key == u"Save") {
            saveNote();
        } else if (key == u"Cut") {
            // Text goes to the clipboard and back as plain text, without its formatting.
            QApplication::clipboard()->setText(rtfText_->SelText());
            rtfText_->SetSelText(QString());
        } else if (key == u"Copy") {
            QApplication::clipboard()->setText(rtfText_->SelText());
        } else if (key == u"Paste") {
            rtfText_->SetSelText(QApplication::clipboard()->text());
        } else if (key == u"Bold") {
            rtfText_->SetSelBold(toggled(rtfText_->SelBold()));
            // Qt has already flipped the button when the command runs, so its state is set again
            // from what the box reports.
            press("Bold", isTrue(rtfText_->SelBold()));
        } else if (key == u"Italic") {
            rtfText_->SetSelItalic(toggled(rtfText_->SelItalic()));
            press("Italic", isTrue(rtfText_->SelItalic()));
        } else if (key == u"Underline") {
            rtfText_->SetSelUnderline(toggled(rtfText_->SelUnderline()));
            press("Underline", isTrue(rtfText_->SelUnderline()));
        } else if (key == u"Align Left") {
            // The three alignment buttons are in no exclusive group. Clicking Center on centred
            // text releases the button, and rtfText_SelChange at the end presses it again and
            // releases the other two.
            rtfText_->SetSelAlignment(RichTextBox::rtfLeft);
        } else if (key == u"Center") {
            rtfText_->SetSelAlignment(RichTextBox::rtfCenter);
        } else if (key == u"Align Right") {
            rtfText_->SetSelAlignment(RichTextBox::rtfRight);
        } else if (key == u"Bullets") {
            // Unlike bold, a mixed selection gets bullets throughout: SelBullet is then invalid,
            // isTrue gives false and on becomes true.
            const bool on = !isTrue(rtfText_->SelBullet());
            rtfText_->SetSelBullet(on);
            press("Bullets", on);
        }
    });
    // A two-state button shows what the note now has, not what the click toggled.
    if (key.startsWith(u"Align") || key == u"Center") rtfText_SelChange();
}

void FrmYavPAD::Command1_Click()
{
    QString file;
    SkipFailure([&] { file = platform::Dialogs::Current().SaveFile(QString(), QString(), FileFilter()); });
    // An empty name, as after a cancelled dialog, ends the export without a message.
    if (file.isEmpty()) return;
    try {
        rtfText_->SaveFile(file);
    } catch (const std::exception& e) {
        showUnsaved(e, QStringLiteral("The note has not been exported: "));
    }
}

void FrmYavPAD::rtfText_SelChange()
{
    auto press = [this](const char* k, bool on) {
        if (QAction* a = ToolButton(QString::fromLatin1(k))) a->setChecked(on);
    };
    SkipFailure([&] { press("Bullets", isTrue(rtfText_->SelBullet())); });
    SkipFailure([&] { press("Bold", isTrue(rtfText_->SelBold())); });
    SkipFailure([&] { press("Italic", isTrue(rtfText_->SelItalic())); });
    SkipFailure([&] { press("Underline", isTrue(rtfText_->SelUnderline())); });
    SkipFailure([&] {
        const QVariant a = rtfText_->SelAlignment();
        // A mixed alignment becomes -1, which leaves all three buttons released.
        const int v = a.isValid() ? a.toInt() : -1;
        press("Align Left", v == RichTextBox::rtfLeft);
        press("Center", v == RichTextBox::rtfCenter);
        press("Align Right", v == RichTextBox::rtfRight);
    });
    syncFontBoxes(false);
}

void FrmYavPAD::layoutControls()
{
    // Recorded first, so that resizeEvent and MoveTwips can tell that this size is done.
    laidOut_ = size();
    const int w = width(), h = height();
    const int header = pxY(kHeaderHeight);
    SkipFailure([&] { ImgHeader_->setGeometry(pxX(30), 0, w - pxX(60), header); });
    SkipFailure([&] {
        const int tbH = tbToolBar_->sizeHint().height();
        const int cbH = CoolBar1_->sizeHint().height();
        // The two bars overlap by 20 twips, hence the subtraction in the height. They are twice as
        // wide as the frame, which cuts off their right ends.
        Picture1_->setGeometry(pxX(30), header, w - pxX(60), tbH + cbH - pxY(20));
        tbToolBar_->setGeometry(0, 0, 2 * Picture1_->width(), tbH);
        CoolBar1_->setGeometry(-pxX(20), tbH - pxY(20), 2 * Picture1_->width(), cbH);
    });
    SkipFailure([&] {
        ImgClose_->move(w - ImgClose_->width() - pxX(50), (header - ImgClose_->height()) / 2);
    });
    SkipFailure([&] { ImgBottom_->setGeometry(0, h - ImgBottom_->height(), w, ImgBottom_->height()); });
    SkipFailure([&] { ImgRight_->setGeometry(w - ImgRight_->width(), 0, ImgRight_->width(), h); });
    SkipFailure([&] {
        // Uses the heights the bars were just given, so it has to follow that step. In a pad
        // rolled up to its header the remaining height is negative, and the box gets 0.
        const int bars = header + tbToolBar_->height() + CoolBar1_->height();
        rtfText_->setGeometry(pxX(30), bars + pxY(30), w - pxX(60), std::max(0, h - bars - pxY(60)));
        rtfText_->viewport()->update();
    });
    // The edges lie over everything so that they can be taken everywhere.
    ImgBottom_->raise();
    ImgRight_->raise();
    // The header's label and switches go above the edges. Otherwise the right edge, which runs the
    // full height, would take clicks along the side of the close picture.
    Label1_->raise();
    ImgSystem_->raise();
    ImgClose_->raise();
    // A new size counts as rolled down. Code that rolls the pad up must therefore set "imgUp"
    // after the size change.
    SkipFailure([&] { showSystemPicture(QStringLiteral("imgDown")); });
}

void FrmYavPAD::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // MoveTwips lays out at once; the window system's own notice of the same
    // size must not undo a roll-up that followed it.
    if (size() != laidOut_) layoutControls();
}

void FrmYavPAD::ImgSystem_Click()
{
    SkipFailure([&] {
        if (systemPicture_ == u"imgDown") {
            // The full place is stored before the pad shrinks, because the stored text is where
            // the height is kept while it is rolled up.
            storePlace(PlaceText());
            MoveTwips(LeftTwips(), TopTwips(), WidthTwips(), kHeaderHeight);
            showSystemPicture(QStringLiteral("imgUp"));
        } else {
            const QStringList parts = storedPlace().split(u'|');
            // Used when the stored height is no number or not above the header's 285. Only the
            // height comes from the store, since the pad may have been moved while rolled up; with
            // "1200|900|6000|4500" it opens to 4500 where it now stands.
            int height = kRolledDownHeight;
            if (parts.size() == 4) {
                long long v = 0;
                if (placeNumber(parts[3], v) && v > kHeaderHeight) height = static_cast<int>(v);
            }
            MoveTwips(LeftTwips(), TopTwips(), WidthTwips(), height);
            showSystemPicture(QStringLiteral("imgDown"));
        }
    });
}

void FrmYavPAD::ImgClose_Click() { close(); }

void FrmYavPAD::Form_Unload()
{
    // A window can receive more than one close event; the place is stored on the first.
    if (unloaded_) return;
    unloaded_ = true;
    SkipFailure([&] {
        if (systemPicture_ == u"imgUp") {
            const QStringList parts = storedPlace().split(u'|');
            if (parts.size() != 4) return;
            // For a rolled-up pad the position is current, but width and height are carried over
            // from the stored text. Otherwise the header's height would be stored, which FormLoad
            // does not accept.
            storePlace(QStringLiteral("%1|%2|%3|%4").arg(LeftTwips()).arg(TopTwips()).arg(parts[2], parts[3]));
        } else {
            storePlace(PlaceText());
        }
    });
}

void FrmYavPAD::closeEvent(QCloseEvent* event)
{
    // Closing stores the place alone; the text of the note is stored by the Save command.
    Form_Unload();
    event->accept();
}

bool FrmYavPAD::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    auto* me = static_cast<QMouseEvent*>(event);
    // In a move event button() names no button, so the held buttons are tested; for press and
    // release it is the button that caused the event, with no other held down.
    const bool leftAlone = type == QEvent::MouseMove ? me->buttons() == Qt::LeftButton
                                                     : me->button() == Qt::LeftButton && (me->buttons() & ~Qt::LeftButton) == 0;
    // Positions are relative to the watched control, not to the pad or the screen.
    const int X = twX(me->position().x()), Y = twY(me->position().y());

    if (watched == ImgClose_) {
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove) showClosePicture(QStringLiteral("imgCloseB"));
        if (type == QEvent::MouseButtonPress) pressedOnClose_ = leftAlone;
        if (type == QEvent::MouseButtonRelease) {
            showClosePicture(QStringLiteral("imgCloseH"));
            // A click needs a press by the left button alone and a release inside the picture, so
            // dragging off it cancels.
            const bool click = pressedOnClose_ && ImgClose_->rect().contains(me->position().toPoint());
            pressedOnClose_ = false;
            // Deletion on close is put off to the event loop, so the pad still exists when the
            // filter returns.
            if (click) ImgClose_Click();
        }
        return type != QEvent::MouseMove;
    }
    if (type == QEvent::MouseMove &&
        (watched == ImgHeader_ || watched == Picture1_ || watched == rtfText_->viewport() || watched == tbToolBar_ ||
         watched == CoolBar1_))
        showClosePicture(QStringLiteral("imgCloseH"));
    if (watched == ImgSystem_) {
        if (type == QEvent::MouseButtonPress) pressedOnSystem_ = leftAlone;
        if (type == QEvent::MouseButtonRelease) {
            const bool click = pressedOnSystem_ && ImgSystem_->rect().contains(me->position().toPoint());
            pressedOnSystem_ = false;
            if (click) ImgSystem_Click();
        }
        // Moves end here too, so passing over this switch does not change the close picture.
        return true;
    }
    const bool mover = watched == ImgHeader_ || watched == Label1_;
    const bool sizer = watched == ImgRight_ || watched == ImgBottom_;
    // Events of the text box and the bars go on to their own handlers, which editing and the
    // buttons depend on.
    if (!mover && !sizer) return QWidget::eventFilter(watched, event);
    if (!leftAlone) return true;
    if (type == QEvent::MouseButtonPress) {
        // The start is kept for the whole drag, because the label moves with the pad. Pressed at X
        // 300 and moved to 450, the pad goes 150 to the right and the pointer is at 300 on the
        // label again.
        DragStartX = X;
        DragStartY = Y;
    } else if (type == QEvent::MouseMove) {
        // At the smallest size the edge stops and the pointer runs ahead. With a start of 30 and X
        // at -150, a width of 6000 would become 5820 and is held at 6000; it grows again once the
        // pointer is back past 30.
        SkipFailure([&] {
            if (mover)
                MoveTwips(LeftTwips() + X - DragStartX, TopTwips() + Y - DragStartY, WidthTwips(), HeightTwips());
            else if (watched == ImgRight_)
                MoveTwips(LeftTwips(), TopTwips(), std::max(kMinWidth, WidthTwips() - (DragStartX - X)), HeightTwips());
            else
                MoveTwips(LeftTwips(), TopTwips(), WidthTwips(), std::max(kMinHeight, HeightTwips() - (DragStartY - Y)));
        });
    }
    return true;
}

// The caller does not own the result: the pad deletes itself on closing, or goes with the main
// window if there is one.
FrmYavPAD* OpenReminderPad()
{
    auto* pad = new FrmYavPAD(shell::CurrentMainWindow());
    pad->FormLoad();
    return pad;
}

}  // namespace reminders
