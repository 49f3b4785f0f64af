#include "platform/db/ServerAway.h"

#include "platform/db/DbError.h"
#include "platform/ui/Dialogs.h"

#include <QCoreApplication>
#include <QTimer>

namespace platform::db {

bool ReportServerAway(const std::exception& e)
{
    const auto* db = dynamic_cast<const DbError*>(&e);
    if (!db || !db->serverUnreachable()) return false;
    // One box per step: the flag falls when control is back in the event loop.
    static bool shown = false;
    if (shown) return true;
    shown = true;
    MsgBox(db->description(), vbExclamation);
    if (QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(), [] { shown = false; });
    else
        shown = false;
    return true;
}

}  // namespace platform::db
