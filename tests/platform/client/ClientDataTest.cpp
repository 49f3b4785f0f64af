/*
 * Checks that QorClientData splits an options string into password and port, and that connecting
 * without creating merely stores the values.
 */
#include "platform/client/QorClientData.h"

#include <gtest/gtest.h>

using platform::client::QorClientData;

TEST(QorClientData, OptionsCarryPasswordAndPort)
{
    // The password runs up to "|Port=", not to the first bar, so "Password=a|b|Port=3306" gives
    // "a|b" and "3306". A part that is absent comes out empty, just like one without a value.
    const struct {
        const char* options;
        const char* password;
        const char* port;
    } cases[] = {
        {"Password=abc|Port=3307", "abc", "3307"},
        {"Password=|Port=", "", ""},
        {"Password=a|b|Port=3306", "a|b", "3306"},
        {"Password=onlypass", "onlypass", ""},
        {"Port=3310", "", "3310"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        QString password, port;
        QorClientData::ParseOptions(QString::fromLatin1(c.options), password, port);
        EXPECT_EQ(password, QString::fromLatin1(c.password));
        EXPECT_EQ(port, QString::fromLatin1(c.port));
    }
}

TEST(QorClientData, ConnectingWithoutCreatingTouchesNoServer)
{
    QorClientData data;
    // No server listens on port 1: only the values are kept.
    data.ConnectClientData(QStringLiteral("127.0.0.1"), QStringLiteral("yav"), QStringLiteral("root"), false,
                           QStringLiteral("Password=x|Port=1"));
    EXPECT_EQ(data.Server(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(data.Database(), QStringLiteral("yav"));
    EXPECT_EQ(data.Port(), QStringLiteral("1"));
    // The password shows only as present or not; its text is not compared here.
    EXPECT_TRUE(data.HasPassword());
}
