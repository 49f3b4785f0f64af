#pragma once
#include <QWidget>

namespace shell {

// An MDI child window: its unload runs once, on the first close, and every
// resize lays its controls out again.
class ChildWindow : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual void Form_Resize() = 0;
    virtual void Form_Unload() = 0;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool unloaded_ = false;
};

}  // namespace shell
