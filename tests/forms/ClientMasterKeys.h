#pragma once
// Driving the client master as a user does: keys into its boxes, clicks on its buttons.
#include "platform/client/ClientMaster.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace masterkeys {

// The box's text selected and typed over.
inline void Keys(platform::client::ClientMaster* m, const QString& column, const QString& text)
{
    QLineEdit* box = m->FieldBox(column);
    ASSERT_NE(box, nullptr) << column.toStdString();
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

inline void Click(platform::client::ClientMaster* m, const char* button)
{
    auto* b = m->findChild<QPushButton*>(QString::fromLatin1(button));
    ASSERT_NE(b, nullptr) << button;
    QTest::mouseClick(b, Qt::LeftButton);
}

}  // namespace masterkeys
