#pragma once
#include <QFile>
#include <QString>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

// File permissions checked as an ordinary user, also when the tests run as
// root (who reads and writes everything): for the guard's life this thread's
// file-system ids become "nobody", which drops root's file capabilities too.
class AsOrdinaryUser {
public:
    AsOrdinaryUser()
    {
        if (geteuid() != 0) return;
        setfsgid(65534);
        setfsuid(65534);
        switched_ = true;
    }
    ~AsOrdinaryUser()
    {
        if (!switched_) return;
        setfsuid(0);
        setfsgid(0);
    }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

private:
    bool switched_ = false;
};

// Sets a file's or folder's permission bits, e.g. 0555 for a read-only folder.
inline void SetMode(const QString& path, mode_t mode) { ::chmod(QFile::encodeName(path).constData(), mode); }
