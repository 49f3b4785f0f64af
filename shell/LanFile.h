#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace shell {

// The reading of config.lan, apart from the file and the start-up: the bytes
// of the file in, the line to take or the fault out.
struct LanReading {
    enum Kind {
        Taken,    // the first line of the key with the default flag "1"
        Last,     // no such line: the last line of the key
        None,     // no line of the key
        Fault,    // a line that is no setting line, met before the taken one
    };
    Kind kind = None;
    QStringList fields;  // of the taken line
    int line = 0;        // 1-based number of the taken or the faulty line
    QString fault;       // what is wrong with the faulty line
};

LanReading ReadLanLines(const QByteArray& bytes, const QString& productKey);

}  // namespace shell
