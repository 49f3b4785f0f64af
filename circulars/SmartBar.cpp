#include "circulars/SmartBar.h"

#include "platform/ui/Colors.h"

#include <QComboBox>
#include <QHBoxLayout>

namespace circulars {

BarTool::BarTool(SmartBar* bar, const QString& key, const QString& caption, int kind, int image, BarTool* parent)
    : bar_(bar), parent_(parent), key_(key), caption_(caption), kind_(kind), image_(image)
{
    if (kind == ddTTCombo) {
        combo_ = new QComboBox(bar);
        combo_->setObjectName(QStringLiteral("SmartComboTool") + key);
        bar->layout_->insertWidget(bar->layout_->count() - 1, combo_);
        // A choice of the user changes the value like a set from code.
        QObject::connect(combo_, &QComboBox::activated, bar, [this](int) {
            emit bar_->ToolPropertyChanged(this, QStringLiteral("Value"));
        });
    }
}

void BarTool::SetToolWidth(int twips)
{
    width_ = twips;
    if (!combo_) return;
    // At least the width asked for, and wide enough for its longest item.
    combo_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo_->setMinimumWidth(std::max(platform::TwipsToPixelsX(twips), 80));
}

QString BarTool::ToolValue() const { return combo_ ? combo_->currentText() : QString(); }

void BarTool::SetToolValue(const QString& value)
{
    if (!combo_) return;
    combo_->setCurrentIndex(combo_->findText(value));
    emit bar_->ToolPropertyChanged(this, QStringLiteral("Value"));
}

BarTool* BarTool::AddSubTool(int index, const QString& key, const QString& caption, int kind, int image)
{
    std::unique_ptr<BarTool> tool(new BarTool(bar_, key, caption, kind, image, this));
    BarTool* raw = tool.get();
    const int pos = index <= 0 || index > int(subTools_.size()) ? int(subTools_.size()) : index - 1;
    subTools_.insert(subTools_.begin() + pos, std::move(tool));
    if (combo_) {
        const int current = combo_->currentIndex();
        combo_->insertItem(pos, bar_->ImageAt(image), caption);
        if (current < 0) combo_->setCurrentIndex(-1);
    }
    return raw;
}

SmartBar::SmartBar(QWidget* parent) : QWidget(parent)
{
    layout_ = new QHBoxLayout(this);
    layout_->setContentsMargins(2, 1, 2, 1);
    layout_->addStretch(1);
}

SmartBar::~SmartBar() = default;

void SmartBar::ClearImages(int) { images_.clear(); }

void SmartBar::AddImage(int index, const QList<QIcon>& strip)
{
    if (index <= 0 || index >= images_.size()) images_ = strip + images_;
    else images_ = images_.mid(0, index) + strip + images_.mid(index);
}

QIcon SmartBar::ImageAt(int image) const { return image >= 0 && image < images_.size() ? images_[image] : QIcon(); }

void SmartBar::SetBackStyle(int style)
{
    backStyle_ = style;
    setAutoFillBackground(style != 0);
}

BarTool* SmartBar::AddTool(int index, const QString& key, const QString& caption, int kind)
{
    std::unique_ptr<BarTool> tool(new BarTool(this, key, caption, kind, -1, nullptr));
    BarTool* raw = tool.get();
    const int pos = index <= 0 || index > int(tools_.size()) ? int(tools_.size()) : index - 1;
    tools_.insert(tools_.begin() + pos, std::move(tool));
    return raw;
}

BarTool* SmartBar::ToolAt(const QString& key)
{
    for (auto& t : tools_)
        if (t->ToolKey() == key) return t.get();
    return nullptr;
}

}  // namespace circulars
