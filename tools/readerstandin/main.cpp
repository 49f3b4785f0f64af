// Stands in for Adobe Reader 7 or 8 under a test X server. It reads its own
// file version as the import does, titles its window the way that reader
// version titles the document named by its first argument, and appends one
// line per received key to the file named by READER_STANDIN_LOG:
// "start <arguments>", then "key <sequence>" or "text <character>".
#include "platform/os/FileVersion.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QTimer>

namespace {

QFile g_log;

void note(const QString& line)
{
    if (!g_log.isOpen()) return;
    g_log.write(line.toUtf8() + '\n');
    g_log.flush();
}

QString titleFor(const QString& version, const QString& document)
{
    const QStringList parts = version.split(u'.');
    const int v1 = parts.value(0).toInt(), v3 = parts.value(2).toInt();
    if (parts.size() < 3 || v1 == 7 || v3 == 8) return QStringLiteral("Adobe Reader - [") + document + u']';
    if (v1 == 8) return document + QStringLiteral(" - Adobe Reader");
    return QStringLiteral("Adobe Reader");
}

class KeyRecorder : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        auto* k = static_cast<QKeyEvent*>(event);
        switch (k->key()) {
        case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_Meta: case Qt::Key_AltGr:
            return true;
        default: break;
        }
        const bool chord = k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        const QString text = k->text();
        if (!chord && text.size() == 1 && text[0].isPrint())
            note(QStringLiteral("text ") + text);
        else
            note(QStringLiteral("key ") +
                 QKeySequence(QKeyCombination(k->modifiers() & ~Qt::KeypadModifier, Qt::Key(k->key()))).toString());
        return true;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    g_log.setFileName(qEnvironmentVariable("READER_STANDIN_LOG"));
    if (!g_log.fileName().isEmpty()) g_log.open(QIODevice::Append);
    note(QStringLiteral("start ") + args.join(u'|'));

    QString document = args.value(0);
    document = document.mid(std::max(document.lastIndexOf(u'/'), document.lastIndexOf(u'\\')) + 1);
    if (document.contains(u'.')) document = document.left(document.lastIndexOf(u'.'));

    KeyRecorder recorder;
    app.installEventFilter(&recorder);
    QLabel window(QStringLiteral("PDF form: ") + args.value(0));
    window.setFocusPolicy(Qt::StrongFocus);
    window.setWindowTitle(titleFor(platform::FileVersion(QCoreApplication::applicationFilePath()), document));
    window.resize(480, 320);
    window.show();
    // It never outlives a test for long.
    QTimer::singleShot(60000, &app, &QCoreApplication::quit);
    return app.exec();
}
