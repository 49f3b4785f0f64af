/*
 * Checks the built-in catalogue of categories and forms against fixed counts, ids, paths and
 * names, with no window or database involved. The tests read the same two lists,
 * ShippedCategories() and ShippedForms(), and change nothing, so they can run in any order. The
 * first two settle the counts and the sort order, and the later ones build on that when they look
 * at repeated ids, irregular paths and the exact spelling of names. A deliberate change to the
 * data means changing the numbers here as well.
 */
#include "forms/CatalogueData.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// Walks the whole list on each call and passes every form to `pred`, so a condition on the
// category belongs in the predicate.
int countIf(auto pred)
{
    int n = 0;
    for (const forms::ShippedForm& f : forms::ShippedForms())
        if (pred(f)) ++n;
    return n;
}

// Paths repeat from one category to another, so both parts are needed. The comparison is exact,
// with case and blanks, and the first match wins; null means there is none.
const forms::ShippedForm* byPath(int catId, const QString& path)
{
    for (const forms::ShippedForm& f : forms::ShippedForms())
        if (f.catId == catId && f.frmpath == path) return &f;
    return nullptr;
}

}  // namespace

TEST(CatalogueData, CategoriesAreTheThirtyThreeInIdOrderWithTheirCounts)
{
    const auto& cats = forms::ShippedCategories();
    ASSERT_EQ(cats.size(), 33u);
    std::map<int, int> perCategory;
    for (const forms::ShippedForm& f : forms::ShippedForms()) ++perCategory[f.catId];
    int total = 0;
    for (size_t i = 0; i < cats.size(); ++i) {
        // Ids run from 1 to 33 without a gap, which is what lets the samples below use cats[id -
        // 1].
        EXPECT_EQ(cats[i].catId, int(i) + 1);
        EXPECT_EQ(perCategory[cats[i].catId], cats[i].formCount) << cats[i].catname.toStdString();
        total += cats[i].formCount;
    }
    // The category counts match the forms counted one by one and add up to 995, the size of the
    // whole list, so no form can belong to an unlisted category.
    EXPECT_EQ(total, 995);
    EXPECT_EQ(forms::ShippedForms().size(), 995u);

    struct Expected { int id; const char* name; int count; };
    const Expected samples[] = {
        {1, "AFFIDAVIT", 21},         {9, "COMPANIES", 98},
        {15, "HUF & PARTITION", 18},  {17, "INCOME TAX", 241},
        {28, "NEW ITR Form", 92},     {31, "INCOME TAX RETURN [2011-2012]", 8},
        {33, "COMMODITIES TRANSACTIONS-CTT", 4},
    };
    for (const Expected& e : samples) {
        EXPECT_EQ(cats[e.id - 1].catname, QString::fromUtf8(e.name));
        EXPECT_EQ(cats[e.id - 1].formCount, e.count);
    }
}

TEST(CatalogueData, FormsRunByCategoryAndAscendingFrmid)
{
    const auto& forms = forms::ShippedForms();
    // Ids must rise strictly within a category but may fall back where the next one begins: the
    // last form has id 947 although the highest is 1362.
    for (size_t i = 1; i < forms.size(); ++i) {
        ASSERT_LE(forms[i - 1].catId, forms[i].catId) << i;
        if (forms[i - 1].catId == forms[i].catId) {
            ASSERT_LT(forms[i - 1].frmid, forms[i].frmid) << i;
        }
    }
    EXPECT_EQ(forms.front().frmname, QStringLiteral("AFFIDAVIT ACCOMPANYING A PETITION FOR STAY (INCOME TAX)"));
    EXPECT_EQ(forms.front().frmid, 1);
    EXPECT_EQ(forms.front().frmpath, QStringLiteral("frm1"));
    EXPECT_EQ(forms.back().frmname, QStringLiteral("Form 4: Form of appeal to the Appellate Tribunal-CTT"));
    EXPECT_EQ(forms.back().frmid, 947);
    EXPECT_EQ(forms.back().frmpath, QStringLiteral("Form4"));
}

TEST(CatalogueData, FrmidDuplicatesAndMaximum)
{
    std::map<int, std::set<int>> cats;
    std::map<int, int> seen;
    int maxId = 0;
    for (const forms::ShippedForm& f : forms::ShippedForms()) {
        ++seen[f.frmid];
        cats[f.frmid].insert(f.catId);
        maxId = std::max(maxId, f.frmid);
    }
    std::map<int, std::set<int>> twice;
    // An id may occur twice at most. As it cannot repeat within one category, each pair spans two,
    // and the set in `cats` names them.
    for (auto& [id, n] : seen) {
        EXPECT_LE(n, 2) << id;
        if (n == 2) twice[id] = cats[id];
    }
    std::map<int, std::set<int>> expected = {{780, {25, 28}}, {811, {15, 28}}, {824, {11, 32}},
                                             {825, {22, 32}}, {826, {8, 32}}};
    // The ranges add 7, 4 and 7 ids to the 5 above, which makes the 23 expected below. Id 819 lies
    // between two ranges and is not repeated.
    for (int id = 812; id <= 818; ++id) expected[id] = {28, 32};
    for (int id = 820; id <= 823; ++id) expected[id] = {29, 32};
    for (int id = 827; id <= 833; ++id) expected[id] = {30, 32};
    EXPECT_EQ(twice.size(), 23u);
    EXPECT_EQ(twice, expected);
    EXPECT_EQ(maxId, 1362);
}

TEST(CatalogueData, FrmpathRulesAndExceptions)
{
    // Category 2 skips frm5.
    EXPECT_EQ(byPath(2, QStringLiteral("frm5")), nullptr);
    ASSERT_NE(byPath(2, QStringLiteral("frm52")), nullptr);
    // On both sides of the gap the id is the path number plus 21: 4 gives 25 and 6 gives 27.
    EXPECT_EQ(byPath(2, QStringLiteral("frm4"))->frmid, 25);
    EXPECT_EQ(byPath(2, QStringLiteral("frm6"))->frmid, 27);
    ASSERT_NE(byPath(3, QStringLiteral("FRM2")), nullptr);
    EXPECT_EQ(byPath(3, QStringLiteral("FRM2"))->frmid, 852);
    EXPECT_EQ(byPath(3, QStringLiteral("FRM2"))->frmname, QStringLiteral("Board Resolution for opening a bank account "));
    ASSERT_NE(byPath(22, QStringLiteral("FRM24")), nullptr);
    EXPECT_EQ(byPath(22, QStringLiteral("FRM24"))->frmid, 1342);
    EXPECT_EQ(byPath(22, QStringLiteral("FRM24"))->frmname, QStringLiteral("LLP AGREEMENT"));
    EXPECT_EQ(byPath(8, QStringLiteral("frm2"))->frmid, 826);

    // Two forms share this path, so byPath() would only ever show the first; hence the count.
    EXPECT_EQ(countIf([](const forms::ShippedForm& f) { return f.catId == 17 && f.frmpath == QStringLiteral("Form5"); }), 2);
    EXPECT_NE(byPath(17, QStringLiteral("FormA#")), nullptr);
    EXPECT_NE(byPath(17, QStringLiteral("FormA##")), nullptr);
    // Category 31 has 8 forms in all, so every one of its paths carries the ending.
    EXPECT_EQ(countIf([](const forms::ShippedForm& f) { return f.catId == 31 && f.frmpath.endsWith(QStringLiteral("_1112")); }), 8);
    EXPECT_EQ(byPath(31, QStringLiteral("ITR-1 SAHAJ_1112"))->frmname, QStringLiteral("ITR-1 SAHAJ 2011-2012"));
    EXPECT_NE(byPath(28, QStringLiteral("frm2_0809")), nullptr);
    EXPECT_EQ(byPath(32, QStringLiteral("Form 1"))->frmid, 812);
}

TEST(CatalogueData, NamesKeepBlanksPunctuationAndNonAsciiLetters)
{
    EXPECT_EQ(countIf([](const forms::ShippedForm& f) { return f.frmname.endsWith(u' '); }), 21);
    EXPECT_EQ(countIf([](const forms::ShippedForm& f) { return f.frmname.contains(QStringLiteral("  ")); }), 63);
    // A name counts once however many such letters it has, as the predicate returns at the first.
    EXPECT_EQ(countIf([](const forms::ShippedForm& f) {
                  for (QChar c : f.frmname)
                      if (c.unicode() > 127) return true;
                  return false;
              }),
              9);
    const forms::ShippedForm* dir9 = byPath(9, QStringLiteral("Form DIR-9"));
    ASSERT_NE(dir9, nullptr);
    EXPECT_TRUE(dir9->frmname.startsWith(QStringLiteral("A\u00a0Report by a company")));
    // The letters in this name and the next are matched as stored; tidying them into punctuation
    // would break the match.
    EXPECT_EQ(byPath(12, QStringLiteral("frm16"))->frmname, QStringLiteral("JOINT VENTURE AGREEMENT \u00fbSPECIMEN CLAUSES"));
    EXPECT_EQ(byPath(24, QStringLiteral("frm10"))->frmname,
              QStringLiteral("AGREEMENT FOR SALE OF GOODS UNDER THE BUYER\u00c6S TRADE MARK"));
    EXPECT_TRUE(byPath(17, QStringLiteral("Form24"))->frmname.contains(QStringLiteral("\u201cSalaries\u201d")));
    EXPECT_EQ(byPath(10, QStringLiteral("frm9"))->frmname,
              QStringLiteral("DEED OF SETTLEMENT UNDER WHICH A SON AGREES TO PAY DOWER DEBT TO HIS FATHER'S WIDOW"));
    EXPECT_EQ(byPath(2, QStringLiteral("frm4"))->frmname,
              QStringLiteral("AGREEMENT FOR BUILDING WHERE  OWNER SUPPLIES PLOT OF LAND"));
    EXPECT_EQ(byPath(2, QStringLiteral("frm1"))->frmname.count(u','), 0);
    EXPECT_EQ(byPath(1, QStringLiteral("frm13"))->frmname,
              QStringLiteral("FORM FOR OBTAINING INCOME-TAX CLEARANCE CERTIFICATE UNDER SECTION 230A, INCOME-TAX ACT, 1961"));

    // Unique, also without regard to case and trailing blanks, as the server compares them.
    std::set<QString> keys;
    for (const forms::ShippedForm& f : forms::ShippedForms()) {
        // Trailing blanks are cut and case is folded before comparing. If two names differed only
        // in these, they would share a key and the set would hold fewer than 995.
        QString k = f.frmname;
        while (k.endsWith(u' ')) k.chop(1);
        keys.insert(k.toCaseFolded());
    }
    EXPECT_EQ(keys.size(), 995u);
}
