#pragma once
#include <QString>
#include <QStringList>

namespace platform::zip {

// Writes a zip archive of the files that match one or more masks. The archive
// appears only when it was written completely (0 from CreateArchive).
class ZipArchiver {
public:
    void SetArchiveName(const QString& path) { archive_ = path; }
    // A: an existing archive of that name is replaced (else it is added to).
    void SetArchiveFlagA(bool value) { replace_ = value; }
    // B: members carry the bare file name, without its folders.
    void SetArchiveFlagB(bool value) { bareNames_ = value; }
    // 0 stores the files as they are (the fastest); 1 to 9 choose a deflate level.
    void SetArchiveLevel(int level) { level_ = level; }
    // Adds the regular files matched by a mask such as "folder/*.*" (wildcards
    // in the last component only); `added` receives how many were found.
    void AddFiles(const QString& mask, long& added);
    // 0 on success, else a non-zero code; a failed archive leaves no file behind.
    int CreateArchive();
    // Why the last CreateArchive failed, as the system says it ("File too large").
    const QString& ErrorText() const { return error_; }

    const QStringList& Files() const { return files_; }

private:
    QString archive_;
    bool replace_ = false;
    bool bareNames_ = false;
    int level_ = 0;
    QStringList files_;
    QString error_;
};

// Unpacks an archive into a folder. Only members with a plain file name are
// accepted: a member with a folder, "..", a drive or an absolute path makes the
// whole extraction fail, so nothing lands outside the destination.
class ZipExtractor {
public:
    void SetExtractOption(int option) { option_ = option; }
    // 0 on success. `password` is for protected members (empty: none).
    // `result` receives the number of files written.
    int ExtractArchive(const QString& archive, const QString& destination, const QString& password, long& result);

private:
    int option_ = 0;
};

// Result codes of both classes.
enum ZipResult : int {
    kZipOk = 0,
    kZipNoArchiveName = 1,
    kZipNoFiles = 2,
    kZipOpenFailed = 3,
    kZipAddFailed = 4,
    kZipWriteFailed = 5,
    kZipUnsafeMember = 6,
    kZipReadFailed = 7,
};

}  // namespace platform::zip
