#pragma once
#include <QByteArray>
#include <QString>
#include <QTextEdit>
#include <QVariant>

namespace platform::richtext {

// The rich-text box: a QTextEdit that reads and writes RTF through our reader
// and writer and answers for the selection the way the system asks. The Sel*
// readers give a null QVariant when the selection holds several values.
class RichTextBox : public QTextEdit {
    Q_OBJECT
public:
    // Alignment codes of the selection's paragraphs.
    enum Alignment : int { rtfLeft = 0, rtfRight = 1, rtfCenter = 2 };

    explicit RichTextBox(QWidget* parent = nullptr);

    // Loads a file as rich text (a file that is not RTF comes in as plain
    // text in the ANSI code page); false when it cannot be read.
    bool LoadFile(const QString& path);
    // Saves the content as RTF through a temporary file and a rename; throws
    // platform::Error naming the file and the reason (the earlier file stays).
    void SaveFile(const QString& path) const;

    QByteArray TextRTF() const;
    void SetTextRTF(const QByteArray& rtf);
    // The plain text of the whole note, paragraphs separated by "\n".
    QString Text() const;

    QString SelText() const;
    void SetSelText(const QString& text);

    QVariant SelFontName() const;
    void SetSelFontName(const QString& name);
    QVariant SelFontSize() const;  // points, as a double
    void SetSelFontSize(double points);
    QVariant SelBold() const;
    void SetSelBold(bool on);
    QVariant SelItalic() const;
    void SetSelItalic(bool on);
    QVariant SelUnderline() const;
    void SetSelUnderline(bool on);
    QVariant SelAlignment() const;
    void SetSelAlignment(int alignment);
    QVariant SelBullet() const;
    // Off also takes the paragraphs' indent back to zero.
    void SetSelBullet(bool on);

signals:
    // The caret or the selection moved.
    void SelChange();
};

}  // namespace platform::richtext
