/*
 * Drives the client master through its widgets and reads listemp back by SQL, so that a test can
 * compare what the window shows with what is stored. A test opens the window first and passes the
 * ClientMaster it gets to the static helpers. Their ASSERTs end only the helper, so the test
 * itself runs on after a failure.
 */
#pragma once
// The client-master window opened from the main window's menu, with helpers
// that type, click and read the client table as a user and a reader do.
#include "ClientMasterKeys.h"
#include "ClientWindowsFixture.h"

#include "forms/FrmClientApp.h"
#include "platform/client/ClientMaster.h"

#include <QCoreApplication>
#include <QLineEdit>

using platform::client::ClientMaster;

class ClientMasterWindow : public ClientWindowsTest {
protected:
    static void Settle()
    {
        QCoreApplication::processEvents();
        // processEvents() leaves deleteLater() deletions pending; without this, closed windows
        // could still exist when the next one is opened.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    forms::FrmClientApp* OpenMaster()
    {
        Trigger(QStringLiteral("mnuclnt"));
        return Open<forms::FrmClientApp>(QStringLiteral("FrmClientApp"));
    }
    static void Type(ClientMaster* m, const char* column, const QString& text)
    {
        QLineEdit* box = m->FieldBox(QString::fromLatin1(column));
        ASSERT_NE(box, nullptr) << column;
        // setText sends no key events and does not emit textEdited; Keys does both.
        box->setText(text);
    }
    static void Keys(ClientMaster* m, const char* column, const QString& text)
    {
        masterkeys::Keys(m, QString::fromLatin1(column), text);
    }
    static void Click(ClientMaster* m, const char* button) { masterkeys::Click(m, button); }
    // Picks the client of this code in the master's own list with a click.
    static void PickInMaster(ClientMaster* m, const QString& code)
    {
        auto* grid = m->ClientGrid();
        // Row 0 is passed over: the search starts at 1.
        for (int r = 1; r < grid->Rows(); ++r)
            if (grid->TextMatrix(r, 0) == code) {
                // visualRect answers in viewport coordinates, so the click goes to the viewport.
                const QRect cell = grid->visualRect(grid->model()->index(r, 0));
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
                ASSERT_EQ(grid->Row(), r);
                return;
            }
        FAIL() << "not listed: " << code.toStdString();
    }
    // Every stored byte of the client's row.
    QList<QByteArray> RowBytes(const QString& code)
    {
        QList<QByteArray> out;
        auto rs = shell::ObjConnection().execute(QStringLiteral("select * from listemp where cCodeNo=?"), {code});
        for (int i = 0; !rs.eof() && i < rs.fieldCount(); ++i)
            out << (rs.field(i).isNull() ? QByteArray("NULL") : rs.field(i).value().toByteArray());
        // Empty when no row has the code.
        return out;
    }
    QString Decoded(const QString& code, const QString& column)
    {
        auto rs = shell::ObjConnection().execute(
            QStringLiteral("Select *,") + shell::DecodeClientColumns(QString(), QString(), 4) +
                QStringLiteral(" from listemp where cCodeNo=?"),
            {code});
        // The decoded columns follow *, so lastField takes them rather than the raw ones of the
        // same name.
        return rs.eof() ? QStringLiteral("<no row>") : rs.lastField(column).text();
    }
};
