#pragma once
#include "controls/PropertyBag.h"

#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

namespace controls {

class cmd;
class b8SideTab;

// A host window places its instances of the system's own controls as it
// loads its stored layout: the instance is made, named, given back every
// stored property value through ReadProperties, and placed.

// A button's stored values: all 23 keys, as a new instance with this caption
// writes them; `host` changes the values the host window gave its instance.
PropertyBag StoredButton(QWidget* parent, const QString& caption, bool enabled = true,
                         const std::function<void(PropertyBag&)>& host = {});
cmd* PlaceButton(QWidget* parent, const QString& name, const PropertyBag& stored, const QRect& geometry);
cmd* PlaceButton(QWidget* parent, const QString& name, const QString& caption, const QRect& geometry,
                 bool enabled = true);
// The windows' button factory: a button named and captioned as its window
// lays it out, with the stored values of a new instance.
cmd* MakeButton(QWidget* parent, const char* name, const QString& caption, const QRect& geometry = QRect());

// A caption bar's stored values: its caption, the caption font (Tahoma 8.25
// bold, as every bar of the system has it) and its caption colour.
PropertyBag StoredSideTab(const QString& caption, uint32_t captionColor);
b8SideTab* PlaceSideTab(QWidget* parent, const QString& name, const PropertyBag& stored, const QRect& geometry);

// The values an instance was placed with (empty for one placed otherwise).
PropertyBag StoredValuesOf(const QWidget* control);

}  // namespace controls
