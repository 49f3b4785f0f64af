// yavsample DATADIR: writes a sample data folder of the full size.
//
// The tree has the names the program looks for: Reports with a folder per
// shipped category holding every shipped template (".qor" RTF with field
// markers, ".hex" containers, or both), the IT, NEW ITR Form, PDFforms and
// Roc folders, Others (rate documents), Excel (rate chart workbook), Circular
// and Notification (index files and their documents); NewReport and SaveForm
// empty; "Qor Support" beside the data folder.
//
// The output is the same at every run (fixed seed, one fixed salt and
// synthetic nonces for the containers). The tree is built in a staging
// folder inside DATADIR and moved into place at the end, so a failed run
// leaves no half data set.
//
// yavsample --code-lists DATABASE [--server HOST] [--port PORT] [--user USER]:
// the database side of the sample set, the status names of listfill.

#include "circulars/FixedRows.h"
#include "forms/CatalogueData.h"
#include "platform/Error.h"
#include "platform/client/ClientTables.h"
#include "platform/db/Connection.h"
#include "platform/os/Paths.h"
#include "platform/utility/Container.h"
#include "platform/utility/ContainerPassword.h"
#include "tools/yavsample/Writers.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <cstdio>
#include <map>
#include <memory>

using sample::Para;

namespace {

constexpr quint32 kSeed = 20170411;

struct Failure {
    QString text;
};

class Writer {
public:
    explicit Writer(QString root) : root_(std::move(root)) {}
    const QString& root() const { return root_; }
    void folder(const QString& rel)
    {
        if (!QDir().mkpath(root_ + u'/' + rel)) throw Failure{QStringLiteral("cannot create ") + root_ + u'/' + rel};
    }
    // Returns false when the file was already written by this run.
    bool file(const QString& rel, const QByteArray& bytes)
    {
        if (written_.contains(rel)) return false;
        const QString path = root_ + u'/' + rel;
        QFile f(path);
        // flushed here: a failure in the close would go unseen
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush())
            throw Failure{QStringLiteral("cannot write %1: %2").arg(path, f.errorString())};
        written_.insert(rel);
        ++count_;
        return true;
    }
    int count() const { return count_; }

private:
    QString root_;
    QSet<QString> written_;
    int count_ = 0;
};

QString pick(QRandomGenerator& rng, const QStringList& pool) { return pool[int(rng.bounded(quint32(pool.size())))]; }

// ---- form templates -------------------------------------------------------

const QStringList& markerClauses()
{
    static const QStringList c = {
        QStringLiteral("That I am assessed to income tax under the Permanent Account Number #PAN# in #Ward#, #Circle#, #Range# (AO No. #AO No#, Area Code #Area Code#, AO Type #AO Type#, Range Code #Range Code#)."),
        QStringLiteral("That the status of the deponent is #Status# and the residential status for the year is #Residential Status#."),
        QStringLiteral("That the date of birth of the deponent is #DOB#, sex #Sex#, marital status #Marital Status#."),
        QStringLiteral("That the office of the deponent is at #Full Address(OA)#, telephone #Phone No(OA)#, mobile #Mobile No(OA)#."),
        QStringLiteral("That #Company Name#, registered under No. #Reg No# and incorporated on #Incorp Date#, acts through its authorised signatory #Signing Name#."),
        QStringLiteral("That the spouse of the deponent is #Spouse Name# and the General Index Register number is #GIR#."),
        QStringLiteral("Residence: Flat #Flat No(RA)#, #Building Name(RA)#, #Street(RA)#, #Area(RA)#, #City(RA)#, #District(RA)#, #State(RA)# - #PIN Code(RA)#; telephone #Phone No(RA)#, mobile #Mobile No(RA)#."),
        QStringLiteral("Office: #Flat No(OA)#, #Building Name(OA)#, #Street(OA)#, #Area(OA)#, #City(OA)#, #District(OA)#, #State(OA)# - #PIN Code(OA)#."),
        QStringLiteral("The names of the deponent as recorded: first name #First Name#, middle name #Mid Name#, last name #Last Name#."),
    };
    return c;
}

const QStringList& plainClauses()
{
    static const QStringList c = {
        QStringLiteral("That the facts stated above are true to the best of my knowledge and belief and nothing material has been concealed therefrom."),
        QStringLiteral("That this instrument shall be governed by the laws in force in India and the courts at the place of execution shall have jurisdiction."),
        QStringLiteral("That the parties hereto have read and understood the terms hereof and have signed this deed of their own free will, without any coercion or undue influence."),
        QStringLiteral("That the consideration mentioned herein has been paid in full and the receipt thereof is hereby acknowledged."),
        QStringLiteral("That any dispute arising out of or in connection with this agreement shall be referred to arbitration under the Arbitration and Conciliation Act, 1996."),
        QStringLiteral("That the application is made within the time allowed under the Act, and, if not, the delay may kindly be condoned for the reasons stated in the annexure."),
        QStringLiteral("That all taxes, rates and outgoings payable in respect of the said property up to the date hereof have been paid by the transferor."),
        QStringLiteral("That the deponent undertakes to furnish such further documents and particulars as the authority may require."),
    };
    return c;
}

QByteArray formTemplate(const forms::ShippedForm& f, const QString& catname, QRandomGenerator& rng)
{
    std::vector<Para> p;
    p.push_back({Para::Heading, f.frmname.trimmed().isEmpty() ? catname : f.frmname.trimmed()});
    p.push_back({Para::Centered, catname});
    p.push_back({Para::Body, QStringLiteral("I, #Full Name#, #Father Name#, residing at #Full Address(RA)#, do hereby "
                                            "solemnly affirm and state as under:")});
    QStringList clauses = markerClauses();
    const int markers = 2 + int(rng.bounded(4u));
    for (int i = 0; i < markers && !clauses.isEmpty(); ++i)
        p.push_back({Para::Body, clauses.takeAt(int(rng.bounded(quint32(clauses.size()))))});
    const int plain = 1 + int(rng.bounded(3u));
    for (int i = 0; i < plain; ++i) p.push_back({Para::Body, pick(rng, plainClauses())});
    p.push_back({Para::Body, QStringLiteral("PAN: #PAN#")});
    p.push_back({Para::Body, QStringLiteral("Place: #City(RA)#          Date: ____________")});
    p.push_back({Para::Body, QStringLiteral("(#Full Name#)")});
    return sample::MakeRtf(p);
}

QStringList pdfLines(const forms::ShippedForm& f, const QString& catname)
{
    return {catname, QStringLiteral("Form: ") + f.frmpath, QString(),
            QStringLiteral("Name of the assessee: ______________________________"),
            QStringLiteral("Permanent Account Number: __________"), QStringLiteral("Assessment year: ________"),
            QStringLiteral("Address: ____________________________________________"), QString(),
            QStringLiteral("Verification"),
            QStringLiteral("I solemnly declare that to the best of my knowledge and belief the information given"),
            QStringLiteral("in this form is correct and complete.")};
}

// ---- circulars and notifications -----------------------------------------

const QStringList& subjects()
{
    static const QStringList s = {
        QStringLiteral("Clarification regarding deduction under section 80HHC of the Income-tax Act, 1961"),
        QStringLiteral("Instructions for deduction of tax at source from salaries – section 192"),
        QStringLiteral("Allowability of employer’s contribution to provident fund under section 43B"),
        QStringLiteral("Condonation of delay in filing of Form No. 10 under section 119(2)(b)"),
        QStringLiteral("Exemption under section 10(23C)(iv) – approval of charitable institution"),
        QStringLiteral("Monetary limits for filing of appeals by the Department before the Tribunal and courts"),
        QStringLiteral("Treatment of income from sale of shares – business income or capital gains"),
        QStringLiteral("Cost Inflation Index for the financial year under section 48"),
        QStringLiteral("Procedure for refund of excess tax deducted at source – assessee’s claim"),
        QStringLiteral("Applicability of section 194J to payments made to hospitals for medical services"),
        QStringLiteral("Extension of due date for furnishing returns of income – Board’s order under section 119"),
        QStringLiteral("Double Taxation Avoidance Agreement – entry into force and effective dates"),
        QStringLiteral("Rules for computation of arm’s length price – safe harbour margins"),
        QStringLiteral("Depreciation on second-hand assets acquired by the assessee"),
        QStringLiteral("Tax treatment of interest on compensation and enhanced compensation"),
        QStringLiteral("Notified scheme for e-filing of audit reports – Form 3CD"),
        QStringLiteral("Rate of exchange for conversion of foreign currency – rule 115"),
        QStringLiteral("Deduction in respect of donations under section 80G – conditions for approval"),
        QStringLiteral("Time limit for completion of assessments and reassessments"),
        QStringLiteral("Investment allowance under section 32AC – manufacturing company’s eligibility"),
    };
    return s;
}

const QStringList& docClauses()
{
    static const QStringList c = {
        QStringLiteral("The Board has received representations from the public and from the field formations regarding the interpretation of the provisions referred to above."),
        QStringLiteral("The matter has been examined by the Board. It is hereby clarified that the assessee shall be entitled to the deduction for the previous year in which the amount is actually paid."),
        QStringLiteral("In exercise of the powers conferred by section 119 of the Income-tax Act, 1961, the Central Board of Direct Taxes hereby directs that the assessing officers shall not insist on the production of the original certificate."),
        QStringLiteral("The deductor shall furnish the statement of tax deducted at source in Form No. 24Q within the time specified in rule 31A of the Income-tax Rules, 1962."),
        QStringLiteral("Where the assessee’s claim has been rejected on the ground of delay alone, the application may be re-examined on its merits."),
        QStringLiteral("This notification shall come into force on the date of its publication in the Official Gazette and shall apply in relation to the assessment year following."),
        QStringLiteral("The Principal Chief Commissioners are requested to bring the contents of this circular to the notice of all officers working in their regions."),
        QStringLiteral("Depreciation shall be allowed on the written down value of the block of assets at the rates prescribed in Appendix I to the Rules."),
        QStringLiteral("The exemption shall be available subject to the condition that the income is applied wholly and exclusively for the objects for which the institution is established."),
        QStringLiteral("The monetary limits specified above shall apply to appeals filed on or after the date of this circular; pending appeals below the limits may be withdrawn."),
        QStringLiteral("Capital gains arising on the transfer of a long-term capital asset shall be computed after indexation of the cost of acquisition."),
        QStringLiteral("The provisions of the agreement shall have effect in India in respect of income derived in any previous year beginning on or after the first day of April following."),
    };
    return c;
}

const QStringList& signatories()
{
    static const QStringList s = {QStringLiteral("Rajesh Kumar"), QStringLiteral("S. Ramaswamy"), QStringLiteral("Anita Sharma"),
                                  QStringLiteral("Deepak Tiwari"), QStringLiteral("Meera Iyer"), QStringLiteral("V. K. Gupta")};
    return s;
}

struct IndexRow {
    int id;
    QString heading;
    QString frmPath;
    QDate date;
    QChar kind;
};

// Dates rise with the row, from `from` to `to`.
QDate spread(const QDate& from, const QDate& to, int i, int n, QRandomGenerator& rng)
{
    const qint64 span = from.daysTo(to);
    const qint64 lo = span * i / n, hi = span * (i + 1) / n;
    return from.addDays(lo + qint64(rng.bounded(quint32(std::max<qint64>(1, hi - lo)))));
}

QString heading(QChar kind, int number, const QDate& date, QRandomGenerator& rng)
{
    const QString subject = pick(rng, subjects());
    const int y = date.year();
    QString h;
    switch (rng.bounded(4u)) {
    case 0:
        h = kind == u'C' ? QStringLiteral("Circular No. %1/%2 – %3").arg(number % 40 + 1).arg(y).arg(subject)
                         : QStringLiteral("Notification No. %1/%2 [F. No. 142/%3/%2-TPL] – %4")
                               .arg(number % 120 + 1).arg(y).arg(number % 57 + 1).arg(subject);
        break;
    case 1:
        h = QStringLiteral("[F. No. %1/%2/%3-ITJ]-%4/%3").arg(200 + number % 90).arg(number % 300).arg(y).arg(number % 40 + 1);
        break;
    case 2:
        // Some headings keep the doubled spaces of their source.
        h = subject.toUpper().replace(QStringLiteral(" "), QStringLiteral("  "));
        break;
    default:
        h = subject;
        break;
    }
    if (kind == u'N' && rng.bounded(8u) == 0) h += u' ';
    if (h.size() > 200) h.truncate(200);
    // The index format has no quoting: keep its separators out of headings.
    h.replace(u'|', u'/').replace(u'\\', u'/').replace(u'\'', u'’');
    return h;
}

QByteArray circularDocument(const IndexRow& r, QRandomGenerator& rng)
{
    std::vector<Para> p;
    p.push_back({Para::Centered, QStringLiteral("Government of India")});
    p.push_back({Para::Centered, QStringLiteral("Ministry of Finance, Department of Revenue")});
    p.push_back({Para::Centered, QStringLiteral("Central Board of Direct Taxes")});
    p.push_back({Para::Heading, r.heading.trimmed()});
    p.push_back({Para::Centered, QStringLiteral("New Delhi, dated the %1").arg(r.date.toString(QStringLiteral("d MMMM yyyy")))});
    p.push_back({Para::Centered, QStringLiteral("%1 %2").arg(r.kind == u'C' ? QStringLiteral("Circular") : QStringLiteral("Notification"), r.frmPath)});
    const int n = 3 + int(rng.bounded(5u));
    for (int i = 0; i < n; ++i)
        p.push_back({Para::Body, QStringLiteral("%1. %2").arg(i + 1).arg(pick(rng, docClauses()))});
    if (rng.bounded(3u) == 0) {
        p.push_back({Para::Bullet, QStringLiteral("Section %1 of the Income-tax Act, 1961").arg(10 + int(rng.bounded(280u)))});
        p.push_back({Para::Bullet, QStringLiteral("Rule %1 of the Income-tax Rules, 1962").arg(1 + int(rng.bounded(130u)))});
    }
    p.push_back({Para::Body, QStringLiteral("(%1)").arg(pick(rng, signatories()))});
    p.push_back({Para::Body, QStringLiteral("Under Secretary to the Government of India")});
    return sample::MakeRtf(p);
}

QStringList wordDocument(const IndexRow& r, QRandomGenerator& rng)
{
    QStringList out = {QStringLiteral("Government of India"), QStringLiteral("Central Board of Direct Taxes"), r.heading.trimmed(),
                       QStringLiteral("Dated %1").arg(r.date.toString(QStringLiteral("dd-MM-yyyy")))};
    for (int i = 0; i < 3; ++i) out << pick(rng, docClauses());
    return out;
}

// ---- rate documents ---------------------------------------------------------

QByteArray rateDocument(const QString& title, const QString& note, const std::vector<QStringList>& rows)
{
    std::vector<Para> p = {{Para::Heading, title}, {Para::Body, note}};
    return sample::MakeRtf(p, rows);
}

QByteArray costInflationIndex()
{
    const int values[] = {100, 109, 116, 125, 133, 140, 150, 161, 172, 182, 199, 223, 244, 259, 281, 305, 331, 351,
                          389, 406, 426, 447, 463, 480, 497, 519, 551, 582, 632, 711, 785, 852, 939, 1024, 1081, 1125};
    std::vector<QStringList> rows = {{QStringLiteral("Financial year"), QStringLiteral("Cost Inflation Index")}};
    for (int i = 0; i < int(std::size(values)); ++i)
        rows.push_back({QStringLiteral("%1-%2").arg(1981 + i).arg((1982 + i) % 100, 2, 10, QChar(u'0')), QString::number(values[i])});
    return rateDocument(QStringLiteral("Cost Inflation Index"),
                        QStringLiteral("Notified under section 48 of the Income-tax Act, 1961 for the computation of long-term capital gains."),
                        rows);
}

QByteArray metalRates(const QString& title, const QString& unit, double start, double growth, quint32 seed)
{
    QRandomGenerator rng(seed);
    std::vector<QStringList> rows = {{QStringLiteral("As on"), QStringLiteral("Rate (Rs.) ") + unit}};
    double v = start;
    for (int y = 1981; y <= 2017; ++y) {
        rows.push_back({QStringLiteral("01-04-%1").arg(y), QString::number(qRound(v))});
        v *= growth + (int(rng.bounded(200u)) - 100) / 2000.0;
    }
    return rateDocument(title, QStringLiteral("Rates as on the first day of April of each year (sample values)."), rows);
}

// ---- the data set -----------------------------------------------------------

bool isItrPdf(const forms::ShippedForm& f)
{
    static const QStringList suffixes = {QStringLiteral("_0809"), QStringLiteral("_0910"), QStringLiteral("_1011"),
                                         QStringLiteral("_1213"), QStringLiteral("_1314"), QStringLiteral("_1415"),
                                         QStringLiteral("_1516"), QStringLiteral("_1617"), QStringLiteral("_1718")};
    if (f.catId == 28) return suffixes.contains(f.frmpath.right(5).toUpper());
    if (f.catId == 31) return f.frmpath.right(5) == QStringLiteral("_1112");
    return false;
}

struct Counts {
    int qor = 0, hex = 0, pdf = 0, doc = 0, circulars = 0, notifications = 0;
};

void writeForms(Writer& w, const platform::container::Packer& packer, Counts& n)
{
    std::map<int, QString> names;
    for (const forms::ShippedCategory& c : forms::ShippedCategories()) {
        names[c.catId] = c.catname;
        if (!platform::IsSafeName(c.catname)) throw Failure{QStringLiteral("unsafe category name ") + c.catname};
        w.folder(QStringLiteral("Reports/") + c.catname);
    }
    QRandomGenerator rng(kSeed);
    int i = 0;
    for (const forms::ShippedForm& f : forms::ShippedForms()) {
        const QString cat = names[f.catId];
        auto safe = [&](const QString& name) {
            if (!platform::IsSafeName(name)) throw Failure{QStringLiteral("unsafe form file name ") + name};
            return name;
        };
        if (isItrPdf(f)) {
            n.pdf += w.file(QStringLiteral("Reports/NEW ITR Form/") + safe(f.frmpath + QStringLiteral(".Pdf")),
                            sample::MakePdf(f.frmname, pdfLines(f, cat)));
        } else if (cat == QStringLiteral("COMPANIES")) {
            n.pdf += w.file(QStringLiteral("Reports/Roc/") + safe(f.frmpath + QStringLiteral(".pdf")),
                            sample::MakePdf(f.frmname, pdfLines(f, cat)));
        } else if (f.catId == 32) {
            n.pdf += w.file(QStringLiteral("Reports/PDFforms/") + safe(f.frmpath + QStringLiteral(".pdf")),
                            sample::MakePdf(f.frmname, pdfLines(f, cat)));
        } else {
            const QByteArray rtf = formTemplate(f, cat, rng);
            const QString base = QStringLiteral("Reports/") + cat + u'/' + safe(f.frmpath + QStringLiteral(".qor")).chopped(4);
            // Both roads of the opening are used: container only, template only, both.
            const int road = i % 3;
            if (road != 1) n.hex += w.file(base + QStringLiteral(".hex"), packer.pack(rtf));
            if (road != 0) n.qor += w.file(base + QStringLiteral(".qor"), rtf);
            if (f.catId == 17) {
                QString name = f.frmpath;
                name.replace(QStringLiteral("Form"), QStringLiteral("FORM NO._"));
                QStringList paras = {f.frmname.trimmed(), cat,
                                     QStringLiteral("Name of the assessee: ____________________"),
                                     QStringLiteral("Permanent Account Number: __________")};
                paras << plainClauses()[i % plainClauses().size()];
                n.doc += w.file(QStringLiteral("Reports/IT/") + safe(name + QStringLiteral(".doc")), sample::MakeDoc(paras));
            }
        }
        ++i;
    }
}

// The program's own fixed rows of a kind, whose documents come with the set.
void fixedRows(QChar kind, std::vector<IndexRow>& fixed)
{
    for (const circulars::FixedCircularRow& f : circulars::FixedCircularRows())
        if (f.kind == kind)
            fixed.push_back({f.id, f.heading, f.frmPath, QDate::fromString(f.date, QStringLiteral("dd/MM/yyyy")), kind});
}

// Index rows of one kind: the index file's rows, then the fixed rows that
// the program adds itself (their documents are delivered too).
std::vector<IndexRow> indexRows(QChar kind, QRandomGenerator& rng, std::vector<IndexRow>& fixed)
{
    std::vector<IndexRow> rows;
    if (kind == u'C') {
        const int n = 1038, first = 8148;  // C-7692 to C-8729
        for (int i = 0; i < n; ++i) {
            IndexRow r{first + i, {}, QStringLiteral("C-%1").arg(first + i - 456),
                       spread(QDate(1961, 4, 1), QDate(2015, 9, 30), i, n, rng), u'C'};
            r.heading = heading(kind, r.id, r.date, rng);
            rows.push_back(r);
        }
        fixedRows(kind, fixed);
    } else {
        const int n = 9123, first = 27;  // N-A1 to N-A11, then N-1 to N-9112
        for (int i = 0; i < n; ++i) {
            const int id = first + i;
            IndexRow r{id, {}, id >= 38 ? QStringLiteral("N-%1").arg(id - 37) : QStringLiteral("N-A%1").arg(id - 26),
                       spread(QDate(1961, 4, 1), QDate(2015, 10, 28), i, n, rng), u'N'};
            r.heading = heading(kind, r.id, r.date, rng);
            rows.push_back(r);
        }
        fixedRows(kind, fixed);
    }
    return rows;
}

void writeCirculars(Writer& w, const platform::container::Packer& packer, Counts& n)
{
    QRandomGenerator rng(kSeed + 1);
    struct Kind { QChar letter; QString folder; QString index; };
    for (const Kind& k : {Kind{u'C', QStringLiteral("Reports/Circular"), QStringLiteral("IndexCirc.txt")},
                          Kind{u'N', QStringLiteral("Reports/Notification"), QStringLiteral("IndexNotif.txt")}}) {
        w.folder(k.folder);
        std::vector<IndexRow> fixed;
        const std::vector<IndexRow> rows = indexRows(k.letter, rng, fixed);
        QByteArray index;
        index.reserve(int(rows.size()) * 110);
        for (const IndexRow& r : rows)
            index += (QString::number(r.id) + u'|' + r.heading + u'|' + r.frmPath + u'|' +
                      r.date.toString(QStringLiteral("dd/MM/yyyy")) + u'|' + r.kind + u'\n')
                         .toUtf8();
        w.file(k.folder + u'/' + k.index, index);
        for (const std::vector<IndexRow>* set : {&rows, const_cast<const std::vector<IndexRow>*>(&fixed)}) {
            for (const IndexRow& r : *set) {
                const QString base = k.folder + u'/' + r.frmPath;
                const QByteArray rtf = circularDocument(r, rng);
                // The Word-only and editor-only documents of the opening.
                if (r.frmPath == QStringLiteral("N-8705") || r.frmPath == QStringLiteral("N-8706") ||
                    r.frmPath == QStringLiteral("C-7701")) {
                    n.doc += w.file(base + QStringLiteral(".doc"), sample::MakeDoc(wordDocument(r, rng)));
                } else if (r.frmPath == QStringLiteral("C-7700")) {
                    n.qor += w.file(base + QStringLiteral(".qor"), rtf);
                } else {
                    w.file(base + QStringLiteral(".hex"), packer.pack(rtf));
                    (k.letter == u'C' ? n.circulars : n.notifications) += 1;
                }
            }
        }
    }
}

void writeOthers(Writer& w)
{
    w.folder(QStringLiteral("Reports/Others"));
    w.file(QStringLiteral("Reports/Others/GoldRate.qor"),
           metalRates(QStringLiteral("Gold Rate"), QStringLiteral("per 10 grams, standard gold"), 1670, 1.09, kSeed + 2));
    w.file(QStringLiteral("Reports/Others/SilverRate.qor"),
           metalRates(QStringLiteral("Silver Rate"), QStringLiteral("per kilogram"), 2715, 1.085, kSeed + 3));
    w.file(QStringLiteral("Reports/Others/CostInflationIndex.qor"), costInflationIndex());
    w.folder(QStringLiteral("Reports/Excel"));
    const QString err = sample::WriteRateChart(w.root() + QStringLiteral("/Reports/Excel/Rate Chart.xls"));
    if (!err.isEmpty()) throw Failure{err};
}

int fail(const QString& text)
{
    std::fprintf(stderr, "yavsample: %s\n", qPrintable(text));
    return 1;
}

// The suite's status code list: the client master offers these names and the
// client list and the filler show them for a client's stored code.
const char* const kStatuses[][2] = {
    {"01", "Individual"},
    {"02", "Hindu Undivided Family"},
    {"03", "Firm"},
    {"04", "Company"},
    {"05", "Association of Persons"},
    {"06", "Body of Individuals"},
    {"07", "Trust"},
    {"08", "Co-operative Society"},
    {"09", "Limited Liability Partnership"},
    {"10", "Local Authority"},
    {"11", "Artificial Juridical Person"},
};

// Creates the database and the suite's client tables where missing and adds
// the status names to listfill; rows already there are kept as they are.
void fillCodeLists(const QString& server, const QString& port, const QString& database, const QString& user)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_$]{1,64}$"));
    if (!plain.match(database).hasMatch())
        throw Failure{QStringLiteral("invalid database name %1: only letters, digits, '_' and '$' are allowed").arg(database)};
    using platform::db::QuoteConnectionValue;
    QString cs = QStringLiteral("DRIVER={MySQL ODBC 3.51 Driver};SERVER=%1;UID=%2;PWD=;OPTION=18475")
                     .arg(QuoteConnectionValue(server), QuoteConnectionValue(user));
    if (!port.isEmpty()) cs += QStringLiteral(";Port=") + QuoteConnectionValue(port);
    try {
        platform::db::Connection c;
        c.open(cs);
        c.execute(QStringLiteral("CREATE DATABASE IF NOT EXISTS `%1` CHARACTER SET utf8mb4").arg(database));
        platform::client::CreateClientTables(c, database);
        for (const auto& s : kStatuses)
            c.execute(QStringLiteral("INSERT IGNORE INTO `%1`.listfill (cType, cCode, cName) VALUES ('Status', ?, ?)")
                          .arg(database),
                      {QString::fromLatin1(s[0]), QString::fromLatin1(s[1])});
    } catch (const platform::db::DbError& e) {
        throw Failure{QStringLiteral("the code lists of database %1 cannot be written: %2").arg(database, e.description())};
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Writes a sample data folder of the full size."));
    p.addHelpOption();
    p.addPositionalArgument(QStringLiteral("DATADIR"), QStringLiteral("the data folder to fill"));
    QCommandLineOption force(QStringLiteral("force"), QStringLiteral("replace an existing Reports folder"));
    p.addOption(force);
    QCommandLineOption codeLists(QStringLiteral("code-lists"),
                                 QStringLiteral("instead of the data folder: create the client tables in DATABASE "
                                                "where missing and fill the status code list"),
                                 QStringLiteral("DATABASE"));
    QCommandLineOption server(QStringLiteral("server"), QStringLiteral("database server (with --code-lists)"),
                              QStringLiteral("HOST"), QStringLiteral("127.0.0.1"));
    QCommandLineOption port(QStringLiteral("port"), QStringLiteral("server port (with --code-lists)"), QStringLiteral("PORT"));
    QCommandLineOption user(QStringLiteral("user"), QStringLiteral("user without a password (with --code-lists)"),
                            QStringLiteral("USER"), QStringLiteral("root"));
    p.addOptions({codeLists, server, port, user});
    p.process(app);
    if (p.isSet(codeLists)) {
        if (!p.positionalArguments().isEmpty()) {
            std::fprintf(stderr, "%s", qPrintable(p.helpText()));
            return 2;
        }
        try {
            fillCodeLists(p.value(server), p.value(port), p.value(codeLists), p.value(user));
        } catch (const Failure& f) {
            return fail(f.text);
        }
        return 0;
    }
    if (p.positionalArguments().size() != 1) {
        std::fprintf(stderr, "%s", qPrintable(p.helpText()));
        return 2;
    }
    const QString data = QDir::cleanPath(QDir::current().absoluteFilePath(p.positionalArguments().first()));
    if (!QDir().mkpath(data)) return fail(QStringLiteral("cannot create ") + data);
    const QString reports = data + QStringLiteral("/Reports");
    if (QFileInfo::exists(reports) && !p.isSet(force))
        return fail(reports + QStringLiteral(" exists already (use --force to replace it)"));

    const QString staging = data + QStringLiteral("/.yavsample-%1").arg(QCoreApplication::applicationPid());
    QDir(staging).removeRecursively();
    Counts n;
    try {
        Writer w(staging);
        for (const char* f : {"Reports/IT", "Reports/NEW ITR Form", "Reports/PDFforms", "Reports/Roc"})
            w.folder(QString::fromLatin1(f));
        // One salt for the whole set, derived from the seed: one key derivation
        // opens every container of a run.
        const QByteArray salt =
            QCryptographicHash::hash(QByteArray("yavsample salt ") + QByteArray::number(kSeed), QCryptographicHash::Sha256)
                .left(platform::container::kSaltSize);
        platform::container::Packer packer(platform::ContainerPassword(), salt, true);
        writeForms(w, packer, n);
        writeCirculars(w, packer, n);
        writeOthers(w);

        // Move into place: the new Reports replaces the old one only when complete.
        const QString old = data + QStringLiteral("/.yavsample-old-%1").arg(QCoreApplication::applicationPid());
        if (QFileInfo::exists(reports) && !QDir().rename(reports, old)) throw Failure{QStringLiteral("cannot move ") + reports};
        if (!QDir().rename(staging + QStringLiteral("/Reports"), reports)) {
            QDir().rename(old, reports);
            throw Failure{QStringLiteral("cannot move the new Reports folder into ") + data};
        }
        QDir(old).removeRecursively();
        QDir(staging).removeRecursively();
        for (const char* f : {"NewReport", "SaveForm"}) QDir().mkpath(data + u'/' + QString::fromLatin1(f));
        QDir().mkpath(QFileInfo(data).absolutePath() + QStringLiteral("/Qor Support"));
        std::printf("%s: %d files (%d .qor, %d .hex templates, %d PDF, %d .doc; %d circular and %d notification "
                    "containers)\n",
                    qPrintable(data), w.count(), n.qor, n.hex, n.pdf, n.doc, n.circulars, n.notifications);
    } catch (const Failure& f) {
        QDir(staging).removeRecursively();
        return fail(f.text);
    } catch (const platform::Error& e) {
        QDir(staging).removeRecursively();
        return fail(e.description());
    }
    return 0;
}
