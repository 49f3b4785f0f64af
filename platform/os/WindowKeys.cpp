#include "platform/os/WindowKeys.h"

#include <QElapsedTimer>
#include <QHash>
#include <QThread>
#include <memory>

extern "C" {
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <xdo.h>
}

namespace platform {
namespace {

// Keystrokes go out with the pause that a typing user leaves.
constexpr useconds_t kKeyDelayMicroseconds = 12000;
// How long an activated window may take to receive the focus.
constexpr int kFocusWaitMilliseconds = 1500;
// A window that has just come up or taken the focus drops the first keys
// while it settles; it has to keep the focus this long first.
constexpr int kSettleMilliseconds = 300;
// Windows are looked for this deep below the root (frames of a window manager
// put the program's own window two or three levels down).
constexpr int kSearchDepth = 4;

const QHash<QString, QString>& namedKeys()
{
    static const QHash<QString, QString> keys = [] {
        QHash<QString, QString> k{
            {"DOWN", "Down"},         {"UP", "Up"},           {"LEFT", "Left"},          {"RIGHT", "Right"},
            {"ENTER", "Return"},      {"TAB", "Tab"},         {"ESC", "Escape"},         {"ESCAPE", "Escape"},
            {"BS", "BackSpace"},      {"BKSP", "BackSpace"},  {"BACKSPACE", "BackSpace"}, {"DEL", "Delete"},
            {"DELETE", "Delete"},     {"INS", "Insert"},      {"INSERT", "Insert"},      {"HOME", "Home"},
            {"END", "End"},           {"PGUP", "Prior"},      {"PGDN", "Next"},          {"HELP", "Help"},
            {"BREAK", "Break"},       {"CAPSLOCK", "Caps_Lock"}, {"NUMLOCK", "Num_Lock"}, {"SCROLLLOCK", "Scroll_Lock"},
            {"PRTSC", "Print"},
        };
        for (int i = 1; i <= 16; ++i) k.insert(QStringLiteral("F%1").arg(i), QStringLiteral("F%1").arg(i));
        return k;
    }();
    return keys;
}

// The keysym name of a character pressed together with modifiers.
QString keysymOf(QChar c)
{
    if (c.isLetterOrNumber() && c.unicode() < 128) return QString(c.toLower());
    static const QHash<QChar, QString> names{
        {u' ', "space"},     {u'-', "minus"},       {u'.', "period"},     {u',', "comma"},   {u'/', "slash"},
        {u'\\', "backslash"}, {u';', "semicolon"},  {u'\'', "apostrophe"}, {u'=', "equal"},  {u'`', "grave"},
        {u'[', "bracketleft"}, {u']', "bracketright"}, {u'+', "plus"},    {u'^', "asciicircum"}, {u'%', "percent"},
        {u'~', "asciitilde"}, {u'(', "parenleft"},  {u')', "parenright"}, {u'{', "braceleft"}, {u'}', "braceright"},
    };
    auto it = names.find(c);
    if (it != names.end()) return *it;
    return QStringLiteral("U%1").arg(c.unicode(), 4, 16, QChar(u'0')).toUpper();
}

QString comboOf(unsigned mods, const QString& keysym)
{
    QString s;
    if (mods & 2) s += QStringLiteral("ctrl+");
    if (mods & 4) s += QStringLiteral("alt+");
    if (mods & 1) s += QStringLiteral("shift+");
    return s + keysym;
}

int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

struct XdoDeleter {
    void operator()(xdo_t* x) const { xdo_free(x); }
};
using Xdo = std::unique_ptr<xdo_t, XdoDeleter>;

Xdo openXdo()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return {};
    // A window that goes away while it is looked at must not end the program.
    static const bool handlerSet = (XSetErrorHandler(ignoreXErrors), true);
    (void)handlerSet;
    Xdo x(xdo_new(nullptr));
    if (x) x->quiet = 1;
    return x;
}

QString windowTitle(Display* d, Window w)
{
    static Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    static Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    QString title;
    if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) == Success &&
        data && type == utf8 && format == 8)
        title = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(count));
    if (data) XFree(data);
    if (!title.isNull()) return title;
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) {
        title = QString::fromLocal8Bit(name);
        XFree(name);
    }
    return title;
}

Window findWindow(Display* d, Window w, const QString& title, int depth)
{
    XWindowAttributes a;
    if (depth > 0 && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable &&
        windowTitle(d, w).compare(title, Qt::CaseInsensitive) == 0)
        return w;
    if (depth >= kSearchDepth) return 0;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &n)) return 0;
    Window found = 0;
    for (unsigned int i = n; i-- > 0 && !found;)  // topmost first
        found = findWindow(d, children[i], title, depth + 1);
    if (children) XFree(children);
    return found;
}

bool windowManagerActivates(Display* d)
{
    Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool present = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format,
                                            &count, &after, &data) == Success &&
                         count == 1;
    if (data) XFree(data);
    return present;
}

// A window manager marks the windows it has taken over with WM_STATE; until
// then it may still unmap and reparent the window, and keys would go astray.
bool isManaged(Display* d, Window w)
{
    static Atom wmState = XInternAtom(d, "WM_STATE", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool managed = XGetWindowProperty(d, w, wmState, 0, 2, False, wmState, &type, &format, &count, &after,
                                            &data) == Success &&
                         type == wmState && count >= 1 && data && reinterpret_cast<long*>(data)[0] == NormalState;
    if (data) XFree(data);
    return managed;
}

bool isSameOrInside(Display* d, Window inner, Window outer)
{
    for (int i = 0; inner && i < 16; ++i) {
        if (inner == outer) return true;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(d, inner, &root, &parent, &children, &n)) return false;
        if (children) XFree(children);
        if (parent == root) return false;
        inner = parent;
    }
    return false;
}

}  // namespace

bool ParseKeys(const QString& keys, std::vector<KeyStep>* steps)
{
    std::vector<KeyStep> out;
    unsigned pending = 0;  // 1 shift, 2 ctrl, 4 alt
    unsigned group = 0;
    bool inGroup = false;
    auto press = [&](const QString& keysym) {
        out.push_back({KeyStep::Combo, comboOf(pending | group, keysym)});
        pending = 0;
    };
    auto character = [&](QChar c) {
        if (pending | group) {
            press(keysymOf(c));
        } else if (!out.empty() && out.back().kind == KeyStep::Text) {
            out.back().value += c;
        } else {
            out.push_back({KeyStep::Text, QString(c)});
        }
    };
    for (int i = 0; i < keys.size(); ++i) {
        const QChar c = keys[i];
        if (c == u'+') pending |= 1;
        else if (c == u'^') pending |= 2;
        else if (c == u'%') pending |= 4;
        else if (c == u'~') press(QStringLiteral("Return"));
        else if (c == u'(') {
            if (inGroup) return false;
            inGroup = true;
            group = pending;
            pending = 0;
        } else if (c == u')') {
            if (!inGroup) return false;
            inGroup = false;
            group = 0;
        } else if (c == u'{') {
            // "{}}" names the closing brace itself.
            int close = keys.indexOf(u'}', i + 2);
            if (i + 1 < keys.size() && keys[i + 1] == u'}') close = i + 2 < keys.size() && keys[i + 2] == u'}' ? i + 2 : -1;
            if (close < 0) return false;
            QString inner = keys.mid(i + 1, close - i - 1);
            int count = 1;
            const int blank = inner.lastIndexOf(u' ');
            if (blank > 0) {
                bool ok = false;
                count = inner.mid(blank + 1).toInt(&ok);
                if (!ok || count < 0 || count > 255) return false;
                inner = inner.left(blank);
            }
            const unsigned mods = pending;
            for (int n = 0; n < count; ++n) {
                pending = mods;
                if (inner.size() == 1) {
                    character(inner[0]);
                } else {
                    auto it = namedKeys().find(inner.toUpper());
                    if (it == namedKeys().end()) return false;
                    press(*it);
                }
            }
            pending = 0;
            i = close;
        } else {
            character(c);
        }
    }
    if (inGroup) return false;
    *steps = std::move(out);
    return true;
}

QString LiteralKeys(const QString& text)
{
    static const QString reserved = QStringLiteral("+^%~(){}[]");
    QString out;
    for (QChar c : text) {
        if (reserved.contains(c)) out += u'{' + QString(c) + u'}';
        else out += c;
    }
    return out;
}

bool AppActivate(const QString& title)
{
    Xdo xdo = openXdo();
    if (!xdo || title.isEmpty()) return false;
    Display* d = xdo->xdpy;
    const Window w = findWindow(d, DefaultRootWindow(d), title, 0);
    if (!w) return false;
    const bool viaManager = windowManagerActivates(d);
    if (viaManager && !isManaged(d, w)) return false;
    if (viaManager) {
        xdo_activate_window(xdo.get(), w);
    } else {
        xdo_raise_window(xdo.get(), w);
        xdo_focus_window(xdo.get(), w);
    }
    XFlush(d);
    auto focused = [&] {
        Window focus = 0, active = 0;
        int revert = 0;
        XGetInputFocus(d, &focus, &revert);
        const bool activeOk = !viaManager || (xdo_get_active_window(xdo.get(), &active) == XDO_SUCCESS && active == w);
        return activeOk && focus > PointerRoot && (isSameOrInside(d, focus, w) || isSameOrInside(d, w, focus));
    };
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kFocusWaitMilliseconds) {
        if (focused()) {
            QThread::msleep(kSettleMilliseconds);
            return focused();
        }
        QThread::msleep(20);
    }
    return false;
}

bool SendKeys(const QString& keys)
{
    std::vector<KeyStep> steps;
    if (!ParseKeys(keys, &steps)) return false;
    Xdo xdo = openXdo();
    if (!xdo) return false;
    for (const KeyStep& s : steps) {
        const QByteArray v = s.value.toUtf8();
        const int rc = s.kind == KeyStep::Combo
                           ? xdo_send_keysequence_window(xdo.get(), CURRENTWINDOW, v.constData(), kKeyDelayMicroseconds)
                           : xdo_enter_text_window(xdo.get(), CURRENTWINDOW, v.constData(), kKeyDelayMicroseconds);
        if (rc != XDO_SUCCESS) return false;
    }
    XSync(xdo->xdpy, False);
    return true;
}

}  // namespace platform
