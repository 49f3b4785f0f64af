#include "platform/client/ClientMaster.h"

#include "platform/Error.h"
#include "platform/client/ClientTables.h"
#include "platform/client/QorClientData.h"
#include "platform/db/Connection.h"
#include "platform/db/ServerAway.h"
#include "platform/grid/FlexGrid.h"
#include "platform/os/Paths.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <future>

namespace platform::client {
namespace {

struct FieldSpec {
    const char* column;
    const char* caption;
};

// The client row in the order the screen shows it. The access keys are the
// window's own: none is a letter of the main menu (Master, Forms, Circulars,
// Tools, Others, Help), which the window shares the keyboard with.
const FieldSpec kFields[] = {
    {"cCodeNo", "Cl&ient Code"},     {"cTitle", "Title"},           {"cName", "First N&ame"},
    {"cmidname", "Middle Name"},     {"clastname", "&Last Name"},   {"cTitle1", "Father's Title"},
    {"cFather", "Fathe&r's Name"},   {"cTitle2", "Signing Title"},  {"cSignPerson", "Signing Person / Spouse"},
    {"dDOB", "Date of &Birth / Incorporation"}, {"cSex", "Sex"},   {"cMaritalStat", "Marital Status"},
    {"cStatus", "Stat&us"},          {"cResiStatus", "Residential Status"}, {"cPAN", "&PAN"},
    {"cRegist", "Registration No"},  {"cGir", "GIR"},               {"cCircle", "Circle"},
    {"cRange", "Range"},             {"CWard", "Ward"},             {"cAreaCode", "Area Code"},
    {"cAoType", "AO Type"},          {"cRangeCode", "Range Code"},  {"cAoNo", "AO No"},
    {"cHouseNo", "Flat / House No"}, {"cHouseName", "Building"},    {"cStreet", "Street"},
    {"cArea", "Area"},               {"cCity", "City"},             {"cState", "State"},
    {"cPin", "PIN"},                 {"cStdCode", "STD Code"},      {"cPhone", "Phone"},
    {"cMobile", "Mobile"},           {"cFax", "Fax"},               {"cEmail", "E-mail"},
    {"cWebsite", "Web Site"},        {"cHouseNoR", "Residence: Flat / House No"},
    {"cHouseNameR", "Residence: Building"}, {"cStreetR", "Residence: Street"}, {"cAreaR", "Residence: Area"},
    {"cCityR", "Residence: City"},   {"cStateR", "Residence: State"}, {"cPinR", "Residence: PIN"},
    {"cStdCodeR", "Residence: STD Code"}, {"cPhoneR", "Residence: Phone"},
};

// The usual values of the two lists that still take a typed one.
const QStringList& usualValues(const QString& column)
{
    static const QStringList sex = {QStringLiteral("Male"), QStringLiteral("Female"), QStringLiteral("Transgender")};
    static const QStringList marital = {QStringLiteral("Married"), QStringLiteral("Unmarried"),
                                        QStringLiteral("Widowed"), QStringLiteral("Divorced")};
    return column.compare(QStringLiteral("cSex"), Qt::CaseInsensitive) == 0 ? sex : marital;
}

bool is(const QString& column, const char* name) { return column.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

bool isEncoded(const QString& column)
{
    return EncodedClientColumns().contains(column, Qt::CaseInsensitive);
}

// A server error without the statement text it may quote (the statements
// carry the field key).
QString safeDescription(const QString& description)
{
    const qsizetype near = description.indexOf(QStringLiteral(" near '"));
    return near < 0 ? description : description.left(near);
}

bool isPlainName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_$]{1,64}$"));
    return re.match(name).hasMatch();
}

QString captionOf(const QString& column)
{
    for (const FieldSpec& f : kFields)
        if (is(column, f.column)) return QString::fromLatin1(f.caption).remove(u'&');
    return column;
}

QString quoted(const QString& value)
{
    return value.isEmpty() ? QStringLiteral("(empty)") : u'"' + value + u'"';
}

// A statement quicker than this is simply waited for; a longer one shows
// that the program waits and keeps the windows painted.
constexpr auto kQuickStatement = std::chrono::milliseconds(150);
// The conflicts one box lists; the rest are counted.
constexpr int kConflictLines = 8;

// The small window that says what the program waits for. Application-modal:
// while it shows, nothing else takes input, yet every window repaints. It
// never takes the focus, so the window under it keeps its own when it goes.
class BusyWindow : public QDialog {
public:
    BusyWindow(QWidget* owner, const QString& what) : QDialog(owner ? owner->window() : nullptr)
    {
        setObjectName(QStringLiteral("frmBusy"));
        setWindowTitle(AppTitle());
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowDoesNotAcceptFocus);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFocusPolicy(Qt::NoFocus);
        setWindowModality(Qt::ApplicationModal);
        auto* layout = new QVBoxLayout(this);
        auto* label = new QLabel(what + QStringLiteral("\nPlease wait: the database server has not answered yet."), this);
        label->setObjectName(QStringLiteral("lblBusy"));
        layout->addWidget(label);
    }
    // Nothing closes it but the end of the wait.
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

}  // namespace

template <typename T>
T ClientMaster::busy(const QString& what, const std::function<T()>& work)
{
    std::future<T> done = std::async(std::launch::async, work);
    if (done.wait_for(kQuickStatement) != std::future_status::ready) {
        QWidget* top = window();
        const bool wasActive = top->isActiveWindow();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        BusyWindow window(this, what);
        window.show();
        QEventLoop loop;
        QTimer poll;
        connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done.wait_for(std::chrono::seconds(0)) == std::future_status::ready) loop.quit();
        });
        poll.start(30);
        loop.exec();
        window.hide();
        QApplication::restoreOverrideCursor();
        // What the user was typing into takes the keys again at once.
        if (wasActive && !top->isActiveWindow()) {
            top->activateWindow();
            QCoreApplication::processEvents();
        }
    }
    return done.get();  // the statement's failure, thrown here on the window's thread
}

ClientMaster::ClientMaster(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ClientMaster1"));
    setAccessibleName(QStringLiteral("Client Master"));
    buildUi();
}

ClientMaster::~ClientMaster() = default;

void ClientMaster::buildUi()
{
    auto* outer = new QHBoxLayout(this);
    list_ = new grid::FlexGrid(this);
    list_->setObjectName(QStringLiteral("grdClients"));
    list_->SetFixedCols(0);
    list_->SetCols(2);
    list_->SetRows(1);
    list_->SetFixedRows(1);
    list_->SetTextMatrix(0, 0, QStringLiteral("Code No"));
    list_->SetTextMatrix(0, 1, QStringLiteral("Name"));
    list_->SetSelectionMode(grid::flexSelectionByRow);
    list_->setMinimumWidth(260);
    connect(list_, &grid::FlexGrid::RowColChange, this, [this] { pickFromList(); });
    outer->addWidget(list_, 1);

    auto* right = new QVBoxLayout;
    auto* scroll = scroll_ = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("fraClient"));
    scroll->setWidgetResizable(true);
    auto* page = new QWidget(scroll);
    auto* form = new QFormLayout(page);
    for (const FieldSpec& f : kFields) {
        const QString column = QString::fromLatin1(f.column);
        auto* label = new QLabel(QString::fromLatin1(f.caption), page);
        QWidget* box = nullptr;
        if (column == u"cStatus") {
            status_ = new QComboBox(page);
            status_->setObjectName(QStringLiteral("cboStatus"));
            status_->setEditable(true);
            lists_.insert(column.toLower(), status_);
            box = status_;
        } else if (column == u"cResiStatus") {
            // Only the codes the forms read: what the master shows is what a filled form says.
            auto* combo = new QComboBox(page);
            combo->setObjectName(QStringLiteral("cboResiStatus"));
            for (const ResidentialStatus& r : ResidentialStatuses())
                combo->addItem(QString::fromLatin1(r.text), QString::fromLatin1(r.code));
            lists_.insert(column.toLower(), combo);
            box = combo;
        } else if (column == u"cSex" || column == u"cMaritalStat") {
            auto* combo = new QComboBox(page);
            combo->setObjectName(QStringLiteral("cbo") + column.mid(1));
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            // what is typed is stored as typed: "F" must not become "Female" unasked
            combo->setCompleter(nullptr);
            combo->addItems(usualValues(column));
            combo->lineEdit()->setMaxLength(100);
            combo->setCurrentIndex(-1);
            lists_.insert(column.toLower(), combo);
            boxes_.insert(column.toLower(), combo->lineEdit());
            box = combo;
        } else {
            auto* edit = new QLineEdit(page);
            edit->setObjectName(QStringLiteral("txt") + column);
            edit->setMaxLength(column == u"cCodeNo" ? 20 : 100);
            boxes_.insert(column.toLower(), edit);
            box = edit;
        }
        label->setBuddy(box);
        box->setAccessibleName(label->text().remove(u'&'));
        form->addRow(label, box);
    }
    scroll->setWidget(page);
    right->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    auto button = [&](QPushButton*& b, const char* name, const char* caption) {
        b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
    };
    button(cmdNew_, "cmdNew", "&New");
    button(cmdSave_, "cmdSave", "&Save");
    button(cmdDelete_, "cmdDelete", "&Delete");
    button(cmdClose_, "cmdClose", "Clos&e");
    right->addLayout(buttons);
    statusLine_ = new QLabel(this);
    statusLine_->setObjectName(QStringLiteral("lblStatusLine"));
    statusLine_->setWordWrap(true);
    // Room for the line even while it is empty, so the buttons above never move under the pointer.
    statusLine_->setMinimumHeight(statusLine_->fontMetrics().height());
    right->addWidget(statusLine_);
    outer->addLayout(right, 2);

    connect(cmdNew_, &QPushButton::clicked, this, [this] {
        if (MayDropChanges()) NewClient();
    });
    connect(cmdSave_, &QPushButton::clicked, this, [this] { SaveClient(); });
    connect(cmdDelete_, &QPushButton::clicked, this, [this] { DeleteClient(); });
    connect(cmdClose_, &QPushButton::clicked, this, [this] { emit CloseRequested(); });
}

void ClientMaster::SetCodec(Codec codec) { codec_ = std::move(codec); }

void ClientMaster::SetBackColor(uint32_t ole)
{
    backColor_ = ole;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, OleColor(ole));
    setPalette(pal);
    setAutoFillBackground(true);
}

void ClientMaster::SetConnectionOptions(const QString& options)
{
    QorClientData::ParseOptions(options, password_, port_);
}

// A connection whose server went away opens again at its next statement.
bool ClientMaster::IsConnected() const { return connection_ != nullptr; }

void ClientMaster::ConnectClientMaster(const QString& server, const QString& database, const QString& user,
                                       const QString& dataPath)
{
    dataPath_ = dataPath;
    if (!isPlainName(database))
        throw Error(QStringLiteral("Invalid database name: ") + database, 0, QStringLiteral("ClientMaster"));
    using db::QuoteConnectionValue;
    QString cs = QStringLiteral("DRIVER={MySQL ODBC 3.51 Driver};SERVER=%1;DATABASE=%2;UID=%3;PWD=%4;OPTION=18475")
                     .arg(QuoteConnectionValue(server), QuoteConnectionValue(database), QuoteConnectionValue(user),
                          QuoteConnectionValue(password_));
    if (!port_.isEmpty()) cs += QStringLiteral(";Port=") + QuoteConnectionValue(port_);
    try {
        auto c = std::make_unique<db::Connection>();
        c->open(cs);
        CreateClientTables(*c);
        connection_ = std::move(c);
    } catch (const db::DbError& e) {
        throw Error(e.description(), e.number(), QStringLiteral("ClientMaster"));
    }
    loadStatuses();
    ReloadList();
    NewClient();
}

void ClientMaster::loadStatuses()
{
    status_->clear();
    status_->addItem(QString(), QString());
    if (!IsConnected()) return;
    try {
        auto rs = connection_->execute(
            QStringLiteral("select cCode, cName from listfill where cType='Status' order by cCode"));
        for (; !rs.eof(); rs.moveNext()) status_->addItem(rs.field(1).text(), rs.field(0).text());
    } catch (const db::DbError& e) {
        db::ReportServerAway(e);
    }
}

void ClientMaster::ReloadList()
{
    const QSignalBlocker quiet(list_);
    list_->SetRows(1);
    if (!IsConnected() || !codec_.decodedColumns) return;
    try {
        const QString sql =
            QStringLiteral("Select *,") + codec_.decodedColumns() + QStringLiteral(" from listemp order by cCodeNo");
        db::Recordset rs = busy<db::Recordset>(QStringLiteral("Reading the list of clients."),
                                               [this, sql] { return connection_->execute(sql); });
        for (; !rs.eof(); rs.moveNext()) {
            const int row = list_->Rows();
            list_->SetRows(row + 1);
            list_->SetTextMatrix(row, 0, rs.field(QStringLiteral("cCodeNo")).text());
            QStringList name;
            for (const char* c : {"cName", "cmidname", "clastname"}) {
                const QString part = rs.lastField(QString::fromLatin1(c)).text().trimmed();
                if (!part.isEmpty()) name << part;
            }
            list_->SetTextMatrix(row, 1, name.join(u' '));
        }
        list_->resizeColumnsToContents();
    } catch (const db::DbError& e) {
        // An empty list must not pass for a practice without clients.
        if (IsLockWait(e))
            MsgBox(QStringLiteral("The list of clients cannot be read just now, because another computer is using "
                                  "the client table.\r\n\r\nPlease try again in a moment."),
                   vbExclamation);
        else
            db::ReportServerAway(e);
    }
    selectListRow(editing_);
}

QLineEdit* ClientMaster::FieldBox(const QString& column) const { return boxes_.value(column.toLower()); }
QComboBox* ClientMaster::ListBox(const QString& column) const { return lists_.value(column.toLower()); }
QString ClientMaster::StatusLine() const { return statusLine_->text(); }

QString ClientMaster::fieldValue(const QString& column) const
{
    if (is(column, "cStatus")) {
        const int i = status_->currentIndex();
        if (i >= 0 && status_->itemText(i) == status_->currentText()) return status_->itemData(i).toString();
        return status_->currentText().trimmed();
    }
    if (is(column, "cResiStatus")) return ListBox(column)->currentData().toString();
    QLineEdit* box = FieldBox(column);
    return box ? box->text() : QString();
}

void ClientMaster::SetFieldValue(const QString& column, const QString& value)
{
    if (is(column, "cStatus")) {
        const int i = status_->findData(value.trimmed());
        if (i >= 0) status_->setCurrentIndex(i);
        else status_->setEditText(value);
        return;
    }
    if (is(column, "cResiStatus")) {
        // read as the forms read it: a value that is no code of the list is Resident
        QComboBox* combo = ListBox(column);
        combo->setCurrentIndex(std::max(0, combo->findText(ResidentialStatusText(value), Qt::MatchExactly)));
        return;
    }
    if (QComboBox* combo = ListBox(column)) {
        const int i = combo->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
        combo->setCurrentIndex(i);
        if (i < 0) combo->setEditText(value);
        return;
    }
    if (QLineEdit* box = FieldBox(column)) box->setText(value);
}

void ClientMaster::clearFields()
{
    for (QLineEdit* box : boxes_) box->clear();
    for (QComboBox* combo : lists_) {
        combo->setCurrentIndex(combo->isEditable() && combo != status_ ? -1 : 0);
        if (combo->isEditable() && combo != status_) combo->clearEditText();
    }
}

// The focus goes to a box the user can see.
void ClientMaster::showBox(QWidget* box)
{
    if (!box) return;
    box->setFocus();
    if (!isVisible()) return;
    scroll_->ensureWidgetVisible(box);
    // again once a window shown just now has its final layout
    QTimer::singleShot(0, box, [this, box] { scroll_->ensureWidgetVisible(box); });
}

void ClientMaster::NewClient()
{
    clearFields();
    editing_.clear();
    stored_.clear();
    statusLine_->clear();
    if (QLineEdit* code = FieldBox(QStringLiteral("cCodeNo"))) {
        code->setReadOnly(false);
        showBox(code);
    }
    rememberShown();
    selectListRow(QString());
}

void ClientMaster::rememberShown()
{
    shown_.clear();
    for (const FieldSpec& f : kFields) {
        const QString column = QString::fromLatin1(f.column);
        shown_.insert(column.toLower(), fieldValue(column));
    }
}

QStringList ClientMaster::ChangedColumns() const
{
    QStringList out;
    for (const FieldSpec& f : kFields) {
        const QString column = QString::fromLatin1(f.column);
        if (fieldValue(column) != shown_.value(column.toLower())) out << column;
    }
    return out;
}

// The list's current row follows the client in the boxes (none for a new one).
void ClientMaster::selectListRow(const QString& code)
{
    const QSignalBlocker quiet(list_);
    for (int r = 1; !code.isEmpty() && r < list_->Rows(); ++r)
        if (list_->TextMatrix(r, 0).compare(code, Qt::CaseInsensitive) == 0) {
            list_->SetRow(r);
            list_->SetRowSel(r);
            return;
        }
    list_->selectionModel()->clear();
    list_->setCurrentIndex(QModelIndex());
}

void ClientMaster::pickFromList()
{
    const int row = list_->Row();
    if (row < 1 || row >= list_->Rows()) return;
    const QString code = list_->TextMatrix(row, 0);
    if (!editing_.isEmpty() && code.compare(editing_, Qt::CaseInsensitive) == 0) return;
    if (!HasChanges()) {
        if (!LoadClient(code)) selectListRow(editing_);
        return;
    }
    // The question comes once the grid has finished with the click or key
    // that moved it; until then the boxes still hold what was typed.
    const bool queued = !pendingPick_.isEmpty();
    pendingPick_ = code;
    if (queued) return;
    QTimer::singleShot(0, this, [this] {
        const QString picked = std::exchange(pendingPick_, QString());
        if (picked.isEmpty()) return;
        if (!MayDropChanges()) {
            selectListRow(editing_);
            return;
        }
        if (!LoadClient(picked)) selectListRow(editing_);
    });
}

// The client the boxes are about, for a question: the stored one by its
// code and name as read, a new one by what was typed.
QString ClientMaster::clientLabel() const
{
    auto nameOf = [&](auto valueOf) {
        QStringList name;
        for (const char* c : {"cName", "cmidname", "clastname"}) {
            const QString part = valueOf(QString::fromLatin1(c)).trimmed();
            if (!part.isEmpty()) name << part;
        }
        return name.join(u' ');
    };
    if (!editing_.isEmpty()) {
        const QString name = nameOf([&](const QString& c) { return shown_.value(c.toLower()); });
        return name.isEmpty() ? QStringLiteral("the client %1").arg(editing_)
                              : QStringLiteral("the client %1 (%2)").arg(editing_, name);
    }
    const QString code = fieldValue(QStringLiteral("cCodeNo")).trimmed();
    const QString name = nameOf([&](const QString& c) { return fieldValue(c); });
    if (code.isEmpty()) return name.isEmpty() ? QStringLiteral("the new client") : QStringLiteral("the new client %1").arg(name);
    return name.isEmpty() ? QStringLiteral("the new client %1").arg(code)
                          : QStringLiteral("the new client %1 (%2)").arg(code, name);
}

bool ClientMaster::MayDropChanges()
{
    if (!HasChanges()) return true;
    const QString what = editing_.isEmpty() ? clientLabel() : QStringLiteral("the changes to ") + clientLabel();
    switch (MsgBox(QStringLiteral("Do you want to save %1?").arg(what), vbYesNoCancel | vbQuestion)) {
    case vbYes:
        return SaveClient();
    case vbNo:
        // dropped: the road goes on, and asks nothing again
        rememberShown();
        return true;
    default:
        return false;
    }
}

// A value as its box shows it.
QString ClientMaster::shownText(const QString& column, const QString& value) const
{
    if (is(column, "cResiStatus")) return ResidentialStatusText(value);
    if (is(column, "cStatus")) {
        const int i = status_->findData(value.trimmed());
        if (i > 0) return status_->itemText(i);
    }
    return value;
}

bool ClientMaster::LoadClient(const QString& code)
{
    if (!IsConnected() || !codec_.decodedColumns) return false;
    try {
        const QString sql = QStringLiteral("Select *,") + codec_.decodedColumns() +
                            QStringLiteral(" from listemp where cCodeNo=?");
        const db::Recordset rs = busy<db::Recordset>(QStringLiteral("Reading the client %1.").arg(code),
                                                     [this, sql, code] { return connection_->execute(sql, {code}); });
        if (rs.eof()) return false;
        clearFields();
        stored_.clear();
        for (const FieldSpec& f : kFields) {
            const QString column = QString::fromLatin1(f.column);
            SetFieldValue(column, isEncoded(column) ? rs.lastField(column).text() : rs.field(column).text());
            stored_.insert(column.toLower(), StoredValue::Of(rs.field(column)));
        }
        FieldBox(QStringLiteral("cCodeNo"))->setReadOnly(true);
        editing_ = rs.field(QStringLiteral("cCodeNo")).text();
        statusLine_->clear();
        rememberShown();
        selectListRow(editing_);
        return true;
    } catch (const db::DbError& e) {
        if (IsLockWait(e))
            MsgBox(QStringLiteral("The client %1 cannot be read just now, because another computer is using those "
                                  "rows of the client table.\r\n\r\nPlease try again in a moment.")
                       .arg(code),
                   vbExclamation);
        else
            db::ReportServerAway(e);
        return false;
    }
}

std::optional<QString> ClientMaster::storedClient(const QString& code, QString* storedCode)
{
    const QString sql =
        QStringLiteral("Select cCodeNo,") + codec_.decodedColumns() + QStringLiteral(" from listemp where cCodeNo=?");
    const db::Recordset rs = busy<db::Recordset>(QStringLiteral("Reading the client %1.").arg(code),
                                                 [this, sql, code] { return connection_->execute(sql, {code}); });
    if (rs.eof()) return std::nullopt;
    if (storedCode) *storedCode = rs.field(0).text();
    QStringList name;
    for (const char* c : {"cName", "cmidname", "clastname"}) {
        const QString part = rs.lastField(QString::fromLatin1(c)).text().trimmed();
        if (!part.isEmpty()) name << part;
    }
    return name.join(u' ');
}

bool IsClientCode(const QString& code)
{
    for (const QChar ch : code)
        if (ch.category() == QChar::Other_Control) return false;
    return IsSafeName(code);
}

bool ClientMaster::SaveClient()
{
    statusLine_->clear();
    if (!IsConnected() || !codec_.encode || !codec_.decodedColumns) {
        MsgBox(QStringLiteral("The client cannot be saved: this window is not connected to the database server. "
                              "Close it and open it again once the server can be reached."),
               vbExclamation);
        return false;
    }
    QLineEdit* codeBox = FieldBox(QStringLiteral("cCodeNo"));
    const QString code = fieldValue(QStringLiteral("cCodeNo")).trimmed();
    // The code names the client's folder of saved forms as well.
    if (!IsClientCode(code)) {
        MsgBox(QStringLiteral("Please enter a client code that can be a folder name: it must not be empty, \".\" "
                              "or \"..\", nor hold \\, / or control characters."),
               vbExclamation);
        showBox(codeBox);
        return false;
    }
    if (fieldValue(QStringLiteral("cName")).trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please enter the client's name."), vbExclamation);
        showBox(FieldBox(QStringLiteral("cName")));
        return false;
    }
    try {
        // the code box of a picked client is read-only; a code changed anyway makes a new client
        const bool adding = editing_.trimmed().compare(code, Qt::CaseInsensitive) != 0;
        if (!(adding ? insertNew(code) : saveChanges(code))) return false;
    } catch (const db::DbError& e) {
        if (IsLockWait(e))
            MsgBox(QStringLiteral("The client %1 has not been saved, because another computer is using those rows "
                                  "of the client table just now.\r\n\r\nWhat you typed is still on the screen. "
                                  "Please try Save again in a moment.")
                       .arg(code),
                   vbExclamation);
        else if (!db::ReportServerAway(e))
            MsgBox(safeDescription(e.description()), vbCritical);
        return false;
    }
    ReloadList();
    LoadClient(code);
    statusLine_->setText(QStringLiteral("Client %1 saved.").arg(code));
    return true;
}

bool ClientMaster::insertNew(const QString& code)
{
    std::vector<std::pair<QString, QString>> values;
    for (const FieldSpec& f : kFields) {
        const QString column = QString::fromLatin1(f.column);
        values.emplace_back(column, column == u"cCodeNo" ? code : fieldValue(column));
    }
    const ClientWrite done = busy<ClientWrite>(QStringLiteral("Saving the client %1.").arg(code),
                                               [this, values, codec = codec_.Built()] {
                                                   return InsertClient(*connection_, codec, values);
                                               });
    if (done.result != ClientWrite::Taken) return true;
    // a new client never replaces the one whose code it was given
    QString taken = code;
    const std::optional<QString> owner = storedClient(code, &taken);
    MsgBox(QStringLiteral("The client code \"%1\" already belongs to %2. The new client has not been saved: "
                          "please enter another code, or pick that client from the list to change it.")
               .arg(taken, owner && !owner->isEmpty() ? owner.value() : QStringLiteral("another client")),
           vbExclamation);
    showBox(FieldBox(QStringLiteral("cCodeNo")));
    return false;
}

// Writes the columns changed since the client was read. Where another
// computer wrote one of them meanwhile, the user sees both values and
// chooses before anything is written; what only the other computer changed
// stays as it wrote it.
bool ClientMaster::saveChanges(const QString& code)
{
    std::vector<ColumnChange> changes;
    for (const QString& column : ChangedColumns())
        changes.push_back({column, fieldValue(column), stored_.value(column.toLower())});
    for (;;) {
        if (changes.empty()) return true;
        const ClientWrite done = busy<ClientWrite>(QStringLiteral("Saving the client %1.").arg(code),
                                                   [this, code = editing_, changes, codec = codec_.Built()] {
                                                       return WriteClientColumns(*connection_, codec, code, changes);
                                                   });
        if (done.result == ClientWrite::Written) return true;
        if (done.result == ClientWrite::Gone) {
            MsgBox(QStringLiteral("The client %1 has been deleted on another computer since you opened it, so your "
                                  "changes have not been saved.\r\n\r\nWhat you typed is still on the screen: press "
                                  "Save to store it again as a new client.")
                       .arg(code),
                   vbExclamation);
            becomeNew(code);
            return false;
        }
        QStringList lines;
        for (size_t i = 0; i < done.conflicts.size(); ++i) {
            const ColumnConflict& c = done.conflicts[i];
            if (int(i) == kConflictLines) {
                lines << QStringLiteral("... and %1 more fields.").arg(done.conflicts.size() - i);
                break;
            }
            lines << QStringLiteral("%1: the other computer saved %2; you typed %3.")
                         .arg(captionOf(c.column), quoted(shownText(c.column, c.theirs)),
                              quoted(shownText(c.column, fieldValue(c.column))));
        }
        const int answer = MsgBox(
            QStringLiteral("Another computer has changed %1 since you opened it, in fields you changed too:\r\n\r\n%2"
                           "\r\n\r\nDo you want to save your values over theirs?\r\n"
                           "Yes: your values are saved.\r\n"
                           "No: the other computer's values are kept, and the rest of your changes are saved.\r\n"
                           "Cancel: nothing is saved, and what you typed stays on the screen.")
                // Enter keeps the other computer's values
                .arg(clientLabel(), lines.join(QStringLiteral("\r\n"))),
            vbYesNoCancel | vbExclamation | vbDefaultButton2);
        if (answer != vbYes && answer != vbNo) return false;
        for (const ColumnConflict& c : done.conflicts)
            for (auto it = changes.begin(); it != changes.end(); ++it)
                if (it->column == c.column) {
                    // overwriting: what they wrote is now what it is written over
                    if (answer == vbYes) it->loaded = c.now;
                    else changes.erase(it);
                    break;
                }
    }
}

// The stored client is gone: the boxes become a new client of that code,
// with everything in them still to be saved.
void ClientMaster::becomeNew(const QString& code)
{
    QHash<QString, QString> typed;
    for (const FieldSpec& f : kFields) typed.insert(QString::fromLatin1(f.column), fieldValue(QString::fromLatin1(f.column)));
    NewClient();
    for (auto it = typed.cbegin(); it != typed.cend(); ++it) SetFieldValue(it.key(), it.value());
    SetFieldValue(QStringLiteral("cCodeNo"), code);
    ReloadList();
}

bool ClientMaster::DeleteClient()
{
    if (!IsConnected() || !codec_.decodedColumns) return false;
    statusLine_->clear();
    const QString code = fieldValue(QStringLiteral("cCodeNo")).trimmed();
    if (code.isEmpty()) return false;
    try {
        QString stored;
        const std::optional<QString> name = storedClient(code, &stored);
        if (!name) {
            MsgBox(QStringLiteral("There is no stored client with the code \"%1\".").arg(code), vbInformation);
            return false;
        }
        const QString who = name->isEmpty() ? QStringLiteral("the client %1").arg(stored)
                                            : QStringLiteral("the client %1 (%2)").arg(stored, name.value());
        if (MsgBox(QStringLiteral("Are you sure you want to delete %1?").arg(who), vbYesNo | vbQuestion) != vbYes)
            return false;
        busy<int>(QStringLiteral("Deleting the client %1.").arg(code), [this, code] {
            connection_->execute(QStringLiteral("delete from listempassesyear where cCodeNo=?"), {code});
            connection_->execute(QStringLiteral("delete from listemp where cCodeNo=?"), {code});
            return 0;
        });
    } catch (const db::DbError& e) {
        if (IsLockWait(e))
            MsgBox(QStringLiteral("The client %1 has not been deleted, because another computer is using those rows "
                                  "of the client table just now.\r\n\r\nPlease try again in a moment.")
                       .arg(code),
                   vbExclamation);
        else if (!db::ReportServerAway(e))
            MsgBox(safeDescription(e.description()), vbCritical);
        return false;
    }
    ReloadList();
    NewClient();
    statusLine_->setText(QStringLiteral("Client %1 deleted.").arg(code));
    return true;
}

}  // namespace platform::client
