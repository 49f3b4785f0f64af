#pragma once
#include "platform/client/ClientRows.h"

#include <QHash>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace platform::db {
class Connection;
}
namespace platform::grid {
class FlexGrid;
}

namespace platform::client {

// A client code also names the client's folder of saved forms: any text that
// can be one folder name inside the data folder (not empty, not "." or "..",
// no separator, no control character).
bool IsClientCode(const QString& code);

// The client-master control: creates, edits and deletes the suite's clients in
// listemp over a connection of its own. The encoded columns are written and
// read through the host's expression builders, so that they are stored exactly
// as every reader of the system decodes them; the control never keeps a key.
class ClientMaster : public QWidget {
    Q_OBJECT
public:
    using Codec = ClientCodec;

    explicit ClientMaster(QWidget* parent = nullptr);
    ~ClientMaster() override;

    void SetCodec(Codec codec);
    uint32_t BackColor() const { return backColor_; }
    void SetBackColor(uint32_t ole);
    // "Password=<password>|Port=<port>", as the client-data control takes them.
    void SetConnectionOptions(const QString& options);
    // Connects to the server and database (the tables are created where they
    // are missing) and lists the clients. Throws platform::Error.
    void ConnectClientMaster(const QString& server, const QString& database, const QString& user,
                             const QString& dataPath);
    bool IsConnected() const;
    QString DataPath() const { return dataPath_; }

    // The editing operations behind the buttons. Save and Delete show their
    // own messages and return whether the table changed. A new client (after
    // New) is only ever added: a code that is taken is refused. A client
    // picked from the list is saved in the columns changed since it was read;
    // a column another computer changed meanwhile is shown and asked about.
    // A save that waits long on the server shows that it waits; one that a
    // lock held elsewhere keeps from landing says so, and the values stay.
    void NewClient();
    bool LoadClient(const QString& code);
    bool SaveClient();
    bool DeleteClient();
    void ReloadList();

    // The columns whose boxes differ from the client as read (or from the
    // empty boxes of New).
    QStringList ChangedColumns() const;
    bool HasChanges() const { return !ChangedColumns().isEmpty(); }
    // Before a road drops the boxes: with changes, asks whether to save them
    // (Yes / No / Cancel). True when the road may go on: nothing changed, No,
    // or Yes and the save landed. Cancel and a refused save keep everything.
    bool MayDropChanges();

    // The text box of one column of the client row; for Sex and Marital
    // Status the edit box of their list. None for cStatus and cResiStatus.
    QLineEdit* FieldBox(const QString& column) const;
    // The list of cStatus, cResiStatus, cSex or cMaritalStat.
    QComboBox* ListBox(const QString& column) const;
    QComboBox* StatusBox() const { return status_; }
    platform::grid::FlexGrid* ClientGrid() const { return list_; }
    QScrollArea* FieldArea() const { return scroll_; }
    // What the last save or delete did, under the buttons.
    QString StatusLine() const;

signals:
    void CloseRequested();

private:
    void buildUi();
    void loadStatuses();
    QString fieldValue(const QString& column) const;
    void SetFieldValue(const QString& column, const QString& value);
    void clearFields();
    void showBox(QWidget* box);
    void rememberShown();
    void pickFromList();
    void selectListRow(const QString& code);
    void becomeNew(const QString& code);
    bool saveChanges(const QString& code);
    bool insertNew(const QString& code);
    QString shownText(const QString& column, const QString& value) const;
    QString clientLabel() const;
    // Runs statements (no widgets) off the window's thread; see the .cpp.
    template <typename T>
    T busy(const QString& what, const std::function<T()>& work);
    // The list's name of the stored client with this code (its own spelling of
    // the code in storedCode); nullopt when there is none.
    std::optional<QString> storedClient(const QString& code, QString* storedCode = nullptr);

    Codec codec_;
    std::unique_ptr<db::Connection> connection_;
    QString password_, port_, dataPath_;
    uint32_t backColor_ = 0x8000000Fu;
    QHash<QString, QLineEdit*> boxes_;  // by lower-case column name
    QHash<QString, QComboBox*> lists_;  // by lower-case column name
    QComboBox* status_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QLabel* statusLine_ = nullptr;
    // The code of the client picked from the list; empty for a new client.
    QString editing_;
    // What the boxes showed once the client was read (or New pressed), and
    // the stored values then, by lower-case column.
    QHash<QString, QString> shown_;
    QHash<QString, StoredValue> stored_;
    // A pick in the list that waits for the question about the changes.
    QString pendingPick_;
    bool selectingRow_ = false;
    platform::grid::FlexGrid* list_ = nullptr;
    QPushButton* cmdNew_ = nullptr;
    QPushButton* cmdSave_ = nullptr;
    QPushButton* cmdDelete_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
};

}  // namespace platform::client
