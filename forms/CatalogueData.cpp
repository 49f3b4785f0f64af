#include "forms/CatalogueData.h"

#include "platform/Error.h"

#include <QFile>
#include <QStringList>

// The resource lives in a static library: nothing references its object file
// unless it is initialised by name (outside any namespace, as the macro needs).
static void initCatalogueResource()
{
    Q_INIT_RESOURCE(catalogue);
}

namespace forms {

namespace {

QList<QStringList> readTsv(const QString& resource, int columns)
{
    initCatalogueResource();
    QFile f(resource);
    if (!f.open(QIODevice::ReadOnly))
        throw platform::Error(QStringLiteral("Shipped catalogue data missing: ") + resource);
    const QString text = QString::fromUtf8(f.readAll());
    QList<QStringList> rows;
    // Split on line ends only: the names keep every blank they have.
    const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        QStringList cells = line.split(u'\t');
        if (cells.size() != columns)
            throw platform::Error(QStringLiteral("Shipped catalogue data damaged: ") + resource);
        rows.append(std::move(cells));
    }
    return rows;
}

int toInt(const QString& s, const QString& resource)
{
    bool ok = false;
    const int v = s.toInt(&ok);
    if (!ok) throw platform::Error(QStringLiteral("Shipped catalogue data damaged: ") + resource);
    return v;
}

}  // namespace

const std::vector<ShippedCategory>& ShippedCategories()
{
    static const std::vector<ShippedCategory> rows = [] {
        const QString res = QStringLiteral(":/forms/catalogue/categories.tsv");
        std::vector<ShippedCategory> out;
        for (const QStringList& c : readTsv(res, 3))
            out.push_back({toInt(c[0], res), c[2], toInt(c[1], res)});
        return out;
    }();
    return rows;
}

const std::vector<ShippedForm>& ShippedForms()
{
    static const std::vector<ShippedForm> rows = [] {
        const QString res = QStringLiteral(":/forms/catalogue/forms.tsv");
        std::vector<ShippedForm> out;
        const auto cells = readTsv(res, 4);
        out.reserve(cells.size());
        for (const QStringList& c : cells)
            out.push_back({c[2], toInt(c[1], res), c[3], toInt(c[0], res)});
        return out;
    }();
    return rows;
}

}  // namespace forms
