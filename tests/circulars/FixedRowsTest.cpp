/*
 * Checks the fixed table that FixedCircularRows() returns. The first test pins its shape: the id
 * ranges, the file number derived from each id, and the form of dates and headings. The second
 * compares chosen rows word for word, and the third checks date order and totals taken over the
 * headings. The tests share no state beyond the table, which they only read.
 */
#include "circulars/FixedRows.h"

#include <QDate>
#include <gtest/gtest.h>
#include <map>

namespace {
// Turns dd/MM/yyyy into yyyyMMdd, so that plain string comparison follows the calendar:
// "24/03/2017" becomes "20170324".
QString ymd(const QString& dmy) { return dmy.mid(6, 4) + dmy.mid(3, 2) + dmy.left(2); }
// The kind is part of the key because the two kinds share ids: 9190 is both a C row and an N row.
// The result points into the table and is null when no row matches.
const circulars::FixedCircularRow* find(QChar kind, int id)
{
    for (const auto& r : circulars::FixedCircularRows())
        if (r.kind == kind && r.id == id) return &r;
    return nullptr;
}
}  // namespace

TEST(FixedCircularRows, RangesCountsAndFileNumbers)
{
    struct Range { QChar kind; bool loader; int first; int last; } ranges[] = {
        {u'C', true, 9186, 9189}, {u'C', false, 9190, 9254}, {u'N', true, 9150, 9159}, {u'N', false, 9160, 9335}};
    std::map<std::pair<char16_t, bool>, int> seen;
    for (const auto& r : circulars::FixedCircularRows()) {
        seen[{r.kind.unicode(), r.byLoader}]++;
        // File numbers trail the ids by a fixed distance for each kind: C 9186 gives C-8730, N
        // 9150 gives N-9113.
        const int offset = r.kind == u'C' ? 456 : 37;
        EXPECT_EQ(r.frmPath, QString("%1-%2").arg(r.kind).arg(r.id - offset)) << r.id;
        EXPECT_EQ(r.date.size(), 10);
        EXPECT_TRUE(QDate::fromString(r.date, "dd/MM/yyyy").isValid()) << r.date.toStdString();
        EXPECT_FALSE(r.heading.contains('\'')) << r.id;
    }
    EXPECT_EQ(circulars::FixedCircularRows().size(), 255u);
    for (const auto& g : ranges) {
        const int count = seen[std::make_pair(g.kind.unicode(), g.loader)];
        // The exact count together with a hit for every id rules out gaps and duplicates. The
        // ranges add up to 4 + 65 + 10 + 176 = 255, so no row lies outside them.
        EXPECT_EQ(count, g.last - g.first + 1);
        for (int id = g.first; id <= g.last; ++id) {
            const auto* r = find(g.kind, id);
            ASSERT_NE(r, nullptr) << id;
            EXPECT_EQ(r->byLoader, g.loader) << id;
        }
    }
}

TEST(FixedCircularRows, TellingRowsStandAsPublished)
{
    // A null heading or date leaves that column unchecked.
    struct Case { QChar kind; int id; const char* heading; const char* file; const char* date; } cases[] = {
        {u'C', 9186, "[F. No. 279/Misc./140/2015-ITJ]-16/2015", "C-8730", "06/10/2015"},
        {u'C', 9190, "INCOME-TAX  DEDUCTION  FROM SALARIES  DURING  THE FINANCIAL  YEAR  2015-16  UNDER  SECTION  192  OF  "
                     "THE INCOME-TAX ACT, 1961", "C-8734", "02/12/2015"},
        {u'C', 9192, "Allowability of employer’s contribution to funds for the welfare of employees in terms of section "
                     "43B(b) of the Income Tax Act", "C-8736", nullptr},
        {u'C', 9252, "Order u/s 119(2)(a) of the Income Tax Act,1961", "C-8796", "24/03/2017"},
        {u'C', 9254, nullptr, "C-8798", "11/04/2017"},
        {u'N', 9150, "Notification No. 86/2015 [F. No. 500/1/2014-APA-II] ", "N-9113", "29/10/2015"},
        {u'N', 9235, nullptr, "N-9198", "05/04/2017"},
        {u'N', 9236, nullptr, "N-9199", "05/04/2017"},
        {u'N', 9335, "[Notification No. 64/2016 (F.No.203/38/2015/ITA-II)]", "N-9298", "02/08/2016"},
    };
    for (const auto& c : cases) {
        const auto* r = find(c.kind, c.id);
        ASSERT_NE(r, nullptr) << c.id;
        if (c.heading) {
            EXPECT_EQ(r->heading, QString::fromUtf8(c.heading)) << c.id;
        }
        EXPECT_EQ(r->frmPath, QString(c.file));
        if (c.date) {
            EXPECT_EQ(r->date, QString(c.date)) << c.id;
        }
    }
}

TEST(FixedCircularRows, DatesHeadingsAndTheNewestOfEachKind)
{
    QString lastC, maxN;
    int longOnes = 0, trailing = 0, dashes = 0;
    for (const auto& r : circulars::FixedCircularRows()) {
        if (r.kind == u'C') {
            EXPECT_GE(ymd(r.date), lastC) << r.id;  // circulars in date order
            lastC = ymd(r.date);
        } else {
            maxN = std::max(maxN, ymd(r.date));
            // Date order is asked of the notifications only up to 9233: 9235 is dated 05/04/2017
            // while 9335 is back at 02/08/2016, which is why their newest date is kept as a
            // maximum.
            if (r.id > 9160 && r.id <= 9233) {
                EXPECT_GE(ymd(r.date), ymd(find(u'N', r.id - 1)->date)) << r.id;
            }
        }
        if (r.heading.size() > 200) {
            ++longOnes;
            EXPECT_LE(r.heading.size(), 216);
            EXPECT_EQ(r.kind, u'C');
        }
        if (r.heading.endsWith(' ')) ++trailing;
        if (r.heading.contains(QChar(0x2013))) ++dashes;
    }
    EXPECT_EQ(lastC, "20170411");
    EXPECT_EQ(maxN, "20170405");
    EXPECT_EQ(longOnes, 5);
    // Blanks at the end of a heading belong to the data, as in N 9150; trimming the table would
    // fail here.
    EXPECT_EQ(trailing, 26);
    EXPECT_GT(dashes, 0);
    EXPECT_EQ(ymd(find(u'N', 9233)->date), "20160726");
    EXPECT_EQ(ymd(find(u'N', 9160)->date), "20151218");
}
