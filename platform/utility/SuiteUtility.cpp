#include "platform/utility/SuiteUtility.h"

#include "platform/Error.h"
#include "platform/os/Files.h"
#include "platform/os/Paths.h"
#include "platform/ui/Dialogs.h"
#include "platform/utility/Container.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTableWidget>
#include <QTemporaryFile>
#include <QFileInfo>
#include <QVBoxLayout>

#include <openssl/crypto.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {
namespace {

QString programVersion()
{
    return QStringLiteral("%1.%2.%3").arg(YAV_VERSION_MAJOR).arg(YAV_VERSION_MINOR).arg(YAV_VERSION_REVISION);
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// A dialog owned by the caller's stack, parented to the active window so it
// stays over the main window.
void prepare(QDialog& dlg, const char* name, const QString& title)
{
    dlg.setObjectName(QString::fromLatin1(name));
    dlg.setWindowTitle(title);
    dlg.setModal(true);
}


}  // namespace

SuiteUtility::SuiteUtility() = default;
SuiteUtility::~SuiteUtility() = default;

void SuiteUtility::InitializeComponents(bool)
{
    if (initialized_) return;
    // The crypto library loads its algorithms once, here rather than inside
    // the first unpacking.
    OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CRYPTO_STRINGS | OPENSSL_INIT_ADD_ALL_CIPHERS | OPENSSL_INIT_ADD_ALL_DIGESTS,
                        nullptr);
    initialized_ = true;
}

void SuiteUtility::SetEditionCode(const QString& code) { edition_ = code; }

QByteArray SuiteUtility::UnpackDocument(const QString& containerPath, const QString& password)
{
    return container::UnpackFile(NativePath(containerPath), password);
}

void SuiteUtility::UnpackContainer(const QString& containerPath, const QString& outName, const QString& outFolder,
                                   const QString& password)
{
    if (!IsSafeName(outName))
        throw Error(QStringLiteral("Invalid output file name \"%1\".").arg(outName), 0, QStringLiteral("SuiteUtility"));
    // Decrypt fully before touching the output, so a bad container leaves the
    // earlier document in place.
    const QByteArray document = UnpackDocument(containerPath, password);
    const QString folder = NativePath(outFolder);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        throw Error(QStringLiteral("Cannot create the folder %1.").arg(outFolder), 0, QStringLiteral("SuiteUtility"));
    const QString target = NativePath(folder + u'/' + outName);
    // A temporary file beside the target, renamed over it: readers see the
    // old document or the new one, never half of one. No fsync: the word
    // search writes this file once per document, and a temporary document
    // need not outlive a crash.
    QTemporaryFile f(QFileInfo(target).absolutePath() + QStringLiteral("/.") + outName + QStringLiteral(".XXXXXX"));
    if (!f.open())
        throw Error(QStringLiteral("Cannot write %1: %2").arg(target, f.errorString()), 0,
                    QStringLiteral("SuiteUtility"));
    if (f.write(document) != document.size() || !f.flush())
        throw Error(QStringLiteral("Cannot write %1: %2").arg(target, f.errorString()), 0,
                    QStringLiteral("SuiteUtility"));
    f.close();
    if (std::rename(QFile::encodeName(f.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        throw Error(QStringLiteral("Cannot write %1: %2").arg(target, QString::fromLocal8Bit(std::strerror(errno))), 0,
                    QStringLiteral("SuiteUtility"));
    f.setAutoRemove(false);
}

void SuiteUtility::ShowAbout(const QString& title, const QString& version, int& value)
{
    QDialog dlg(QApplication::activeWindow());
    prepare(dlg, "SuiteAbout", QStringLiteral("About ") + title);
    auto* lblTitle = new QLabel(title, &dlg);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont f = lblTitle->font();
    f.setPointSizeF(f.pointSizeF() * 1.6);
    f.setBold(true);
    lblTitle->setFont(f);
    auto* lblProduct = new QLabel(QStringLiteral("Form Manager"), &dlg);
    lblProduct->setObjectName(QStringLiteral("lblProduct"));
    auto* lblVersion = new QLabel(QStringLiteral("Version ") + version, &dlg);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    auto* lblEdition = new QLabel(edition_.isEmpty() ? QString() : QStringLiteral("Edition ") + edition_, &dlg);
    lblEdition->setObjectName(QStringLiteral("lblEdition"));
    lblEdition->setVisible(!edition_.isEmpty());
    auto* lblCopyright = new QLabel(
        QStringLiteral("Document templates, circulars and notifications for tax and legal practice."), &dlg);
    lblCopyright->setObjectName(QStringLiteral("lblCopyright"));
    lblCopyright->setWordWrap(true);
    auto* ok = button(&dlg, "cmdOK", QStringLiteral("OK"));
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dlg, &QDialog::accept);

    auto* lay = new QVBoxLayout(&dlg);
    lay->addWidget(lblTitle);
    lay->addWidget(lblProduct);
    lay->addWidget(lblVersion);
    lay->addWidget(lblEdition);
    lay->addSpacing(8);
    lay->addWidget(lblCopyright);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    lay->addLayout(row);
    dlg.setMinimumWidth(360);
    dlg.exec();
    value = 1;
}

QString SuiteUtility::SystemInfo() const
{
    QStringList lines;
    lines << QStringLiteral("Product: ") + AppTitle();
    lines << QStringLiteral("Version: ") + programVersion();
    if (!edition_.isEmpty()) lines << QStringLiteral("Edition: ") + edition_;
    lines << QStringLiteral("System: ") + QSysInfo::prettyProductName() + QStringLiteral(" (") +
                 QSysInfo::currentCpuArchitecture() + u')';
    lines << QStringLiteral("Qt: ") + QString::fromLatin1(qVersion());
    return lines.join(u'\n');
}

QString SuiteUtility::BugReportText(const QString& name, const QString& email, const QString& subject,
                                    const QString& details, const QString& systemInfo)
{
    QString from = name.trimmed();
    if (!email.trimmed().isEmpty()) from += (from.isEmpty() ? QString() : QStringLiteral(" ")) + u'<' + email.trimmed() + u'>';
    QString out;
    out += QStringLiteral("Bug report\n");
    out += QStringLiteral("Date: ") + QDateTime::currentDateTime().toString(Qt::ISODate) + u'\n';
    out += QStringLiteral("From: ") + from + u'\n';
    out += QStringLiteral("Subject: ") + subject.trimmed() + u'\n';
    out += u'\n' + systemInfo + u'\n';
    out += QStringLiteral("\nWhat happened:\n") + details + u'\n';
    return out;
}

void SuiteUtility::ReportBug()
{
    QDialog dlg(QApplication::activeWindow());
    prepare(dlg, "SuiteReportBug", QStringLiteral("Report a Bug"));
    auto* intro = new QLabel(QStringLiteral("Describe what you did and what went wrong. Save the report to a file "
                                            "or copy it, and send it to your support contact."),
                             &dlg);
    intro->setObjectName(QStringLiteral("lblIntro"));
    intro->setWordWrap(true);
    auto* txtName = new QLineEdit(&dlg);
    txtName->setObjectName(QStringLiteral("txtName"));
    auto* txtEmail = new QLineEdit(&dlg);
    txtEmail->setObjectName(QStringLiteral("txtEmail"));
    auto* txtSubject = new QLineEdit(&dlg);
    txtSubject->setObjectName(QStringLiteral("txtSubject"));
    auto* txtDetails = new QPlainTextEdit(&dlg);
    txtDetails->setObjectName(QStringLiteral("txtDetails"));
    txtDetails->setPlaceholderText(QStringLiteral("Steps, what you expected, what you saw"));
    auto* txtSystem = new QPlainTextEdit(SystemInfo(), &dlg);
    txtSystem->setObjectName(QStringLiteral("txtSystem"));
    txtSystem->setReadOnly(true);
    txtSystem->setMaximumHeight(90);
    auto* lblStatus = new QLabel(&dlg);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    auto* cmdSave = button(&dlg, "cmdSave", QStringLiteral("&Save..."));
    auto* cmdCopy = button(&dlg, "cmdCopy", QStringLiteral("&Copy"));
    auto* cmdClose = button(&dlg, "cmdClose", QStringLiteral("C&lose"));

    auto text = [=] {
        return BugReportText(txtName->text(), txtEmail->text(), txtSubject->text(), txtDetails->toPlainText(),
                             txtSystem->toPlainText());
    };
    QObject::connect(cmdCopy, &QPushButton::clicked, &dlg, [=] {
        QApplication::clipboard()->setText(text());
        lblStatus->setText(QStringLiteral("The report is on the clipboard."));
    });
    QObject::connect(cmdSave, &QPushButton::clicked, &dlg, [=] {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QString path = Dialogs::Current().SaveFile(QStringLiteral("Save Bug Report"), folder,
                                                         QStringLiteral("Text files (*.txt);;All files (*)"));
        if (path.isEmpty()) return;
        try {
            WriteChosenFile(path, text().toUtf8());
            lblStatus->setText(QStringLiteral("Saved to ") + path);
        } catch (const Error& e) {
            lblStatus->setText(QString());
            ShowFailure(e, vbCritical);
        }
    });
    QObject::connect(cmdClose, &QPushButton::clicked, &dlg, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Your &name:"), txtName);
    form->addRow(QStringLiteral("&E-mail:"), txtEmail);
    form->addRow(QStringLiteral("S&ubject:"), txtSubject);
    auto* lay = new QVBoxLayout(&dlg);
    lay->addWidget(intro);
    lay->addLayout(form);
    auto* lblDetails = new QLabel(QStringLiteral("&What happened:"), &dlg);
    lblDetails->setBuddy(txtDetails);
    lay->addWidget(lblDetails);
    lay->addWidget(txtDetails, 1);
    auto* lblSys = new QLabel(QStringLiteral("Included with the report:"), &dlg);
    lay->addWidget(lblSys);
    lay->addWidget(txtSystem);
    lay->addWidget(lblStatus);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(cmdSave);
    row->addWidget(cmdCopy);
    row->addWidget(cmdClose);
    lay->addLayout(row);
    dlg.resize(520, 480);
    dlg.exec();
}

void SuiteUtility::ShowVersionHistory(const QString& text, int& value)
{
    QDialog dlg(QApplication::activeWindow());
    prepare(dlg, "SuiteVersionHistory", QStringLiteral("What's New"));
    auto* txt = new QPlainTextEdit(&dlg);
    txt->setObjectName(QStringLiteral("txtHistory"));
    txt->setReadOnly(true);
    txt->setPlainText(text);
    auto* ok = button(&dlg, "cmdOK", QStringLiteral("OK"));
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dlg, &QDialog::accept);
    auto* lay = new QVBoxLayout(&dlg);
    lay->addWidget(txt, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    lay->addLayout(row);
    dlg.resize(480, 520);
    dlg.exec();
    value = 1;
}

void SuiteUtility::ShowShortcutTable(const QVector<QStringList>& rows, int& value)
{
    QDialog dlg(QApplication::activeWindow());
    prepare(dlg, "SuiteShortcutTable", QStringLiteral("Shortcut Keys"));
    auto* grid = new QTableWidget(int(rows.size()), 3, &dlg);
    grid->setObjectName(QStringLiteral("grdShortcuts"));
    grid->setHorizontalHeaderLabels({QStringLiteral("Menu"), QStringLiteral("Item"), QStringLiteral("Key")});
    grid->verticalHeader()->setVisible(false);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 3; ++c)
            grid->setItem(r, c, new QTableWidgetItem(c < rows[r].size() ? rows[r][c] : QString()));
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->resizeColumnsToContents();
    auto* ok = button(&dlg, "cmdOK", QStringLiteral("OK"));
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dlg, &QDialog::accept);
    auto* lay = new QVBoxLayout(&dlg);
    lay->addWidget(grid, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    lay->addLayout(row);
    dlg.resize(460, 320);
    dlg.exec();
    value = 1;
}

}  // namespace platform
