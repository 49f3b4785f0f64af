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

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

namespace platform::client {
namespace {

struct FieldSpec {
    const char* column;
    const char* caption;
};

// The client row in the order the screen shows it.
const FieldSpec kFields[] = {
    {"cCodeNo", "Client &Code"},     {"cTitle", "Title"},           {"cName", "First Na&me"},
    {"cmidname", "Middle Name"},     {"clastname", "&Last Name"},   {"cTitle1", "Father's Title"},
    {"cFather", "&Father's Name"},   {"cTitle2", "Signing Title"},  {"cSignPerson", "Signing Person / Spouse"},
    {"dDOB", "Date of &Birth / Incorporation"}, {"cSex", "Sex"},   {"cMaritalStat", "Marital Status"},
    {"cStatus", "S&tatus"},          {"cResiStatus", "Residential Status"}, {"cPAN", "&PAN"},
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

}  // namespace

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
    connect(list_, &grid::FlexGrid::RowColChange, this, [this] {
        const int row = list_->Row();
        if (row >= 1 && row < list_->Rows()) LoadClient(list_->TextMatrix(row, 0));
    });
    outer->addWidget(list_, 1);

    auto* right = new QVBoxLayout;
    auto* scroll = new QScrollArea(this);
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
            box = status_;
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
    button(cmdClose_, "cmdClose", "Cl&ose");
    right->addLayout(buttons);
    outer->addLayout(right, 2);

    connect(cmdNew_, &QPushButton::clicked, this, [this] { NewClient(); });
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
    list_->SetRows(1);
    if (!IsConnected() || !codec_.decodedColumns) return;
    try {
        auto rs = connection_->execute(QStringLiteral("Select *,") + codec_.decodedColumns() +
                                       QStringLiteral(" from listemp order by cCodeNo"));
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
        db::ReportServerAway(e);
    }
}

QLineEdit* ClientMaster::FieldBox(const QString& column) const { return boxes_.value(column.toLower()); }

QString ClientMaster::fieldValue(const QString& column) const
{
    if (column.compare(QStringLiteral("cStatus"), Qt::CaseInsensitive) == 0) {
        const int i = status_->currentIndex();
        if (i >= 0 && status_->itemText(i) == status_->currentText()) return status_->itemData(i).toString();
        return status_->currentText().trimmed();
    }
    QLineEdit* box = FieldBox(column);
    return box ? box->text() : QString();
}

void ClientMaster::SetFieldValue(const QString& column, const QString& value)
{
    if (column.compare(QStringLiteral("cStatus"), Qt::CaseInsensitive) == 0) {
        const int i = status_->findData(value.trimmed());
        if (i >= 0) status_->setCurrentIndex(i);
        else status_->setEditText(value);
        return;
    }
    if (QLineEdit* box = FieldBox(column)) box->setText(value);
}

void ClientMaster::clearFields()
{
    for (QLineEdit* box : boxes_) box->clear();
    status_->setCurrentIndex(0);
}

void ClientMaster::NewClient()
{
    clearFields();
    if (QLineEdit* code = FieldBox(QStringLiteral("cCodeNo"))) {
        code->setReadOnly(false);
        code->setFocus();
    }
}

bool ClientMaster::LoadClient(const QString& code)
{
    if (!IsConnected() || !codec_.decodedColumns) return false;
    try {
        auto rs = connection_->execute(QStringLiteral("Select *,") + codec_.decodedColumns() +
                                           QStringLiteral(" from listemp where cCodeNo=?"),
                                       {code});
        if (rs.eof()) return false;
        clearFields();
        for (const FieldSpec& f : kFields) {
            const QString column = QString::fromLatin1(f.column);
            SetFieldValue(column, isEncoded(column) ? rs.lastField(column).text() : rs.field(column).text());
        }
        FieldBox(QStringLiteral("cCodeNo"))->setReadOnly(true);
        return true;
    } catch (const db::DbError& e) {
        db::ReportServerAway(e);
        return false;
    }
}

bool IsClientCode(const QString& code)
{
    for (const QChar ch : code)
        if (ch.category() == QChar::Other_Control) return false;
    return IsSafeName(code);
}

bool ClientMaster::SaveClient()
{
    if (!IsConnected() || !codec_.encode) return false;
    const QString code = fieldValue(QStringLiteral("cCodeNo")).trimmed();
    // The code names the client's folder of saved forms as well.
    if (!IsClientCode(code)) {
        MsgBox(QStringLiteral("Please enter a client code that can be a folder name: it must not be empty, \".\" "
                              "or \"..\", nor hold \\, / or control characters."),
               vbExclamation);
        return false;
    }
    if (fieldValue(QStringLiteral("cName")).trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please enter the client's name."), vbExclamation);
        return false;
    }
    QStringList columns, values, assignments;
    QVariantList params;
    for (const FieldSpec& f : kFields) {
        const QString column = QString::fromLatin1(f.column);
        const QString value = column == u"cCodeNo" ? code : fieldValue(column);
        // An empty value is stored empty, as the readers expect of an empty name.
        const QString expr = isEncoded(column) && !value.isEmpty() ? codec_.encode(QStringLiteral("?"))
                                                                   : QStringLiteral("?");
        columns << column;
        values << expr;
        assignments << column + u'=' + expr;
        params << value;
    }
    try {
        auto found = connection_->execute(QStringLiteral("select cCodeNo from listemp where cCodeNo=?"), {code});
        if (found.eof()) {
            connection_->execute(QStringLiteral("insert into listemp (%1) values (%2)")
                                     .arg(columns.join(u','), values.join(u',')),
                                 params);
        } else {
            params << code;
            connection_->execute(QStringLiteral("update listemp set %1 where cCodeNo=?").arg(assignments.join(u',')),
                                 params);
        }
    } catch (const db::DbError& e) {
        if (!db::ReportServerAway(e)) MsgBox(safeDescription(e.description()), vbCritical);
        return false;
    }
    ReloadList();
    LoadClient(code);
    return true;
}

bool ClientMaster::DeleteClient()
{
    if (!IsConnected()) return false;
    const QString code = fieldValue(QStringLiteral("cCodeNo")).trimmed();
    if (code.isEmpty()) return false;
    if (MsgBox(QStringLiteral("Are you sure you want to delete this client?"), vbYesNo | vbQuestion) != vbYes)
        return false;
    try {
        connection_->execute(QStringLiteral("delete from listempassesyear where cCodeNo=?"), {code});
        connection_->execute(QStringLiteral("delete from listemp where cCodeNo=?"), {code});
    } catch (const db::DbError& e) {
        if (!db::ReportServerAway(e)) MsgBox(safeDescription(e.description()), vbCritical);
        return false;
    }
    ReloadList();
    NewClient();
    return true;
}

}  // namespace platform::client
