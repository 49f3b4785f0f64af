#include "platform/ui/NativeBackground.h"

#include <QGuiApplication>
#include <QWidget>

#include <X11/Xlib.h>

namespace platform {

void SetNativeBackground(QWidget* window, const QColor& colour)
{
    if (!window || QGuiApplication::platformName() != u"xcb") return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) return;
    const QColor c = colour.toRgb();
    const unsigned long pixel = (unsigned long)(c.red() << 16 | c.green() << 8 | c.blue());
    // winId() makes the native window now; it is mapped later by show().
    XSetWindowBackground(display, static_cast<::Window>(window->winId()), pixel);
    XFlush(display);
}

}  // namespace platform
