#include "shell/MainCommands.h"

#include "platform/Error.h"
#include "platform/editor/DocumentEditor.h"
#include "platform/os/Files.h"
#include "platform/ui/Dialogs.h"
#include "shell/Components.h"
#include "shell/Globals.h"
#include "shell/HelpTexts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHash>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSysInfo>
#include <QVBoxLayout>

namespace shell {

namespace {
QHash<QString, WindowOpener>& openers()
{
    static QHash<QString, WindowOpener> o;
    return o;
}
MainComponents*& installed()
{
    static MainComponents* c = nullptr;
    return c;
}
}  // namespace

void RegisterWindowOpener(const QString& name, WindowOpener opener) { openers().insert(name, std::move(opener)); }
bool HasWindowOpener(const QString& name) { return static_cast<bool>(openers().value(name)); }
QWidget* OpenRegisteredWindow(const QString& name)
{
    const WindowOpener opener = openers().value(name);
    return opener ? opener() : nullptr;
}
void ClearWindowOpeners() { openers().clear(); }

MainComponents& MainComponents::Current()
{
    static MainComponents real;
    return installed() ? *installed() : real;
}

void MainComponents::Install(MainComponents* components) { installed() = components; }

void MainComponents::SetEditorHostInfo(const QString& title, const QIcon& icon, bool branded)
{
    ObjEditor().SetHostInfo(title, icon, title);
    if (branded) {
        ObjEditor().SetBrandingFlagA(true);
        ObjEditor().SetBrandingFlagB(true);
    }
}

bool MainComponents::OpenInEditor(const QString& path)
{
    if (!ObjEditor().OpenDocument(path)) return false;
    bool show = true;
    ObjEditor().ShowEditor(show);
    return true;
}

bool MainComponents::ShowEmptyEditor()
{
    platform::DocumentEditor& editor = ObjEditor();
    // An empty document with no save target: Save asks where, as Save As does.
    // The document on show, with its template's or client's save target, is
    // not the user's new one: a changed one is offered for saving first, and
    // Cancel keeps it on show with its own modes.
    editor.SetEditModes(true, true, true);
    int width = 0;
    if (!editor.NewDocument(QStringLiteral("1"), width)) return false;
    bool show = true;
    editor.ShowEditor(show);
    return true;
}

bool MainComponents::OfferToSaveEditorChanges() { return !ObjEditorExists() || ObjEditor().OfferToSaveChanges(); }

void MainComponents::ShowAbout(const QString& title, const QString& version)
{
    int value = 0;
    ObjUtility().ShowAbout(title, version, value);
}

void MainComponents::ReportBug() { ObjUtility().ReportBug(); }
void MainComponents::ShowShortcutKeys() { ::shell::ShowShortcutKeys(); }
void MainComponents::ShowWhatsNew() { ::shell::ShowWhatsNew(); }

void MainComponents::GenerateSystemReport(const QString& information, QWidget* mainWindow)
{
    SystemReportTool tool;  // a new one per use
    int result = 0;
    tool.GenerateSystemReport(information, mainWindow, result);
}

QString SystemReportTool::BuildReport(const QString& information) const
{
    const QStringList parts = information.split(u'|');
    QStringList lines;
    auto add = [&](const QString& label, const QString& value) { lines << label.leftJustified(20) + QStringLiteral(": ") + value; };
    lines << QStringLiteral("System Report");
    lines << QString();
    add(QStringLiteral("Product"), parts.value(1));
    add(QStringLiteral("Version"), parts.value(2));
    add(QStringLiteral("Program folder"), parts.value(0));
    add(QStringLiteral("Application title"), platform::AppTitle());
    add(QStringLiteral("Edition"), EditionCode.isEmpty() ? QStringLiteral("Standard") : EditionCode);
    add(QStringLiteral("Mode"), SuiteMode ? QStringLiteral("Suite") : QStringLiteral("Standalone"));
    add(QStringLiteral("Data folder"), DataPath);
    add(QStringLiteral("Database server"), ServerName);
    add(QStringLiteral("Server port"), ServerPort);
    add(QStringLiteral("Database"), DatabaseName);
    add(QStringLiteral("Database user"), DatabaseUser);
    add(QStringLiteral("Connection"), ObjConnection().isOpen() ? QStringLiteral("Open") : QStringLiteral("Closed"));
    add(QStringLiteral("Operating system"), QSysInfo::prettyProductName());
    add(QStringLiteral("Kernel"), QSysInfo::kernelType() + u' ' + QSysInfo::kernelVersion());
    add(QStringLiteral("Architecture"), QSysInfo::currentCpuArchitecture());
    add(QStringLiteral("Computer"), QSysInfo::machineHostName());
    add(QStringLiteral("Qt"), QString::fromLatin1(qVersion()));
    if (QScreen* s = QGuiApplication::primaryScreen())
        add(QStringLiteral("Screen"), QStringLiteral("%1 x %2").arg(s->size().width()).arg(s->size().height()));
    return lines.join(u'\n') + u'\n';
}

void SystemReportTool::GenerateSystemReport(const QString& information, QWidget* mainWindow, int& result)
{
    const QString report = BuildReport(information);
    QDialog box(mainWindow);
    box.setObjectName(QStringLiteral("SystemReport"));
    box.setWindowTitle(QStringLiteral("System Report"));
    auto* layout = new QVBoxLayout(&box);
    auto* text = new QPlainTextEdit(report, &box);
    text->setReadOnly(true);
    text->setFont(QFont(QStringLiteral("Monospace")));
    text->setMinimumSize(560, 360);
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Close, &box);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    QObject::connect(buttons->button(QDialogButtonBox::Save), &QPushButton::clicked, &box, [&] {
        const QString file = platform::Dialogs::Current().SaveFile(QStringLiteral("Save System Report"), QString(),
                                                                   QStringLiteral("Text files (*.txt)"));
        if (file.isEmpty()) return;
        try {
            platform::WriteChosenFile(file, report.toUtf8());
        } catch (const platform::Error& e) {
            platform::MsgBox(QStringLiteral("The report could not be saved. ") + e.description(), platform::vbCritical);
        }
    });
    result = box.exec();
}

}  // namespace shell
