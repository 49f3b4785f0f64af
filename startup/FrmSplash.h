#pragma once
#include <QWidget>

class QLabel;
class QListWidget;

namespace startup {

// The splash window of the standalone start-up: its load runs the long
// start-up, one step after another, each announced by a progress text.
class Frm_Splash : public QWidget {
    Q_OBJECT
public:
    Frm_Splash();
    ~Frm_Splash() override;

    void Form_Load();
    void Form_KeyDown(int keyCode, Qt::KeyboardModifiers shift);
    void Form_Deactivate();
    void Form_Unload();

    bool LoadingDone = false;
    QLabel* Picture1() const { return Picture1_; }
    QLabel* Image1() const { return Image1_; }
    QLabel* lblpName() const { return lblpName_; }
    QLabel* lblName1() const { return lblName1_; }
    QLabel* Lblprogress() const { return Lblprogress_; }
    QListWidget* Dir1() const { return Dir1_; }

    // Sets a label's caption; "&" marks an access key, "&&" shows as one "&".
    static void SetCaption(QLabel* label, const QString& caption);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void progress(const QString& caption);
    bool unloaded_ = false;

    QLabel* Picture1_ = nullptr;
    QLabel* Image1_ = nullptr;
    QLabel* lblpName_ = nullptr;
    QLabel* lblName1_ = nullptr;
    QLabel* Lblprogress_ = nullptr;
    QListWidget* Dir1_ = nullptr;
};

}  // namespace startup
