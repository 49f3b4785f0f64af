#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QToolBar;
class QToolButton;

namespace platform::richtext {
class RichTextBox;
}

namespace reminders {

// The reminder pad: a borderless floating window with the rich-text note of
// the current client for this program, a small editor, dragging, sizing,
// rolling up to its header and a place remembered per client.
class FrmYavPAD : public QWidget {
    Q_OBJECT
public:
    explicit FrmYavPAD(QWidget* owner = nullptr);
    ~FrmYavPAD() override;

    // Loads the current client's note, fills the font lists, places and shows the pad.
    void FormLoad();

    // The toolbar's command by button key ("Open", "Save", "Cut", ... "Bullets").
    void tbToolBar_ButtonClick(const QString& key);
    void Command1_Click();  // Export
    void ImgSystem_Click();
    void ImgClose_Click();
    void rtfText_SelChange();

    platform::richtext::RichTextBox* rtfText() const { return rtfText_; }
    QAction* ToolButton(const QString& key) const;
    QComboBox* cmbFontName() const { return cmbFontName_; }
    QComboBox* cmbFontSize() const { return cmbFontSize_; }
    // The picture key that a switch shows ("imgDown"/"imgUp", "imgCloseH"/"imgCloseB").
    QString SystemPicture() const { return systemPicture_; }
    QString ClosePicture() const { return closePicture_; }

    // The place in twips, as the stored place writes it.
    int LeftTwips() const;
    int TopTwips() const;
    int WidthTwips() const;
    int HeightTwips() const;
    void MoveTwips(int left, int top, int width, int height);
    QString PlaceText() const;

    static constexpr int kHeaderHeight = 285;
    static constexpr int kMinWidth = 6000;
    static constexpr int kMinHeight = 2000;
    static constexpr int kLoadMinHeight = 3000;
    static constexpr int kRolledDownHeight = 2000;
    // The welcome note shown on first use (RTF, code page 1252).
    static QByteArray WelcomeNote();
    // The file filter of the open and export dialogs, in the dialogs' own form.
    static QString FileFilter();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    void layoutControls();
    void showSystemPicture(const QString& key);
    void showClosePicture(const QString& key);
    void saveNote();
    void loadNote();
    void fillFontLists();
    void syncFontBoxes(bool selectEntries);
    void storePlace(const QString& place);
    QString storedPlace() const;
    void Form_Unload();

    QLabel* ImgHeader_ = nullptr;
    QLabel* Label1_ = nullptr;
    QLabel* ImgSystem_ = nullptr;
    QLabel* ImgClose_ = nullptr;
    QFrame* Picture1_ = nullptr;
    QToolBar* tbToolBar_ = nullptr;
    QFrame* CoolBar1_ = nullptr;
    QComboBox* cmbFontName_ = nullptr;
    QComboBox* cmbFontSize_ = nullptr;
    QToolButton* Command1_ = nullptr;
    platform::richtext::RichTextBox* rtfText_ = nullptr;
    QLabel* ImgRight_ = nullptr;
    QLabel* ImgBottom_ = nullptr;

    QString systemPicture_;
    QString closePicture_;
    int DragStartX = 0;
    int DragStartY = 0;
    bool pressedOnClose_ = false;
    bool pressedOnSystem_ = false;
    QSize laidOut_;
    struct Place {
        int left = 0, top = 0, width = 0, height = 0;
    } twPlace_;
    QRect pxPlace_;
    bool unloaded_ = false;
};

// Creates the pad over the main window and runs its FormLoad.
FrmYavPAD* OpenReminderPad();

}  // namespace reminders
