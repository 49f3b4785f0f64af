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
    QLabel* Picture1;
    QLabel* Image1;
    QLabel* lblpName;
    QLabel* lblName1;
    QLabel* Lblprogress;
    QListWidget* Dir1;

    // Sets a label's caption; "&" marks an access key, "&&" shows as one "&".
    static void SetCaption(QLabel* label, const QString& caption);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void progress(const QString& caption);
    bool unloaded_ = false;
};

}  // namespace startup
