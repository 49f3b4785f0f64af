#pragma once
#include <QIcon>
#include <QMenuBar>
#include <QString>
#include <memory>
#include <vector>

class QAction;
class QMenu;

namespace platform::menu {

// Tool kinds of the menu bar.
enum ToolKind : int { ddTTButton = 0, ddTTPopupMenu = 107, ddTTMenuItem = 200, ddTTSeparator = 204 };

class SmartMenu;
class MenuTools;

// One picture of the menu bar's image collection, found by its key.
class MenuImage {
public:
    explicit MenuImage(QIcon icon) : icon_(std::move(icon)) {}
    const QIcon& Picture() const { return icon_; }
    QString ImageKey() const { return key_; }
    void SetImageKey(const QString& key) { key_ = key; }

private:
    QIcon icon_;
    QString key_;
};

class MenuImages {
public:
    // Inserts a picture at a 1-based position; a position beyond the end appends.
    MenuImage& AddImage(int index, const QIcon& picture);
    // The picture at a 1-based position; nullptr when there is none.
    MenuImage* ImageAt(int index);
    // The picture with this key; nullptr when no picture carries it.
    MenuImage* Find(const QString& key);
    int Count() const { return int(images_.size()); }

private:
    std::vector<std::unique_ptr<MenuImage>> images_;
};

// A top menu, an item or a separator. A top menu owns a popup and its tools;
// an item is an action that raises the menu bar's item-click event.
class MenuTool {
public:
    ~MenuTool();
    QString ToolKey() const { return key_; }
    QString ToolCaption() const { return caption_; }
    int Kind() const { return kind_; }
    QString ImageKey() const { return imageKey_; }
    // The items of a top menu (empty for an item).
    MenuTools& SubTools();
    QString ShortcutText() const { return shortcut_; }
    // Shown beside the item, and a real shortcut of the window.
    void SetShortcutText(const QString& text);
    bool ToolVisible() const { return visible_; }
    void SetToolVisible(bool visible);
    bool ToolEnabled() const;
    void SetToolEnabled(bool enabled);
    // The Qt action behind the tool (the popup's menu action for a top menu).
    QAction* Action() const { return action_; }
    QMenu* Popup() const { return popup_; }

private:
    friend class MenuTools;
    MenuTool(SmartMenu* bar, QWidget* host, const QString& key, const QString& caption, int kind,
             const QString& imageKey, bool topLevel);
    SmartMenu* bar_;
    QString key_, caption_, imageKey_, shortcut_;
    int kind_;
    bool visible_ = true;
    QAction* action_ = nullptr;
    QMenu* popup_ = nullptr;
    std::unique_ptr<MenuTools> subTools_;
};

class MenuTools {
public:
    MenuTools(SmartMenu* bar, QWidget* host, bool topLevel) : bar_(bar), host_(host), topLevel_(topLevel) {}
    // Adds a tool; index 0 (or a position beyond the end) appends, a 1-based
    // position inserts before the tool there. The kind decides its form.
    MenuTool* AddTool(int index, const QString& key, const QString& caption, int kind,
                      const QString& imageKey = QString());
    // By 1-based position, or by key (case-sensitive); nullptr when absent.
    MenuTool* ToolAt(int position);
    MenuTool* ToolAt(const QString& key);
    int Count() const { return int(tools_.size()); }

private:
    SmartMenu* bar_;
    QWidget* host_;  // the menu bar for top menus, the popup for items
    bool topLevel_;
    std::vector<std::unique_ptr<MenuTool>> tools_;
};

// The menu bar: an image collection and a tool collection of top menus. A
// click on an item, or its shortcut, raises ItemClick with that item.
class SmartMenu : public QMenuBar {
    Q_OBJECT
public:
    explicit SmartMenu(QWidget* parent = nullptr);
    ~SmartMenu() override;

    MenuImages& Images() { return images_; }
    MenuTools& Tools() { return *tools_; }
    // Any tool of the bar, at any depth, by key; nullptr when absent.
    MenuTool* FindTool(const QString& key);

    static QString TypeName() { return QStringLiteral("SmartUI"); }

signals:
    void ItemClick(platform::menu::MenuTool* tool);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class MenuTool;
    MenuImages images_;
    std::unique_ptr<MenuTools> tools_;
};

}  // namespace platform::menu
