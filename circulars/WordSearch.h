#pragma once
#include <QChar>
#include <QString>
#include <memory>

namespace platform {
class DocumentEditor;
class SuiteUtility;
}

namespace circulars {

// The data root of the documents: DataPath, one level deeper in suite mode.
QString CircularsDataRoot();
// The folder of a kind's documents, ending in "\": "C" circulars, "N"
// notifications; empty for any other kind.
QString CircularsDocumentFolder(const QString& kind);
// The Windows temporary folder into which containers are unpacked.
QString CircularsTempFolder();

// One word-search run: a document editor of its own, the shared suite utility.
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
