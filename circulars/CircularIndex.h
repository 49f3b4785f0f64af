#pragma once
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "shell/Globals.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace circulars {

// The statement that creates the circular table.
inline const QString kCreateCircularTable = QStringLiteral(
    "Create Table if not exists FM_circ(id double ,Cirname varchar (200) NOT NULL,FrmPath varchar (255) NOT NULL,"
    "CirDate varchar (255) NOT NULL,DocType varchar(1) NOT NULL)");

// The rows each kind holds when its index is loaded: index file plus fixed rows.
constexpr int kCircularTotal = 1107;
constexpr int kNotificationTotal = 9309;

// Loads each kind's index file into FM_circ, with its fixed rows, when the
// kind's row count differs from its total, on the given connection (the
// shared one unless told). A failing statement is thrown.
//
// Several computers may start at the same moment: each kind is reloaded as
// one change, which another start's reload meets (a row lock, a deadlock, a
// cluster refusing the same rows) without waiting on it; that start reads the
// count again after a short pause, a bounded number of times, and then goes
// on (the next start reads it again).
void LoadCircularIndexes(platform::db::Connection& c = shell::ObjConnection());
// The fixed rows that follow the index files, each kind in ascending id order.
void AddNewCirculars(platform::db::Connection& c = shell::ObjConnection());
void AddNewNotifications(platform::db::Connection& c = shell::ObjConnection());
// Adds one row unless a row of that kind and heading exists.
void AddCircular(const QString& heading, const QString& kind, const QString& frmPath, const QString& date);

// The index file of a kind ('C' or 'N') under the data root.
QString CircularIndexFile(QChar kind);

// The list query's order: the date rebuilt as "yyyy/mm/dd", oldest first.
extern const QString kCircularOrder;

// The rows the circulars window lists: one kind ('C' or 'N'), narrowed by the
// search pane. Dates are "dd/mm/yyyy" as the date boxes hold them.
struct CircularFilter {
    QString kind{};
    QString fromDate{}, toDate{};              // empty: no bound
    std::optional<QString> year{};             // "yyyy"; none: every year
    std::optional<QString> headingContains{};  // none: every heading
};

// Each throws platform::db::DbError when its statement fails.
platform::db::Recordset CircularRows(const CircularFilter& filter);
// The years of a kind's dates, newest first, as the server returns them.
QStringList CircularYears(const QString& kind);
long long CircularCount(const QString& kind);

}  // namespace circulars
