#include "controls/HighlightAndDate.h"

#include "platform/ui/Colors.h"

#include <QDate>
#include <QLineEdit>
#include <QRegularExpression>

namespace controls {

namespace {

std::function<int()>& yearSource()
{
    static std::function<int()> source;
    return source;
}

// A year as the lenient reading takes it: missing is this year, one or two
// digits fall in 1930 to 2029, more digits stand as written.
int readingYear(const QString& digits)
{
    if (digits.isEmpty()) return CurrentYear();
    const int y = digits.toInt();
    if (digits.size() <= 2) return y < 30 ? 2000 + y : 1900 + y;
    return y < 100 ? 2000 + y : y;
}

bool validTime(const QRegularExpressionMatch& m)
{
    if (!m.hasCaptured(4)) return true;
    const int h = m.captured(4).toInt();
    const int min = m.hasCaptured(5) ? m.captured(5).toInt() : 0;
    const int sec = m.hasCaptured(6) ? m.captured(6).toInt() : 0;
    if (min > 59 || sec > 59) return false;
    if (m.hasCaptured(7)) return h >= 1 && h <= 12;
    return h <= 23 && (m.hasCaptured(5) || m.hasCaptured(7));
}

// Digits from position pos on (an empty run when there are none).
QString digitRun(const QString& s, qsizetype& pos)
{
    const qsizetype start = pos;
    while (pos < s.size() && s[pos].isDigit() && s[pos].unicode() < 128) ++pos;
    return s.mid(start, pos - start);
}

qlonglong number(const QString& digits)
{
    QString d = digits;
    while (d.size() > 1 && d.startsWith(u'0')) d.remove(0, 1);
    if (d.isEmpty()) return 0;
    if (d.size() > 12) return 999999999999LL;
    return d.toLongLong();
}

}  // namespace

int CurrentYear()
{
    if (yearSource()) return yearSource()();
    return QDate::currentDate().year();
}

void SetCurrentYearSource(std::function<int()> source) { yearSource() = std::move(source); }

void HighlightInput(QLineEdit* box)
{
    QPalette p = box->palette();
    p.setColor(QPalette::Base, platform::OleColor(0xC0FFFF));
    p.setColor(QPalette::Text, platform::OleColor(0x40));
    box->setPalette(p);
    box->setSelection(0, int(box->text().size()));
}

void UnhighlightInput(QLineEdit* box)
{
    QPalette p = box->palette();
    p.setColor(QPalette::Base, platform::OleColor(0xFFFFFF));
    p.setColor(QPalette::Text, platform::OleColor(0));
    box->setPalette(p);
    QFont f = box->font();
    f.setBold(false);
    box->setFont(f);
}

bool IsRecognisableDate(const QString& text)
{
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*(\d{1,4})/(\d{1,4})(?:/(\d{1,4}))?)"
                       R"((?:\s+(\d{1,2})(?::(\d{1,2}))?(?::(\d{1,2}))?\s*([AaPp][Mm])?)?\s*$)"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch() || !validTime(m)) return false;
    const int a = m.captured(1).toInt(), b = m.captured(2).toInt();
    const int y = readingYear(m.captured(3));
    return QDate(y, b, a).isValid() || QDate(y, a, b).isValid();
}

QString NormalizeDate(const QString& text, const QString& pattern)
{
    QString s = text;
    s.replace(u'.', u'/').replace(u'-', u'/');
    if (!IsRecognisableDate(s)) return QString();

    qsizetype pos = 0;
    const QString dayRun = digitRun(s, pos);
    ++pos;
    const QString monthRun = digitRun(s, pos);
    ++pos;
    const QString yearRun = pos < s.size() ? digitRun(s, pos) : QString();

    qlonglong day = number(dayRun), month = number(monthRun), year = number(yearRun);
    const QString yearText = QString::number(year);
    if (yearText.size() < 4) {
        const QString century = QString::number(CurrentYear()).left(2);
        if (yearText.size() == 1) year = (QStringLiteral("200") + yearText).toLongLong();
        else if (yearText.size() == 3) year = (century + yearText.right(2)).toLongLong();
        else {
            year = (century + yearText).toLongLong();
            if (year < 1950) year += 100;
        }
        if (year > 2049) year -= 100;
    }
    if (month > 12 && day <= 12) std::swap(day, month);
    if (day > 31 || month > 12 || year > 9999) return QString();
    const QDate date{static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
    if (!date.isValid()) return QString();

    QString out = pattern;
    out.replace(QStringLiteral("YYYY"), QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0')), Qt::CaseInsensitive);
    out.replace(QStringLiteral("MM"), QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0')), Qt::CaseInsensitive);
    out.replace(QStringLiteral("DD"), QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0')), Qt::CaseInsensitive);
    return out;
}

}  // namespace controls
