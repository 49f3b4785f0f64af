#include "restore/FrmDataRestore.h"

#include "controls/Placement.h"
#include "controls/cmd.h"
#include "platform/db/Connection.h"
#include "platform/db/TableBackup.h"
#include "platform/os/Locations.h"
#include "platform/os/Paths.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Events.h"
#include "platform/zip/ZipArchiver.h"
#include "restore/RestorePoints.h"
#include "shell/Database.h"
#include "shell/Globals.h"

#include <QDateTime>
#include <QDir>
#include <QFontMetrics>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>

namespace restore {

namespace {

int px(int twips) { return platform::TwipsToPixelsX(twips); }
int py(int twips) { return platform::TwipsToPixelsY(twips); }

void setColour(QWidget* w, uint32_t ole)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, platform::OleColor(ole));
    w->setPalette(p);
}

QLabel* makeLabel(QWidget* parent, const char* name, uint32_t colour)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->setTextFormat(Qt::PlainText);
    setColour(l, colour);
    return l;
}

// A database name made of the date and time texts: it is written between
// backquotes and becomes a folder name, so it must stay a plain name.
bool plainIdentifier(const QString& name)
{
    if (name.isEmpty() || name.size() > 64 || name == u"." || name == u"..") return false;
    for (QChar ch : name)
        if (!ch.isLetterOrNumber() && ch != u'-' && ch != u'_' && ch != u'.') return false;
    return platform::IsSafeName(name);
}

QString quoted(const QString& name) { return platform::db::QuoteIdentifier(name); }

struct Hourglass {
    Hourglass() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QGuiApplication::restoreOverrideCursor(); }
};

// Archive names carry two-digit years; every archive is of this century.
int fullYear(int yy) { return 2000 + yy; }

// The archive's date and time from its name (tmpYYMMDDHHMMSS.kbu).
bool archiveStamp(const QString& fileName, QDateTime& when)
{
    if (fileName.size() < 15) return false;
    auto part = [&](int from) {
        bool ok = false;
        const QString s = fileName.mid(from - 1, 2);
        const int v = s.toInt(&ok);
        return ok && s[0].isDigit() && s[1].isDigit() ? v : -1;
    };
    const int yy = part(4), mo = part(6), dd = part(8), hh = part(10), mi = part(12), ss = part(14);
    if (yy < 0 || mo < 0 || dd < 0 || hh < 0 || mi < 0 || ss < 0) return false;
    const QDate date(fullYear(yy), mo, dd);
    const QTime time(hh, mi, ss);
    if (!date.isValid() || !time.isValid()) return false;
    when = QDateTime(date, time);
    return true;
}

}  // namespace

void FileListBox::Refresh()
{
    clear();
    if (Path.isEmpty()) return;
    QDir dir(platform::NativePath(Path));
    const QString pattern = Pattern == u"*.*" ? QStringLiteral("*") : Pattern;
    // Windows matches file patterns without regard to case.
    const QStringList all = dir.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern),
                                QRegularExpression::CaseInsensitiveOption);
    for (const QString& name : all)
        if (re.match(name).hasMatch()) addItem(name);
}

FrmDataRestore::FrmDataRestore(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FrmDataRestore"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Database Restore"));
    setFixedSize(px(7140), py(3795));

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(0, 0, width(), height());
    Shape1->setAutoFillBackground(true);
    QPalette white = Shape1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Shape1->setPalette(white);
    Shape1->setFrameShape(QFrame::Box);

    Label1_ = makeLabel(this, "Label1", 0x00800000u);
    Label1_->setFont(QFont(QStringLiteral("Arial"), 12, QFont::Bold));
    Label1_->setGeometry(px(240), py(120), px(6600), py(400));
    Label1_->setText(QStringLiteral("Welcome to Database Recover"));
    Label2_ = makeLabel(this, "Label2", 0x00800000u);
    Label2_->setGeometry(px(240), py(600), px(6600), py(255));
    Label3_ = makeLabel(this, "Label3", 0x000000FFu);
    Label3_->setGeometry(px(240), py(900), px(6600), py(480));
    Label3_->setWordWrap(true);

    List1_ = new QListWidget(this);
    List1_->setObjectName(QStringLiteral("List1"));
    QFont listFont(QStringLiteral("Courier New"));
    listFont.setPointSizeF(8.25);
    List1_->setFont(listFont);
    List1_->setGeometry(px(240), py(1440), px(6600), py(1600));
    List1_->hide();

    pgs_ = new QProgressBar(this);
    pgs_->setObjectName(QStringLiteral("pgs"));
    pgs_->setGeometry(px(240), py(2000), px(6600), py(255));
    pgs_->setTextVisible(false);
    pgs_->hide();

    Timer1_ = new QTimer(this);
    Timer1_->setObjectName(QStringLiteral("Timer1"));
    Timer1_->setInterval(50);
    connect(Timer1_, &QTimer::timeout, this, [this] { Timer1_Timer(); });

    File1_ = new FileListBox(this);
    File1_->setObjectName(QStringLiteral("File1"));
    File1_->Pattern = QStringLiteral("*.kbu");
    File1_->hide();

    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setGeometry(0, py(3160), width(), 1);
    Line1->setAutoFillBackground(true);
    Line1->setPalette(white);
    Line2 = new QFrame(this);
    Line2->setObjectName(QStringLiteral("Line2"));
    Line2->setGeometry(0, py(3150), width(), 1);
    Line2->setFrameShape(QFrame::HLine);

    cmd1_ = controls::PlaceButton(this, QStringLiteral("cmd1"), QStringLiteral("&Next"),
                                 QRect(px(4200), py(3300), px(1215), py(375)));
    cmd2_ = controls::PlaceButton(this, QStringLiteral("cmd2"), QStringLiteral("&Cancel"),
                                 QRect(px(5640), py(3300), px(1215), py(375)));
    connect(cmd1_, &controls::cmd::Click, this, [this] { cmd1_Click(); });
    connect(cmd2_, &controls::cmd::Click, this, [this] { cmd2_Click(); });

    Form_Load();
}

FrmDataRestore::~FrmDataRestore() = default;

void FrmDataRestore::Form_Load()
{
    // Loaded for the scan alone, the window stays out of sight.
    if (!RestoreWindowShown) hide();
}

void FrmDataRestore::unload()
{
    Timer1_->stop();
    close();
}

void FrmDataRestore::ShowMe()
{
    RestoreWindowShown = true;
    ScanFile();
    Label1_->setText(QStringLiteral("Welcome to Database Recover"));
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    setModal(true);
    exec();  // may delete the window (it deletes itself on close)
}

QString FrmDataRestore::RowText(const QDateTime& when, const QLocale& locale)
{
    // The locale's long time format without its time zone.
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    static const QRegularExpression zone(QStringLiteral("\\s*t+\\s*"));
    timeFormat.replace(zone, QStringLiteral(" "));
    const QString time = locale.toString(when.time(), timeFormat.trimmed());
    const QString date = locale.toString(when.date(), QLocale::ShortFormat);
    // The hour always has two digits ("5:40:12 AM" becomes "05:40:12 AM"); a
    // rule by the text's length gave a 24-hour clock's "06:59:10" a third one.
    const bool oneDigitHour = !time.isEmpty() && time[0].isDigit() && (time.size() < 2 || !time[1].isDigit());
    return date + u'\t' + (oneDigitHour ? QStringLiteral("0") : QString()) + time;
}

QString FrmDataRestore::RestoredDatabaseName(const QString& rowText)
{
    QString name = rowText;
    name.remove(u' ');
    for (QChar ch : {QChar(u'\t'), QChar(u'/'), QChar(u':')}) name.replace(ch, u'-');
    return name;
}

bool FrmDataRestore::ScanFile()
{
    List1_->clear();
    RecoverPointFiles.clear();
    bool due = false;
    {
        Hourglass wait;
        const QString windows = platform::Locations::WindowsFolder();
        File1_->Path = windows;
        File1_->Pattern = QStringLiteral("*.Kbu");
        File1_->Refresh();
        const int count = File1_->count();
        if (count == 0) due = true;
        // Seven newest stay; a file that cannot be deleted stays too.
        for (int i = 0; i < count - 7; ++i) QFile::remove(windows + u'/' + File1_->item(i)->text());
        File1_->Refresh();
        const QDate limit = QDate::currentDate().addDays(-5);
        // A name that carries no date is no restore point: the age rule looks
        // at the newest dated archive, wherever an undated one sorts.
        QDate newest;
        for (int i = 0; i < File1_->count(); ++i) {
            const QString name = File1_->item(i)->text();
            QDateTime when;
            if (!archiveStamp(name, when)) continue;
            newest = when.date();
            List1_->addItem(RowText(when));
            RecoverPointFiles.append(windows + u'/' + name);
        }
        if (count > 0 && (!newest.isValid() || newest < limit)) due = true;
    }
    if (!RestoreWindowShown) unload();
    return due;
}

void FrmDataRestore::cmd1_Click()
{
    const QString caption = cmd1_->Caption();
    if (caption == u"&Next") {
        cmd1_->setEnabled(false);
        Label2_->setText(QStringLiteral("Searching recover point[please wait] .."));
        Timer1_->start();
        pgs_->setMaximum(100);
        pgs_->setValue(0);
        pgs_->show();
    } else if (caption == u"&Recover") {
        Recover();
    } else if (caption == u"&Finish") {
        unload();
    }
}

void FrmDataRestore::cmd2_Click() { unload(); }

void FrmDataRestore::Timer1_Timer()
{
    pgs_->setValue(counter_);
    if (counter_ >= 100) {
        cmd1_->SetCaption(QStringLiteral("&Recover"));
        cmd1_->setEnabled(true);
        Label3_->setText(QStringLiteral("The following list displays all of the dates that have recover points available."));
        Label2_->setText(QStringLiteral("Select a Recover Point"));
        List1_->show();
        Timer1_->stop();
        pgs_->hide();
        pgs_->setValue(0);
        counter_ = 0;
    }
    ++counter_;
}

void FrmDataRestore::Recover()
{
    const int n = List1_->currentRow();
    if (n < 0 || !List1_->currentItem() || !List1_->currentItem()->isSelected()) {
        platform::MsgBox(QStringLiteral("Please Select Recover point"), platform::vbCritical);
        return;
    }
    QString windows = platform::Locations::WindowsFolder();
    if (windows.isEmpty()) return;
    if (windows.endsWith(u'\\') || windows.endsWith(u'/')) windows.chop(1);
    platform::zip::ZipExtractor extractor;
    extractor.SetExtractOption(0);
    Label3_->setText(QStringLiteral("Database recover may take a moment to collect information about the selected "
                                   "recover point before start recover"));
    Label2_->setText(QStringLiteral("Result Summary :"));
    Label1_->setText(QStringLiteral("Recovering on Progress"));
    pgs_->move(List1_->x(), cmd1_->y());
    pgs_->setValue(0);
    cmd1_->setEnabled(false);
    const QString name = RestoredDatabaseName(List1_->item(n)->text());
    List1_->clear();
    platform::DoEvents();

    const QString folder = windows + u'/' + name;
    // The cause, when there is one, follows in plain words, a line of the list each.
    auto failed = [&](const QString& cause = QString()) {
        List1_->addItem(QStringLiteral("Error in recover process!"));
        const QFontMetrics fm(List1_->font());
        const int room = std::max(100, List1_->viewport()->width() - 8);
        for (const QString& line : QString(cause).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n')) {
            // Wrapped at words to the list's width: no line runs out of sight.
            QString row;
            for (const QString& word : line.split(u' ', Qt::SkipEmptyParts)) {
                const QString longer = row.isEmpty() ? word : row + u' ' + word;
                if (!row.isEmpty() && fm.horizontalAdvance(longer) > room) {
                    List1_->addItem(row);
                    row = word;
                } else {
                    row = longer;
                }
            }
            if (!row.isEmpty()) List1_->addItem(row);
        }
        if (plainIdentifier(name)) QDir(folder).removeRecursively();
        cmd1_->SetCaption(QStringLiteral("&Finish"));
        cmd1_->setEnabled(true);
    };
    // The name becomes a database and a folder: only a plain name, and never
    // the working database.
    if (!plainIdentifier(name) || name.compare(shell::DatabaseName, Qt::CaseInsensitive) == 0 ||
        n >= RecoverPointFiles.size()) {
        failed();
        return;
    }
    QDir(folder).removeRecursively();  // nothing of an earlier attempt may join in
    long result = 0;
    if (extractor.ExtractArchive(RecoverPointFiles[n], folder, QString(), result) != 0) {
        failed();
        return;
    }
    try {
        RecreateDatabase(name);
    } catch (const platform::db::DbError& e) {
        failed(e.description());
        return;
    }
    RecoverStart(folder, QStringLiteral("*.frm"), name);
    QDir(folder).removeRecursively();
    Label1_->setText(QStringLiteral("Recoveration Complete"));
    Label3_->setText(QStringLiteral("Your Database has been successfully restored to : '") + name + u'\'');
    cmd1_->SetCaption(QStringLiteral("&Finish"));
    cmd1_->setEnabled(true);
}

QString FrmDataRestore::RecoverStart(const QString& cPath, const QString& cPattern, const QString& cPrifix)
{
    platform::db::Connection restore;
    try {
        // A large table takes as long as it takes: no read bound.
        restore.open(platform::db::WithoutReadTimeout(shell::BuildConnectionString(cPrifix)));
    } catch (const platform::db::DbError&) {
        // Every statement then fails and is skipped; the lines show nothing.
    }
    QString last;
    {
        Hourglass wait;
        File1_->Path = cPath;
        File1_->Pattern = cPattern;
        File1_->Refresh();
        List1_->setFont(QFont(QStringLiteral("Courier New"), 8));
        const int count = File1_->count();
        pgs_->setMaximum(std::max(0, count - 1));
        pgs_->show();
        const QString ext = cPattern.right(4);
        const QString prefix = cPrifix.toUpper() + u'.';
        for (int i = 0; i < count; ++i) {
            const QString file = File1_->item(i)->text();
            const QString table = file.right(4).compare(ext, Qt::CaseInsensitive) == 0 ? file.left(file.size() - 4) : file;
            last = quoted(table);
            platform::db::Recordset rs;
            bool answered = false;
            try {
                if (restore.isOpen()) {
                    rs = platform::db::RestoreTable(restore, table, platform::NativePath(cPath));
                    answered = !rs.eof();
                }
            } catch (const platform::db::DbError&) {
            }
            if (i == 0 && answered) {
                QString header;
                for (int f = 0; f < rs.fieldCount(); ++f)
                    header += rs.fieldName(f).leftJustified(f == 0 ? 30 : 10, u' ', false);
                List1_->addItem(header);
                List1_->addItem(QString(header.size(), u'-'));
                platform::DoEvents();
            }
            pgs_->setValue(i);
            if (answered) {
                QString line;
                for (int f = 0; f < rs.fieldCount(); ++f) {
                    QString v = rs.field(f).text().toUpper();
                    v.remove(prefix);
                    if (f == 0) v = v.leftJustified(30, u' ', false);
                    else if (f < rs.fieldCount() - 1) v = v.leftJustified(10, u' ', false);
                    line += v;
                }
                List1_->addItem(line);
            }
            List1_->setCurrentRow(List1_->count() - 1);
            List1_->scrollToBottom();
            platform::DoEvents();
        }
        pgs_->hide();
        QFont bold = Label3_->font();
        bold.setBold(true);
        Label3_->setFont(bold);
        List1_->addItem(u'\'' + QString::number(count) + QStringLiteral("' Tables Recovered"));
        List1_->addItem(QStringLiteral("process Completed!"));
        cmd2_->setEnabled(false);
        List1_->setCurrentRow(List1_->count() - 1);
    }
    return last;
}

}  // namespace restore
