#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>

// While it lives, keeps the warnings whose text starts with `prefix`, from
// any thread, in place of Qt's message handler (the other messages are
// dropped); one at a time.
class KeptWarnings {
public:
    explicit KeptWarnings(const QString& prefix);
    ~KeptWarnings();
    KeptWarnings(const KeptWarnings&) = delete;
    KeptWarnings& operator=(const KeptWarnings&) = delete;
    QStringList texts() const;
    void clear();

private:
    QtMessageHandler former_;
};
