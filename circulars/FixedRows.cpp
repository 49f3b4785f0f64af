#include "circulars/FixedRows.h"

#include <QFile>
#include <stdexcept>

static void initResources() { Q_INIT_RESOURCE(circulars); }

namespace circulars {

const std::vector<FixedCircularRow>& FixedCircularRows()
{
    static const std::vector<FixedCircularRow> rows = [] {
        initResources();
        std::vector<FixedCircularRow> out;
        QFile f(QStringLiteral(":/circulars/fixed_rows.tsv"));
        if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("fixed circular rows missing");
        for (const QByteArray& line : f.readAll().split('\n')) {
            if (line.isEmpty() || line.startsWith('#')) continue;
            const QList<QByteArray> c = line.split('\t');
            if (c.size() != 6) throw std::runtime_error("bad fixed circular row");
            out.push_back({QChar(c[0].at(0)), c[1].toInt(), QString::fromUtf8(c[2]), QString::fromUtf8(c[3]),
                           QString::fromUtf8(c[4]), c[5] == "load"});
        }
        return out;
    }();
    return rows;
}

}  // namespace circulars
