#pragma once
#include <QByteArray>
#include <QChar>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

namespace platform {
class DocumentEditor;
class SuiteUtility;
}

namespace circulars {

// The folder of a kind's documents, ending in "\": "C" circulars, "N"
// notifications; empty for any other kind.
QString CircularsDocumentFolder(const QString& kind);
// The Windows temporary folder into which containers are unpacked.
QString CircularsTempFolder();

// True when the editor's Find(word, 1, 0) would find the word in the document
// that these bytes open as: matched inside one paragraph, case ignored, a
// no-break space in the text matching a blank. RTF is read as text only,
// without building a document; bytes the editor refuses hold nothing.
bool DocumentHoldsWord(const QByteArray& document, const QString& word);

// A folder of documents, listed once: finding a file in it costs no look at
// the disk. Names are matched as the path helper matches them, without regard
// to case when the exact name is not there.
class DocumentFolder {
public:
    explicit DocumentFolder(const QString& folder);
    // The native path of folder + name, or empty when there is no such file
    // or the name is not a plain file name.
    QString FilePath(const QString& name) const;

private:
    QString native_;
    QSet<QString> exact_;
    QHash<QString, QString> folded_;
};

// One word search over a kind's containers on every core. Documents are
// independent; each one's result is kept at its own index, so the caller
// reads them in the order of the rows.
class ParallelWordSearch {
public:
    enum : signed char { Pending = -1, NotListed = 0, Holds = 1 };
    ParallelWordSearch(const QString& folder, const QStringList& frmPaths, const QString& word);
    // Stops taking documents and waits for those being searched.
    ~ParallelWordSearch();
    ParallelWordSearch(const ParallelWordSearch&) = delete;
    ParallelWordSearch& operator=(const ParallelWordSearch&) = delete;

    void Start();
    int Count() const;
    // Pending, NotListed (missing, unreadable, or without the word) or Holds.
    signed char Result(int index) const;
    // True when every document has its result (or the search was stopped).
    bool Finished() const;
    void Stop();
    void Wait();

private:
    struct State;
    std::shared_ptr<State> state_;
};

// One word-search run through a document editor of its own, as the editor
// reads the documents (kept to check the search against, in tests and the benchmark).
class WordSearcher {
public:
    enum class Road {
        // The container's document is decrypted in memory and read straight
        // into the run's editor.
        InMemory,
        // The document goes through the temporary document on disk and the
        // editor opens that file (kept for comparison in the benchmark).
        TemporaryDocument,
    };
    explicit WordSearcher(platform::SuiteUtility& utility, Road road = Road::InMemory);
    ~WordSearcher();
    WordSearcher(const WordSearcher&) = delete;
    WordSearcher& operator=(const WordSearcher&) = delete;

    // Empties the run's editor, then looks for the word in the container
    // folder + frmPath + ".hex". False when the container is missing, cannot
    // be unpacked or read, or does not hold the word.
    bool ContainerHolds(const QString& folder, const QString& frmPath, const QString& word);
    platform::DocumentEditor& Editor() { return *editor_; }

private:
    platform::SuiteUtility& utility_;
    Road road_;
    std::unique_ptr<platform::DocumentEditor> editor_;
    QString password_;
};

}  // namespace circulars
