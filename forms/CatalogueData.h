#pragma once
#include <QString>
#include <vector>

namespace forms {

// The shipped catalogue: the 33 categories and 995 forms that every start
// restores, compiled in as data.

struct ShippedCategory {
    int catId;
    QString catname;  // the name after the start-up check (category 28: "NEW ITR Form")
    int formCount;    // shipped forms of the category
};

struct ShippedForm {
    QString frmname;  // stored exactly: blanks, punctuation and non-ASCII letters included
    int frmid;        // not unique: some values occur in two categories
    QString frmpath;
    int catId;
};

// In id order.
const std::vector<ShippedCategory>& ShippedCategories();
// In seed order: by category, and within a category by ascending frmid.
const std::vector<ShippedForm>& ShippedForms();

constexpr int kShippedCategoryCount = 33;
constexpr int kShippedFormCount = 995;

}  // namespace forms
