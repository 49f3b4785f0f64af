#include "platform/menu/SmartMenu.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <functional>

namespace platform::menu {

// ---------------------------------------------------------------- images

MenuImage& MenuImages::AddImage(int index, const QIcon& picture)
{
    auto image = std::make_unique<MenuImage>(picture);
    MenuImage& ref = *image;
    if (index >= 1 && index <= int(images_.size()))
        images_.insert(images_.begin() + (index - 1), std::move(image));
    else
        images_.push_back(std::move(image));
    return ref;
}

MenuImage* MenuImages::ImageAt(int index)
{
    if (index < 1 || index > int(images_.size())) return nullptr;
    return images_[index - 1].get();
}

MenuImage* MenuImages::Find(const QString& key)
{
    if (key.isEmpty()) return nullptr;
    for (auto& i : images_)
        if (i->ImageKey() == key) return i.get();
    return nullptr;
}

// ---------------------------------------------------------------- tools

MenuTool::MenuTool(SmartMenu* bar, QWidget* host, const QString& key, const QString& caption, int kind,
                   const QString& imageKey, bool topLevel)
    : bar_(bar), key_(key), caption_(caption), imageKey_(imageKey), kind_(kind)
{
    if (topLevel) {
        // Every top tool is a popup menu; its items come through SubTools.
        popup_ = new QMenu(caption, host);
        popup_->setObjectName(key);
        action_ = popup_->menuAction();
        action_->setObjectName(key);
        subTools_ = std::make_unique<MenuTools>(bar, popup_, false);
    } else {
        action_ = new QAction(host);
        if (kind == ddTTSeparator) {
            action_->setSeparator(true);
        } else {
            action_->setText(caption);
            action_->setObjectName(key);
            // An image key that names no picture leaves the item without one.
            if (MenuImage* image = bar->Images().Find(imageKey)) action_->setIcon(image->Picture());
            QObject::connect(action_, &QAction::triggered, bar, [this] { emit bar_->ItemClick(this); });
        }
        subTools_ = std::make_unique<MenuTools>(bar, host, false);
    }
}

MenuTool::~MenuTool() = default;

MenuTools& MenuTool::SubTools() { return *subTools_; }

void MenuTool::SetShortcutText(const QString& text)
{
    shortcut_ = text;
    if (popup_ || !action_ || action_->isSeparator()) return;
    action_->setShortcut(QKeySequence::fromString(text, QKeySequence::PortableText));
    // The main window's shortcut: it works while any child window has the focus.
    action_->setShortcutContext(Qt::WindowShortcut);
}

void MenuTool::SetToolVisible(bool visible)
{
    visible_ = visible;
    if (action_) action_->setVisible(visible);
    // Items of a hidden menu cannot be reached, their shortcuts included.
    if (popup_)
        for (QAction* a : popup_->actions()) a->setEnabled(visible);
}

bool MenuTool::ToolEnabled() const { return action_ && action_->isEnabled(); }
void MenuTool::SetToolEnabled(bool enabled)
{
    if (action_) action_->setEnabled(enabled);
}

MenuTool* MenuTools::AddTool(int index, const QString& key, const QString& caption, int kind, const QString& imageKey)
{
    std::unique_ptr<MenuTool> tool(new MenuTool(bar_, host_, key, caption, kind, imageKey, topLevel_));
    MenuTool* raw = tool.get();
    const bool insert = index >= 1 && index <= int(tools_.size());
    QAction* before = insert ? tools_[index - 1]->Action() : nullptr;
    if (topLevel_) {
        auto* barWidget = static_cast<QMenuBar*>(host_);
        barWidget->insertAction(before, raw->Action());
    } else {
        host_->insertAction(before, raw->Action());
    }
    if (insert)
        tools_.insert(tools_.begin() + (index - 1), std::move(tool));
    else
        tools_.push_back(std::move(tool));
    return raw;
}

MenuTool* MenuTools::ToolAt(int position)
{
    if (position < 1 || position > int(tools_.size())) return nullptr;
    return tools_[position - 1].get();
}

MenuTool* MenuTools::ToolAt(const QString& key)
{
    for (auto& t : tools_)
        if (!t->ToolKey().isEmpty() && t->ToolKey() == key) return t.get();
    return nullptr;
}

// ---------------------------------------------------------------- bar

SmartMenu::SmartMenu(QWidget* parent) : QMenuBar(parent), tools_(std::make_unique<MenuTools>(this, this, true))
{
    setObjectName(QStringLiteral("SmartMenu"));
    // Stay inside the window on every desktop, so the window owns the shortcuts.
    setNativeMenuBar(false);
    qApp->installEventFilter(this);
}

bool SmartMenu::eventFilter(QObject* watched, QEvent* event)
{
    // A text box here binds some of the menu's keys for itself (Ctrl+U clears
    // the line, Ctrl+E goes to its end): in the menu's window the menu's own
    // shortcut goes first, as the menu's keys work wherever the focus is.
    if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == window()) {
        const QKeySequence typed(static_cast<QKeyEvent*>(event)->keyCombination());
        for (QAction* a : findChildren<QAction*>())
            if (a->isEnabled() && !a->shortcut().isEmpty() && a->shortcut().matches(typed) == QKeySequence::ExactMatch)
                return true;  // not taken by the box: the shortcut runs
    }
    return QMenuBar::eventFilter(watched, event);
}

SmartMenu::~SmartMenu()
{
    // The popups are children of the bar; drop the tools before Qt deletes them.
    tools_.reset();
}

MenuTool* SmartMenu::FindTool(const QString& key)
{
    std::function<MenuTool*(MenuTools&)> search = [&](MenuTools& tools) -> MenuTool* {
        for (int i = 1; i <= tools.Count(); ++i) {
            MenuTool* t = tools.ToolAt(i);
            if (t->ToolKey() == key && !key.isEmpty()) return t;
            if (MenuTool* found = search(t->SubTools())) return found;
        }
        return nullptr;
    };
    return search(*tools_);
}

}  // namespace platform::menu
