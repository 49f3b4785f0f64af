// A note or a document that is one enormous word, shown by the reminder pad
// (opened for a client) and by the editor, against the same number of letters
// in ordinary words shown the same way, and against the RTF reader alone.
// Each word comes as a control word ({\rtf1 \aaaa...1 tail\par}) and as plain text.
//
//   bench_longword --port PORT [--rounds N] [--sizes 10000,100000,1000000]
//                  (bench/common/run.sh longword ...)
//
// "shown" is the window opened, shown, laid out to the end and painted.

#include "../common/BenchSupport.h"

#include "platform/editor/DocumentEditor.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/Rtf.h"
#include "reminders/FrmYavPAD.h"
#include "shell/MDIMain.h"
#include "startup/StartupSteps.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <cstdio>

namespace {

// Letters to the size, then " tail"; as RTF the letters follow a backslash.
QByteArray OneWord(int size, bool rtf)
{
    const QByteArray word = QByteArray(size, 'a') + "1 tail";
    return rtf ? "{\\rtf1 \\" + word + "\\par}" : word;
}

// The same number of letters in words of five.
QByteArray OrdinaryWords(int size, bool rtf)
{
    QByteArray words;
    words.reserve(size + size / 5 + 8);
    while (words.size() < size) words += "word ";
    words += "tail";
    return rtf ? "{\\rtf1 " + words + "\\par}" : words;
}

// Shown to the end: the box laid out whole and the window painted.
void Settle(QWidget* window, QTextEdit* box)
{
    QApplication::processEvents();
    box->document()->documentLayout()->documentSize();
    window->grab();
    QApplication::processEvents();
}

double PadMs(int rounds, const QByteArray& note)
{
    shell::ObjConnection().execute(QStringLiteral("delete from TblYavPAD"));
    shell::ObjConnection().execute(QStringLiteral("insert into TblYavPAD values('LW', ?, 'YavForm')"),
                                   {QString::fromLatin1(note)});
    shell::CurrentClientCode = QStringLiteral("LW");
    return bench::MedianMs(rounds, [] {
        reminders::FrmYavPAD* pad = reminders::OpenReminderPad();
        Settle(pad, pad->rtfText());
        delete pad;
    });
}

double EditorMs(int rounds, const QString& folder, const QByteArray& content, bool rtf)
{
    const QString path = folder + (rtf ? QStringLiteral("/word.qor") : QStringLiteral("/word.txt"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(content) != content.size()) std::exit(1);
    f.close();
    return bench::MedianMs(rounds, [&] {
        platform::DocumentEditor editor;
        if (!editor.OpenDocument(path)) std::exit(1);  // a fresh editor has nothing to keep
        bool flag = true;
        editor.ShowEditor(flag);
        Settle(editor.Window(), editor.Window()->findChild<QTextEdit*>(QStringLiteral("txtDocument")));
    });
}

double ReaderMs(int rounds, const QByteArray& rtf)
{
    return bench::MedianMs(rounds, [&] {
        QTextDocument doc;
        platform::richtext::ReadRtf(rtf, doc);
    });
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    bench::Server server = bench::TakeServer(args);
    const int rounds = bench::TakeInt(args, "--rounds", 3);
    QList<int> sizes{10000, 100000, 1000000};
    if (const int i = int(args.indexOf(QStringLiteral("--sizes"))); i >= 0 && i + 1 < args.size()) {
        sizes.clear();
        for (const QString& s : args[i + 1].split(u',')) sizes << std::max(1, s.toInt());
    }
    QTemporaryDir work;
    bench::PrivateWorld(work.path());
    platform::Locations::SetExeName(QStringLiteral("YavForm"));
    shell::DataPath = work.path() + QStringLiteral("/Yav Data");
    bench::UseFreshDatabase(server);
    startup::EnsureReminderPadTable();
    shell::MDIMain& main = shell::MainWindow();
    main.resize(1280, 800);
    main.show();
    if (!QTest::qWaitForWindowExposed(&main)) std::fprintf(stderr, "the main window was not exposed\n");

    std::printf("one enormous word shown, against ordinary words of the same size (%d rounds, medians, ms)\n", rounds);
    std::printf("%9s %-12s %9s %9s %7s %9s %9s %7s %9s\n", "letters", "word", "pad", "ordinary", "ratio", "editor",
                "ordinary", "ratio", "reader");
    for (const int size : sizes) {
        for (const bool rtf : {true, false}) {
            const QByteArray word = OneWord(size, rtf), words = OrdinaryWords(size, rtf);
            const double pad = PadMs(rounds, word), padBase = PadMs(rounds, words);
            const double ed = EditorMs(rounds, work.path(), word, rtf), edBase = EditorMs(rounds, work.path(), words, rtf);
            const double reader = rtf ? ReaderMs(rounds, word) : 0;
            std::printf("%9d %-12s %9.1f %9.1f %7.2f %9.1f %9.1f %7.2f", size, rtf ? "control word" : "plain", pad,
                        padBase, pad / padBase, ed, edBase, ed / edBase);
            if (rtf)
                std::printf(" %9.1f\n", reader);
            else
                std::printf(" %9s\n", "-");
            std::fflush(stdout);
        }
    }
    shell::ReleaseMainWindow();
    bench::DropDatabase(server);
    return 0;
}
