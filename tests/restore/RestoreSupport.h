#pragma once
#include "shell/Database.h"
#include "shell/Globals.h"
#include "support/TestEnv.h"

#include <QDateTime>
#include <QDir>
#include <QStringList>

// A data database on a server that counts as local: the connection names it
// "localhost", as a single-computer installation does.
class LocalDbTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        shell::ServerName = QStringLiteral("localhost");
        shell::ObjConnection().close();
        shell::ObjConnection().open(shell::BuildConnectionString(database));
    }
    QString windows() const { return env->windowsFolder(); }
    QStringList archives() const
    {
        return QDir(windows()).entryList({QStringLiteral("*.kbu")}, QDir::Files, QDir::Name);
    }
    QStringList windowsEntries() const
    {
        return QDir(windows()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }
    static QString archiveName(const QDateTime& when)
    {
        return QStringLiteral("tmp") + when.toString(QStringLiteral("yyMMddHHmmss")) + QStringLiteral(".kbu");
    }
    // An archive file of that date (its content does not matter to the scan).
    QString placeArchive(const QDateTime& when, const QByteArray& content = "old")
    {
        return env->write(QStringLiteral("windows/") + archiveName(when), content);
    }
    void makeTables()
    {
        auto& c = shell::ObjConnection();
        c.execute(QStringLiteral("CREATE TABLE listemp (code varchar(10) primary key, name varchar(60))"));
        c.execute(QStringLiteral("INSERT INTO listemp VALUES ('C001','Asha Rao'),('C002','Vikram Shah')"));
        c.execute(QStringLiteral("CREATE TABLE fm_category (id int auto_increment primary key, Category varchar(100))"));
        c.execute(QStringLiteral("INSERT INTO fm_category (Category) VALUES ('INCOME TAX'),('COMPANIES')"));
    }
};
