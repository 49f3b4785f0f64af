#include "controls/Placement.h"

#include "controls/b8SideTab.h"
#include "controls/cmd.h"

#include <QFont>
#include <QVariant>

namespace controls {

namespace {
constexpr const char* kStored = "storedProperties";
}

PropertyBag StoredButton(QWidget* parent, const QString& caption, bool enabled,
                         const std::function<void(PropertyBag&)>& host)
{
    // A new instance in the same container gives the values a designer stores.
    cmd fresh(parent);
    fresh.hide();
    fresh.InitProperties();
    fresh.SetCaption(caption);
    PropertyBag bag;
    fresh.WriteProperties(bag);
    bag.Write("ENAB", enabled);
    if (host) host(bag);
    return bag;
}

cmd* PlaceButton(QWidget* parent, const QString& name, const PropertyBag& stored, const QRect& geometry)
{
    auto* b = new cmd(parent);
    b->setObjectName(name);
    b->ReadProperties(stored);
    if (geometry.isValid()) b->setGeometry(geometry);
    b->setProperty(kStored, stored.Save());
    return b;
}

cmd* PlaceButton(QWidget* parent, const QString& name, const QString& caption, const QRect& geometry, bool enabled)
{
    return PlaceButton(parent, name, StoredButton(parent, caption, enabled), geometry);
}

cmd* MakeButton(QWidget* parent, const char* name, const QString& caption, const QRect& geometry)
{
    return PlaceButton(parent, QString::fromLatin1(name), caption, geometry);
}

PropertyBag StoredSideTab(const QString& caption, uint32_t captionColor)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    PropertyBag bag;
    bag.Write("Caption", caption);
    bag.Write("Font", font);
    bag.Write("FontBold", true);
    bag.Write("FontName", QStringLiteral("Tahoma"));
    bag.Write("FontSize", 8.25f);
    bag.WriteColor("ForeColor", captionColor);
    return bag;
}

b8SideTab* PlaceSideTab(QWidget* parent, const QString& name, const PropertyBag& stored, const QRect& geometry)
{
    auto* t = new b8SideTab(parent);
    t->setObjectName(name);
    t->ReadProperties(stored);
    if (geometry.isValid()) t->setGeometry(geometry);
    t->setProperty(kStored, stored.Save());
    return t;
}

PropertyBag StoredValuesOf(const QWidget* control)
{
    return PropertyBag::Load(control->property(kStored).toByteArray());
}

}  // namespace controls
