#include "shell/UserRights.h"

#include "platform/Error.h"
#include "platform/os/Settings.h"
#include "platform/text/Ansi.h"
#include "shell/Globals.h"

#include <QRegularExpression>
#include <cmath>

namespace shell {

namespace {

constexpr int kMaxNameLength = 21;

bool isPlainTableName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_$]{1,64}$"));
    return re.match(name).hasMatch();
}

// A rights value read from the table, or false when it is NULL or no number.
bool rightsValue(const QVariant& v, double& out)
{
    if (v.isNull() || !v.isValid()) return false;
    bool ok = false;
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray)
        out = v.toString().trimmed().toDouble(&ok);
    else
        out = v.toDouble(&ok);
    return ok && std::isfinite(out);
}

}  // namespace

QString UserRightsTable()
{
    return platform::GetSetting(QStringLiteral("YavForm"), QStringLiteral("Installation"),
                                QStringLiteral("UserRightsTable"), QStringLiteral("UserRights"));
}

QString RightsToBits(double value)
{
    QString bits;
    double v = value;
    // Only four digits are kept, so the loop may stop once they are known.
    while (v > 0 && std::isfinite(v) && bits.size() < 4) {
        const double whole = std::nearbyint(v);  // halves to even
        bits += std::fmod(whole, 2.0) != 0.0 ? u'1' : u'0';
        v = std::floor(v / 2.0);
    }
    return (bits + QStringLiteral("    ")).left(4);
}

QString EncodeUserName(const QString& name)
{
    const qsizetype n = name.size();
    if (n > kMaxNameLength)
        throw platform::Error(QStringLiteral("The user name is too long to encode"), 0, QStringLiteral("UserRights"));
    const QByteArray codes = platform::ToAnsi(name);
    QByteArray shifted;
    for (char ch : codes) {
        const int code = static_cast<unsigned char>(ch) + static_cast<int>(n);
        if (code > 255)
            throw platform::Error(QStringLiteral("The user name cannot be encoded"), 0, QStringLiteral("UserRights"));
        shifted += static_cast<char>(code);
    }
    return QString::number(n) + u':' + platform::FromAnsi(shifted);
}

bool HasUserRight(int rightsColumn, int position)
{
    try {
        const QString table = UserRightsTable();
        if (!isPlainTableName(table)) return false;
        // "_" is a LIKE wildcard: escape it so that only this table answers.
        QString pattern = table;
        pattern.replace(QStringLiteral("_"), QStringLiteral("\\_"));
        auto status = ObjConnection().execute(QStringLiteral("SHOW TABLE STATUS LIKE '%1'").arg(pattern));
        if (status.eof()) return true;

        const QString user =
            platform::GetSetting(QStringLiteral("Qor Software"), QStringLiteral("Vantorix"), QStringLiteral("MeName"));
        const QString encoded = EncodeUserName(user);
        auto rs = ObjConnection().execute(QStringLiteral("SELECT * FROM `%1` WHERE User_Name = ?").arg(table),
                                          {encoded});
        if (rs.eof()) return false;
        if (rs.field(QStringLiteral("user_type")).text().startsWith(u'A')) return true;
        double value = 0;
        if (!rightsValue(rs.field(rightsColumn).value(), value)) return false;
        if (position < 1 || position > 4) return false;
        return RightsToBits(value).at(position - 1) == u'1';
    } catch (const platform::Error&) {
        return false;
    }
}

}  // namespace shell
