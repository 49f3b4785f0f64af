#pragma once
#include <QChar>
#include <QString>
#include <vector>

namespace circulars {

// The circulars and notifications published after the index files were made:
// the program adds them itself after loading each kind's index file.
struct FixedCircularRow {
    QChar kind;        // 'C' circular, 'N' notification
    int id;
    QString heading;   // as published: doubled and trailing blanks kept
    QString frmPath;   // "C-8730", "N-9113" ...
    QString date;      // "dd/mm/yyyy"
    bool byLoader;     // sent by the loader itself; else by the kind's own adder
};

// All 255, in ascending id order within each kind (circulars first).
const std::vector<FixedCircularRow>& FixedCircularRows();

}  // namespace circulars
