#include "circulars/WordSearch.h"

#include "platform/editor/DocumentEditor.h"
#include "platform/editor/DocumentFiles.h"
#include "platform/os/Locations.h"
#include "platform/os/Paths.h"
#include "platform/richtext/Rtf.h"
#include "platform/SkipFailure.h"
#include "platform/text/Ansi.h"
#include "platform/utility/Container.h"
#include "platform/utility/ContainerPassword.h"
#include "platform/utility/SuiteUtility.h"
#include "shell/Globals.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTextDocument>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace circulars {

QString CircularsDocumentFolder(const QString& kind)
{
    if (kind == u"C") return shell::TemplateRoot() + QStringLiteral("\\Reports\\Circular\\");
    if (kind == u"N") return shell::TemplateRoot() + QStringLiteral("\\Reports\\Notification\\");
    return QString();
}

QString CircularsTempFolder() { return platform::Locations::WindowsFolder() + QStringLiteral("\\TEMP\\"); }

namespace {

// The document as the editor reads a file of these bytes: RTF by its content,
// else text (UTF-16 by its byte-order mark, UTF-8 when valid, else the ANSI code page). False when the bytes
// are neither, as the editor refuses such a file.
bool ReadDocumentBytes(const QByteArray& bytes, QTextDocument& doc)
{
    if (platform::richtext::IsRtf(bytes)) {
        platform::richtext::ReadRtf(bytes, doc);
        return true;
    }
    QString text;
    if (!platform::DocumentFileText(bytes, text)) return false;
    doc.setPlainText(text);
    return true;
}

// Characters that end a paragraph when text goes into the editor.
bool EndsParagraph(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c.unicode() == 0xFDD0 ||
           c.unicode() == 0xFDD1;
}

}  // namespace

bool DocumentHoldsWord(const QByteArray& document, const QString& word)
{
    if (word.isEmpty()) return false;
    // Paragraph text never holds a paragraph end or (for the match) a no-break space.
    for (QChar c : word)
        if (EndsParagraph(c) || c == QChar::Nbsp) return false;
    QString text;
    if (!platform::DocumentFileText(document, text)) return false;
    text.replace(QChar::Nbsp, u' ');
    return text.contains(word, Qt::CaseInsensitive);
}

DocumentFolder::DocumentFolder(const QString& folder) : native_(platform::NativePath(folder))
{
    if (native_.isEmpty()) return;
    const QStringList names = QDir(native_).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& n : names) {
        exact_.insert(n);
        // The first in name order wins, as for the path helper.
        const QString key = n.toCaseFolded();
        if (!folded_.contains(key)) folded_.insert(key, n);
    }
}

QString DocumentFolder::FilePath(const QString& name) const
{
    // An index row names a document of the folder itself, never a path out of it.
    if (native_.isEmpty() || !platform::IsSafeName(name)) return QString();
    const QString dir = native_.endsWith(u'/') ? native_ : native_ + u'/';
    if (exact_.contains(name)) return dir + name;
    const auto it = folded_.constFind(name.toCaseFolded());
    return it == folded_.constEnd() ? QString() : dir + it.value();
}

struct ParallelWordSearch::State {
    QString word;
    QString password;
    std::vector<QString> paths;  // native container paths, empty when missing
    std::unique_ptr<std::atomic<signed char>[]> results;
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable idle;
    int running = 0;
    bool started = false;
};

ParallelWordSearch::ParallelWordSearch(const QString& folder, const QStringList& frmPaths, const QString& word)
    : state_(std::make_shared<State>())
{
    State& st = *state_;
    st.word = word;
    st.password = platform::ContainerPassword();
    st.paths.reserve(static_cast<size_t>(frmPaths.size()));
    if (!folder.isEmpty()) {
        const DocumentFolder dir(folder);
        for (const QString& p : frmPaths)
            st.paths.push_back(platform::IsSafeName(p) ? dir.FilePath(p + QStringLiteral(".hex")) : QString());
    } else {
        st.paths.resize(static_cast<size_t>(frmPaths.size()));
    }
    st.results = std::make_unique<std::atomic<signed char>[]>(st.paths.size());
    for (size_t i = 0; i < st.paths.size(); ++i) st.results[i].store(Pending, std::memory_order_relaxed);
}

ParallelWordSearch::~ParallelWordSearch()
{
    Stop();
    Wait();
}

void ParallelWordSearch::Start()
{
    State& st = *state_;
    if (st.started) return;
    st.started = true;
    const int n = static_cast<int>(st.paths.size());
    const int workers = std::clamp(QThread::idealThreadCount(), 1, std::max(1, n));
    {
        std::lock_guard lock(st.mutex);
        st.running = workers;
    }
    for (int w = 0; w < workers; ++w) {
        // Each task holds the state: it may outlive the window that started it.
        QThreadPool::globalInstance()->start([state = state_, n] {
            State& s = *state;
            for (;;) {
                if (s.stop.load(std::memory_order_relaxed)) break;
                const int i = s.next.fetch_add(1);
                if (i >= n) break;
                signed char r = NotListed;
                const QString& path = s.paths[static_cast<size_t>(i)];
                if (!path.isEmpty()) {
                    try {
                        if (DocumentHoldsWord(platform::container::UnpackFile(path, s.password), s.word)) r = Holds;
                    } catch (...) {
                        // A container that cannot be unpacked or read is not listed.
                    }
                }
                s.results[static_cast<size_t>(i)].store(r, std::memory_order_release);
                s.done.fetch_add(1, std::memory_order_release);
            }
            std::lock_guard lock(s.mutex);
            if (--s.running == 0) s.idle.notify_all();
        });
    }
}

int ParallelWordSearch::Count() const { return static_cast<int>(state_->paths.size()); }

signed char ParallelWordSearch::Result(int index) const
{
    return state_->results[static_cast<size_t>(index)].load(std::memory_order_acquire);
}

bool ParallelWordSearch::Finished() const
{
    const State& st = *state_;
    if (st.done.load(std::memory_order_acquire) >= Count()) return true;
    std::lock_guard lock(state_->mutex);
    return st.started && st.running == 0;
}

void ParallelWordSearch::Stop() { state_->stop.store(true); }

void ParallelWordSearch::Wait()
{
    std::unique_lock lock(state_->mutex);
    state_->idle.wait(lock, [this] { return state_->running == 0; });
}

WordSearcher::WordSearcher(platform::SuiteUtility& utility, Road road)
    : utility_(utility), road_(road), editor_(std::make_unique<platform::DocumentEditor>()),
      password_(platform::ContainerPassword())
{
}

WordSearcher::~WordSearcher() = default;

bool WordSearcher::ContainerHolds(const QString& folder, const QString& frmPath, const QString& word)
{
    platform::EditorTextObject& text = editor_->EditorText();
    platform::SkipFailure([&] { text.SetText(QString()); });
    const QString container = folder + frmPath + QStringLiteral(".hex");
    // an index row names a document of the kind's folder only
    if (folder.isEmpty() || !platform::IsSafeName(frmPath) || !platform::FileExists(container)) return false;
    try {
        if (road_ == Road::InMemory) {
            const QByteArray document = utility_.UnpackDocument(platform::NativePath(container), password_);
            if (!ReadDocumentBytes(document, editor_->Document())) return false;
        } else {
            const QString temp = CircularsTempFolder();
            utility_.UnpackContainer(platform::NativePath(container), QStringLiteral("tmp.qor"), temp, password_);
            // the search's own editor is never shown, so nothing of the user's is on it
            if (!editor_->OpenDocument(temp + QStringLiteral("tmp.qor"))) return false;
        }
        return text.Find(word, 1, 0) > 0;
    } catch (...) {
        // A container that cannot be unpacked or read is not listed.
        return false;
    }
}

}  // namespace circulars
