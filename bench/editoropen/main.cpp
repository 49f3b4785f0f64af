// Opening documents in the editor as the forms window does: the editor made,
// each document opened (a ".hex" container unpacked first, as a blank opening
// does) and its window shown and painted.
//
//   bench_editoropen open [--pause-ms N] FILE...   opens the files in turn in one process
//   bench_editoropen reader FILE                   reads the file with the RTF reader alone (the baseline)
//
// Each mode prints its phases in milliseconds on standard error. Timed from
// outside against each other (start-up included), "open FILE" is the
// measurement and "reader FILE" its baseline. The pause between files gives a
// background LibreOffice the time to start: the second of two Word documents
// shows the opening a user gets after the first.

#include "platform/editor/DocumentEditor.h"
#include "platform/richtext/Rtf.h"
#include "platform/utility/ContainerPassword.h"
#include "platform/utility/SuiteUtility.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTextDocument>
#include <QWidget>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_editoropen open [--pause-ms N] FILE... | reader FILE\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    const qint64 appReady = clock.elapsed();
    QStringList args = app.arguments().mid(1);
    const QString mode = args.takeFirst();

    if (mode == u"reader") {
        QFile f(args.value(0));
        if (!f.open(QIODevice::ReadOnly)) return 1;
        QTextDocument doc;
        const bool ok = platform::richtext::ReadRtf(f.readAll(), doc);
        std::fprintf(stderr, "app %lld ms, read %lld ms, %d characters\n", appReady, clock.elapsed() - appReady,
                     doc.characterCount());
        return ok ? 0 : 1;
    }
    if (mode != u"open") return 2;
    int pause = 0;
    if (args.value(0) == u"--pause-ms") {
        args.takeFirst();
        pause = args.takeFirst().toInt();
    }
    std::fprintf(stderr, "app %lld ms\n", appReady);
    platform::DocumentEditor editor;
    platform::SuiteUtility utility;
    for (const QString& file : args) {
        QElapsedTimer t;
        t.start();
        QString path = file;
        if (file.endsWith(QStringLiteral(".hex"), Qt::CaseInsensitive)) {
            path = QDir::tempPath() + QStringLiteral("/bench_editoropen.qor");
            utility.UnpackContainer(file, QFileInfo(path).fileName(), QDir::tempPath(), platform::ContainerPassword());
        }
        const qint64 unpacked = t.elapsed();
        if (!editor.OpenDocument(path)) continue;  // nothing is typed here, so nothing is ever kept
        const qint64 opened = t.elapsed();
        bool flag = true;
        editor.ShowEditor(flag);
        editor.Window()->grab();
        app.processEvents();
        std::fprintf(stderr, "%s: unpack %lld ms, open %lld ms, show and paint %lld ms, total %lld ms\n",
                     qPrintable(QFileInfo(file).fileName()), unpacked, opened - unpacked, t.elapsed() - opened,
                     t.elapsed());
        if (pause > 0 && file != args.last()) QTest::qWait(pause);
    }
    return 0;
}
