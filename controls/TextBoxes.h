#pragma once
#include "controls/PropertyBag.h"

#include <QFont>
#include <QWidget>

class QLineEdit;

namespace controls {

// What the three input boxes share: one text box Text1 filling the control,
// the focus look, and the moves of Enter (next field) and Backspace at the
// start of the text (previous field, caret at the end of its text).
class TextBoxControl : public QWidget {
    Q_OBJECT

public:
    QLineEdit* Text1() const { return box_; }
    QString BoxText() const;
    bool Enabled() const;
    QFont Font() const;
    void setFont(const QFont& value);
    float FontSize() const;
    void SetFontSize(float value);

public slots:
    void setEnabled(bool value);

signals:
    void Change();
    void PropertyChanged(const QString& key);

protected:
    TextBoxControl(QWidget* parent, Qt::Alignment alignment, int maxLength, const QString& fontName);
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changed(const char* key) { emit PropertyChanged(QString::fromLatin1(key)); }
    // The key as the host leaves it (0 cancels it and every move).
    virtual int hostKey(int keyAscii) { return keyAscii; }
    // Keys the box does not take.
    virtual bool refuses(int keyAscii) const { return false; }
    virtual void gotFocus() {}
    virtual void lostFocus() {}
    void SetBoxText(const QString& text);
    void readCommon(const PropertyBag& bag, bool maxLength);

    QLineEdit* box_ = nullptr;
};

// Digits only; an empty or zero value shows as an empty box while editing.
class NumInt : public TextBoxControl {
    Q_OBJECT

public:
    explicit NumInt(QWidget* parent = nullptr);
    // The box's text read as a number (its longest numeric prefix), as the
    // shortest decimal text: an empty box reads 0, 007 reads 7.
    QString Text() const;
    void SetText(const QString& value);
    QString ToolTipText() const;
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;
    // The numeric value of a text as the box reads it.
    static double Val(const QString& text);

protected:
    bool refuses(int keyAscii) const override;
    void gotFocus() override;
};

// Refuses the apostrophe; capitalises every word when the box is left.
class StringCtl : public TextBoxControl {
    Q_OBJECT

public:
    explicit StringCtl(QWidget* parent = nullptr);
    QString Text() const { return BoxText(); }
    void SetText(const QString& value);
    int MaxLength() const;
    void SetMaxLength(int value);
    bool MultiLine() const { return false; }
    QLineEdit* hwnd() const { return box_; }
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;
    void ProperCaseText();
    // The first letter of the text and every letter after a blank, ".", "(",
    // "[" or a line break upper-cased; nothing lower-cased.
    static QString ProperCase(const QString& text);

signals:
    void KeyPress(short& KeyAscii);

protected:
    int hostKey(int keyAscii) override;
    bool refuses(int keyAscii) const override { return keyAscii == 39; }
    void lostFocus() override;
};

// Turns whatever date was typed into DD/MM/YYYY (or empty) when left.
class DateCtl : public TextBoxControl {
    Q_OBJECT

public:
    explicit DateCtl(QWidget* parent = nullptr);
    QString Text() const { return BoxText(); }
    void SetText(const QString& value);
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

protected:
    void lostFocus() override;
};

}  // namespace controls
