#include "platform/zip/ZipArchiver.h"

#include "platform/os/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <zip.h>

namespace platform::zip {

void ZipArchiver::AddFiles(const QString& mask, long& added)
{
    added = 0;
    const QString folder = NativePath(ParentFolderOf(mask).isEmpty() ? QStringLiteral(".") : ParentFolderOf(mask));
    QString pattern = FileNameOf(mask);
    // "*.*" means every file, also one without an extension.
    if (pattern == u"*.*" || pattern.isEmpty()) pattern = QStringLiteral("*");
    QDir dir(folder);
    const QFileInfoList found =
        dir.entryInfoList({pattern}, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& fi : found) {
        if (fi.isSymLink()) continue;  // only the folder's own files
        files_.append(fi.absoluteFilePath());
        ++added;
    }
}

int ZipArchiver::CreateArchive()
{
    error_.clear();
    if (archive_.isEmpty()) return kZipNoArchiveName;
    if (files_.isEmpty()) return kZipNoFiles;
    const QString target = NativePath(archive_);
    int error = 0;
    int flags = ZIP_CREATE | (replace_ ? ZIP_TRUNCATE : 0);
    zip_t* z = zip_open(QFile::encodeName(target).constData(), flags, &error);
    if (!z) {
        zip_error_t e;
        zip_error_init_with_code(&e, error);
        error_ = QString::fromLocal8Bit(zip_error_strerror(&e));
        zip_error_fini(&e);
        return kZipOpenFailed;
    }
    auto failed = [&](int code) {
        error_ = QString::fromLocal8Bit(zip_strerror(z));
        zip_discard(z);
        return code;
    };
    for (const QString& file : files_) {
        const QString name = bareNames_ ? QFileInfo(file).fileName() : QDir(ParentFolderOf(target)).relativeFilePath(file);
        zip_source_t* src = zip_source_file(z, QFile::encodeName(file).constData(), 0, -1);
        if (!src) return failed(kZipAddFailed);
        const zip_int64_t index = zip_file_add(z, name.toUtf8().constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(src);
            return failed(kZipAddFailed);
        }
        const zip_int32_t method = level_ == 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
        const zip_uint32_t level = level_ >= 1 && level_ <= 9 ? static_cast<zip_uint32_t>(level_) : 0;
        zip_set_file_compression(z, static_cast<zip_uint64_t>(index), method, level);
    }
    // libzip writes into a temporary file and renames it at the close, so a
    // failure here leaves no half-written archive.
    if (zip_close(z) != 0) return failed(kZipWriteFailed);
    if (QFileInfo::exists(target)) return kZipOk;
    error_ = QStringLiteral("the archive is not there after writing");
    return kZipWriteFailed;
}

namespace {

bool plainMemberName(const QString& name)
{
    // No folders, no "..", no drive letters or streams.
    return IsSafeName(name) && !name.contains(u':');
}

}  // namespace

int ZipExtractor::ExtractArchive(const QString& archive, const QString& destination, const QString& password,
                                 long& result)
{
    result = 0;
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(NativePath(archive)).constData(), ZIP_RDONLY, &error);
    if (!z) return kZipOpenFailed;
    if (!password.isEmpty()) zip_set_default_password(z, password.toUtf8().constData());
    const zip_int64_t count = zip_get_num_entries(z, 0);
    // Every name is checked before anything is written.
    QStringList names;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        const QString name = raw ? QString::fromUtf8(raw) : QString();
        if (!plainMemberName(name)) {
            zip_discard(z);
            return kZipUnsafeMember;
        }
        names.append(name);
    }
    const QString folder = NativePath(destination);
    if (!QDir().mkpath(folder)) {
        zip_discard(z);
        return kZipWriteFailed;
    }
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
        if (!f) {
            zip_discard(z);
            return kZipReadFailed;
        }
        QSaveFile out(folder + u'/' + names[static_cast<qsizetype>(i)]);
        bool ok = out.open(QIODevice::WriteOnly);
        char buf[65536];
        zip_int64_t got = 0;
        while (ok && (got = zip_fread(f, buf, sizeof buf)) > 0) ok = out.write(buf, got) == got;
        if (got < 0) ok = false;
        zip_fclose(f);
        if (!ok || !out.commit()) {
            zip_discard(z);
            return got < 0 ? kZipReadFailed : kZipWriteFailed;
        }
        ++result;
    }
    zip_discard(z);
    return kZipOk;
}

}  // namespace platform::zip
