#pragma once
#include <QIcon>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

class QComboBox;
class QHBoxLayout;

namespace circulars {

class SmartBar;

// Tool kinds of the bar.
enum BarToolKind : int { ddTTComboItem = 901, ddTTCombo = 1500 };

// A tool of the bar: a combo (with its items as SubTools) or a combo item.
class BarTool {
public:
    QString ToolKey() const { return key_; }
    QString ToolCaption() const { return caption_; }
    int Kind() const { return kind_; }
    int Image() const { return image_; }
    int ToolOption() const { return option_; }
    void SetToolOption(int option) { option_ = option; }
    int ToolWidth() const { return width_; }
    // Twips.
    void SetToolWidth(int twips);
    QString ToolValue() const;
    // Selects the item with this caption; raises ToolPropertyChanged "Value".
    void SetToolValue(const QString& value);
    // Items of a combo.
    std::vector<std::unique_ptr<BarTool>>& SubTools() { return subTools_; }
    BarTool* AddSubTool(int index, const QString& key, const QString& caption, int kind, int image = -1);
    QComboBox* Combo() const { return combo_; }

private:
    friend class SmartBar;
    BarTool(SmartBar* bar, const QString& key, const QString& caption, int kind, int image, BarTool* parent);
    SmartBar* bar_;
    BarTool* parent_;
    QString key_, caption_;
    int kind_, image_, option_ = 0, width_ = 0;
    QComboBox* combo_ = nullptr;
    std::vector<std::unique_ptr<BarTool>> subTools_;
};

// The tool bar that hosts the circulars window's view combo.
class SmartBar : public QWidget {
    Q_OBJECT
public:
    explicit SmartBar(QWidget* parent = nullptr);
    ~SmartBar() override;

    void ClearImages(int index);
    void AddImage(int index, const QList<QIcon>& strip);
    int ImageWidth() const { return imageWidth_; }
    void SetImageWidth(int px) { imageWidth_ = px; }
    int ImageHeight() const { return imageHeight_; }
    void SetImageHeight(int px) { imageHeight_ = px; }
    // 0 transparent, 1 opaque.
    void SetBackStyle(int style);
    int BackStyle() const { return backStyle_; }
    BarTool* AddTool(int index, const QString& key, const QString& caption, int kind);
    BarTool* ToolAt(const QString& key);
    std::vector<std::unique_ptr<BarTool>>& Tools() { return tools_; }
    QIcon ImageAt(int image) const;

signals:
    void ToolPropertyChanged(circulars::BarTool* tool, const QString& property);

private:
    friend class BarTool;
    QHBoxLayout* layout_ = nullptr;
    QList<QIcon> images_;
    int imageWidth_ = 16, imageHeight_ = 16, backStyle_ = 1;
    std::vector<std::unique_ptr<BarTool>> tools_;
};

}  // namespace circulars
