#pragma once
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// One off-screen run of the gallery program; a screenshot it takes goes with
// the test artifacts, so the looks can be looked at after the run.
struct GalleryRun {
    QString png;  // where the screenshot goes, removed before the run
    QProcess::ExitStatus status = QProcess::CrashExit;
    int exitCode = -1;
    QByteArray errors;
};

// Runs the gallery with `args`; "--screenshot PNG" is added when `shot` names one.
inline void RunGallery(const QStringList& args, const QString& shot, GalleryRun* run)
{
    const QString build = QCoreApplication::applicationDirPath() + "/..";
    const QString program = build + "/tools/gallery/gallery";
    ASSERT_TRUE(QFileInfo::exists(program)) << "build the gallery first: " << program.toStdString();
    QStringList all = args;
    if (!shot.isEmpty()) {
        QString folder = qEnvironmentVariable("YAV_TEST_ARTIFACTS");
        if (folder.isEmpty()) folder = build + "/artifacts";
        ASSERT_TRUE(QDir().mkpath(folder));
        run->png = folder + u'/' + shot;
        QFile::remove(run->png);
        all << "--screenshot" << run->png;
    }
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(program, all);
    ASSERT_TRUE(p.waitForFinished(60000));
    run->status = p.exitStatus();
    run->exitCode = p.exitCode();
    run->errors = p.readAllStandardError();
}
