#pragma once
#include <QString>
#include <functional>

class QLineEdit;

namespace controls {

// The focus look of the input boxes: pale yellow with the whole text selected.
void HighlightInput(QLineEdit* box);
// Back to white, black and not bold.
void UnhighlightInput(QLineEdit* box);
// Turns a typed date into the pattern ("DD/MM/YYYY": two-digit day and month,
// four-digit year) or into an empty text when it cannot be read. Two-digit
// years fall in 1950 to 2049.
QString NormalizeDate(const QString& text, const QString& pattern);
// True for the texts the lenient date reading accepts: day and month with an
// optional year, separated by "/", valid in day-month or month-day order,
// optionally followed by a time of day.
bool IsRecognisableDate(const QString& text);

// The current year, from the clock unless a test fixes it (an empty function
// goes back to the clock).
int CurrentYear();
void SetCurrentYearSource(std::function<int()> source);

}  // namespace controls
