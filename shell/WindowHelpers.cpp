#include "shell/WindowHelpers.h"

#include "controls/b8SideTab.h"
#include "controls/cmd.h"
#include "platform/grid/FlexGrid.h"
#include "platform/menu/SmartMenu.h"
#include "platform/SkipFailure.h"
#include "platform/ui/Colors.h"
#include "shell/Config.h"
#include "shell/Database.h"
#include "shell/MDIMain.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLayout>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSet>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBox>
#include <QTreeView>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>

namespace shell {

using platform::grid::FlexGrid;

namespace {

QSize& screenOverride()
{
    static QSize s;
    return s;
}

// Widgets that hold the window's own controls; the insides of every other
// control (the grids, the system's own controls, item views) are not the
// window's controls and are left alone.
bool isContainer(const QWidget* w)
{
    const QMetaObject* mo = w->metaObject();
    return mo == &QWidget::staticMetaObject || mo == &QFrame::staticMetaObject || qobject_cast<const QGroupBox*>(w) ||
           qobject_cast<const QTabWidget*>(w) || qobject_cast<const QStackedWidget*>(w) ||
           qobject_cast<const QSplitter*>(w) || qobject_cast<const QToolBox*>(w) ||
           mo == &QScrollArea::staticMetaObject;
}

void collect(QWidget* parent, QList<QWidget*>& out)
{
    // The caption bar holds controls of the window beside its own strip.
    if (auto* bar = qobject_cast<controls::b8SideTab*>(parent)) {
        for (QWidget* w : bar->ContainedControls()) {
            out << w;
            if (isContainer(w) || qobject_cast<controls::b8SideTab*>(w)) collect(w, out);
        }
        return;
    }
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow()) continue;
        out << w;
        if (isContainer(w) || qobject_cast<controls::b8SideTab*>(w)) collect(w, out);
    }
}

// Every control of the window, those inside containers included.
QList<QWidget*> formControls(QWidget* form)
{
    QList<QWidget*> out;
    collect(form, out);
    return out;
}

bool isLine(const QWidget* w)
{
    if (w->metaObject() != &QFrame::staticMetaObject) return false;
    const auto shape = static_cast<const QFrame*>(w)->frameShape();
    return shape == QFrame::HLine || shape == QFrame::VLine;
}

// A frame holds controls; a line drawn with a QFrame is no frame.
bool isPlainFrame(const QWidget* w)
{
    return qobject_cast<const QGroupBox*>(w) || (w->metaObject() == &QFrame::staticMetaObject && !isLine(w));
}

// A class of the system's own, found by its name with or without its namespace.
bool isClass(const QWidget* w, const char* name)
{
    const QByteArray suffix = QByteArray("::") + name;
    for (const QMetaObject* mo = w->metaObject(); mo; mo = mo->superClass()) {
        const QByteArray cls(mo->className());
        if (cls == name || cls.endsWith(suffix)) return true;
    }
    return false;
}

bool isListView(const QWidget* w)
{
    return (qobject_cast<const QListView*>(w) && !qobject_cast<const QListWidget*>(w)) ||
           qobject_cast<const QTreeView*>(w);
}

// The type names the scaling rules test.
QString typeName(const QWidget* w)
{
    if (isLine(w)) return QStringLiteral("Line");
    if (qobject_cast<const QMenuBar*>(w)) return platform::menu::SmartMenu::TypeName();
    if (qobject_cast<const FlexGrid*>(w)) return FlexGrid::TypeName();
    if (isClass(w, "QorGrid")) return QStringLiteral("QorGrid");
    if (isPlainFrame(w)) return QStringLiteral("Frame");
    if (qobject_cast<const QListWidget*>(w)) return QStringLiteral("ListBox");
    if (isListView(w)) return QStringLiteral("ListView");
    if (w->metaObject() == &QWidget::staticMetaObject) return QStringLiteral("PictureBox");
    return QString::fromLatin1(w->metaObject()->className());
}

void setFontFamily(QWidget* w, const QString& family)
{
    QFont f = w->font();
    f.setFamily(family);
    w->setFont(f);
}

void setColour(QWidget* w, std::initializer_list<QPalette::ColorRole> roles, const QColor& c)
{
    QPalette p = w->palette();
    for (auto r : roles) p.setColor(r, c);
    w->setPalette(p);
}

void applyGridLook(FlexGrid* g)
{
    g->SetBackColorSel(0x00FFC0C0u);
    g->SetBackColorFixed(0x00E0E0E0u);
    g->SetForeColorSel(0);
    g->SetForeColorFixed(0x00800000u);
    g->SetExplorerBar(platform::grid::flexExSortShow);
    g->SetHighLight(1);
    g->SetFocusRect(0);
    g->SetAutoSearch(1);
    g->SetFontName(QStringLiteral("verdana"));
    g->SetFontSize(8);
    g->SetForeColor(0);
    g->SetAllowUserResizing(platform::grid::flexResizeBoth);
    if (g->Rows() > 0 && g->Cols() > 0) g->SetCell(platform::grid::flexcpFontBold, 0, 0, 0, g->Cols() - 1, true);
    g->SetSelectionMode(platform::grid::flexSelectionByRow);
    g->SetAllowBigSelection(false);
    g->SetAllowSelection(false);
}

// A colour text as the property takes it: decimal, or "&H" hexadecimal.
bool parseColour(const QString& text, unsigned& colour)
{
    const QString t = text.trimmed();
    bool ok = false;
    qint64 v = 0;
    if (t.startsWith(QStringLiteral("&H"), Qt::CaseInsensitive)) {
        QString hex = t.mid(2);
        if (hex.endsWith(u'&')) hex.chop(1);
        v = hex.toLongLong(&ok, 16);
    } else {
        const double d = t.toDouble(&ok);
        if (ok && std::isfinite(d)) v = std::llround(d);
        else ok = false;
    }
    if (!ok || v < -2147483648LL || v > 0xFFFFFFFFLL) return false;
    colour = static_cast<unsigned>(static_cast<quint32>(v));
    return true;
}

// Whether a row of the common look applies to the control.
bool styledControl(const QWidget* w)
{
    return qobject_cast<const QLabel*>(w) || qobject_cast<const controls::cmd*>(w) ||
           qobject_cast<const QRadioButton*>(w) || isPlainFrame(w) || qobject_cast<const FlexGrid*>(w) ||
           qobject_cast<const QCheckBox*>(w) || qobject_cast<const QListWidget*>(w) || isListView(w);
}

}  // namespace

bool FormStyleColour(unsigned& colour)
{
    QString text;
    try {
        text = ReadSetting(QStringLiteral("FormBackColour"));
    } catch (...) {
        // An unreadable settings file counts as no setting.
    }
    if (text.isEmpty()) {
        colour = kDefaultFormBackColour;
        return true;
    }
    return parseColour(text, colour);
}

void ApplyFormStyle(QWidget* form)
{
    if (!form) return;
    platform::SkipFailure([&] { FlushDatabase(); });
    unsigned ole = 0;
    // A colour text that is no number skips every colour assignment.
    const bool haveColour = FormStyleColour(ole);
    const QColor style = platform::OleColor(ole);
    const QColor black = platform::OleColor(0);

    const QList<QWidget*> controls = formControls(form);
    // Qt hands a container's font and colours down to what it holds; a control
    // that no row styles keeps its own, so it is pinned before anything changes.
    for (QWidget* w : controls) {
        if (styledControl(w)) continue;
        QFont f = w->font();
        f.setResolveMask(QFont::AllPropertiesResolved);
        w->setFont(f);
        QPalette p = w->palette();
        for (auto role : {QPalette::Window, QPalette::Button, QPalette::WindowText, QPalette::ButtonText})
            p.setColor(role, p.color(role));
        w->setPalette(p);
    }

    if (MDIMain* main = CurrentMainWindow()) form->setWindowIcon(main->windowIcon());
    if (haveColour) {
        setColour(form, {QPalette::Window}, style);
        form->setAutoFillBackground(true);
    }

    for (QWidget* w : controls) {
        if (qobject_cast<QLabel*>(w)) {
            setFontFamily(w, QStringLiteral("Verdana"));
            if (haveColour) setColour(w, {QPalette::Window}, style);
        } else if (auto* button = qobject_cast<controls::cmd*>(w)) {
            // The button draws with its own font property.
            button->SetFontName(QStringLiteral("verdana"));
            button->SetFontSize(8);
        } else if (qobject_cast<QRadioButton*>(w) || isPlainFrame(w) || qobject_cast<QCheckBox*>(w)) {
            if (haveColour) setColour(w, {QPalette::Window, QPalette::Button}, style);
            setFontFamily(w, QStringLiteral("verdana"));
            setColour(w, {QPalette::WindowText, QPalette::ButtonText}, black);
        } else if (auto* g = qobject_cast<FlexGrid*>(w)) {
            applyGridLook(g);
        } else if (qobject_cast<QListWidget*>(w)) {
            setFontFamily(w, QStringLiteral("verdana"));
            setColour(w, {QPalette::Text}, black);
        } else if (isListView(w)) {
            setColour(w, {QPalette::Text}, black);
            if (haveColour) setColour(w, {QPalette::Base}, style);
        }
    }
}

QSize ScreenPixels()
{
    if (screenOverride().isValid()) return screenOverride();
    if (QScreen* s = QGuiApplication::primaryScreen()) return s->size();
    return QSize(800, 600);
}

void SetScreenPixelsOverride(const QSize& size) { screenOverride() = size; }

namespace {

bool heightScales(const QString& type)
{
    const QString upper = type.toUpper();
    return upper == u"FRAME" || upper == u"LISTBOX" || upper == u"QORGRID" || upper == u"PICTUREBOX" ||
           upper == u"LISTVIEW" || type == FlexGrid::TypeName();
}

bool explicitlyHidden(const QWidget* w)
{
    return w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->testAttribute(Qt::WA_WState_Hidden);
}

// The area the window really gets: the main window's area (under its menu
// bar, toolbar and status bar) for an MDI child, the screen's work area for
// any other window; without the window's own frame unless it is maximised.
QSize availableArea(QWidget* form, QMdiSubWindow* sub, const QSize& screen)
{
    if (sub && sub->mdiArea() && sub->mdiArea()->isVisible()) {
        QSize area = sub->mdiArea()->viewport()->size();
        if (!sub->isMaximized()) {
            if (sub->layout()) sub->layout()->activate();
            area -= sub->size() - form->size();
        }
        return area;
    }
    QSize area = screen;
    if (!screenOverride().isValid())
        if (QScreen* s = form->screen() ? form->screen() : QGuiApplication::primaryScreen())
            area = s->availableGeometry().size();
    return area - (form->frameGeometry().size() - form->geometry().size());
}

// The largest factor that keeps the window's own controls inside the area.
// Controls keep their heights where the rules keep them, so those count whole.
double fittingFactor(QWidget* form, const QSize& area)
{
    double fit = 1e9;
    for (QObject* o : form->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || explicitlyHidden(w)) continue;
        const QString type = typeName(w);
        if (type == u"SmartUI") continue;
        const QRect g = w->geometry();
        if (g.x() < 0 || g.y() < 0) continue;  // parked out of sight
        const double right = g.x() + g.width();
        if (right > 0) fit = std::min(fit, area.width() / right);
        if (type == u"Line" || heightScales(type)) {
            const double bottom = g.y() + g.height();
            if (bottom > 0) fit = std::min(fit, area.height() / bottom);
        } else if (g.y() > 0) {
            fit = std::min(fit, double(area.height() - g.height()) / g.y());
        }
    }
    return std::max(fit, 0.1);
}

}  // namespace

void ScaleFormToScreen(QWidget* form)
{
    if (!form) return;
    const QSize screen = ScreenPixels();

    // The window as the desktop sees it: the sub-window frame for an MDI child.
    QWidget* window = form;
    auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    if (sub) window = sub;
    const bool designScreen = screen.width() == 800 && screen.height() == 600;
    const double fit = fittingFactor(form, availableArea(form, sub, screen));
    // The designed layout stays on the screen it was made for, unless it does
    // not fit the area the window has there.
    if (designScreen && fit >= 1.0) return;
    if (sub && !sub->isMaximized()) window->resize(window->width(), platform::TwipsToPixelsY(7350));

    // The screen's factor where the window fits; otherwise the largest one
    // that keeps every control in sight.
    const double f = std::min(designScreen ? 1.0 : (screen.width() / 800.0 + screen.height() / 600.0) / 2.0, fit);
    auto scaled = [f](double v) { return static_cast<int>(std::lround(v * f)); };

    for (QWidget* w : formControls(form)) {
        const QString type = typeName(w);
        QRect g = w->geometry();
        if (type == u"Line") {
            // The end points move; the line keeps its thickness.
            const bool horizontal = static_cast<QFrame*>(w)->frameShape() == QFrame::HLine;
            const double x1 = horizontal ? g.x() : g.x() + g.width() / 2.0;
            const double y1 = horizontal ? g.y() + g.height() / 2.0 : g.y();
            const double x2 = horizontal ? g.x() + g.width() : x1;
            const double y2 = horizontal ? y1 : g.y() + g.height();
            const int thick = horizontal ? g.height() : g.width();
            if (horizontal) {
                const int left = scaled(x1);
                w->setGeometry(left, int(std::lround(y1 * f - thick / 2.0)), scaled(x2) - left, thick);
            } else {
                const int top = scaled(y1);
                w->setGeometry(int(std::lround(x1 * f - thick / 2.0)), top, thick, scaled(y2) - top);
            }
            continue;
        }
        if (type == u"SmartUI") {
            w->resize(scaled(g.width()), g.height());
            continue;
        }
        const int height = heightScales(type) ? scaled(g.height()) : g.height();
        if (type == FlexGrid::TypeName()) {
            auto* grid = static_cast<FlexGrid*>(w);
            for (int c = 0; c < grid->Cols(); ++c)
                if (grid->ColWidth(c) != 0 && !grid->ColHidden(c))
                    grid->SetColWidth(c, static_cast<int>(std::lround(grid->ColWidth(c) * f)));
        }
        w->setGeometry(scaled(g.x()), scaled(g.y()), scaled(g.width()), height);
    }

    if (window->windowState() & Qt::WindowMaximized) return;
    const QRect g = window->geometry();
    window->resize(scaled(g.width()), scaled(g.height()));
    window->move(std::max(0, scaled(g.x())), std::max(0, scaled(g.y())));
}

bool UnloadAllChildForms()
{
    MDIMain* main = CurrentMainWindow();
    return !main || UnloadAllChildForms(main->MdiArea());
}

bool UnloadAllChildForms(QMdiArea* area)
{
    if (!area) return true;
    // Each child runs its own close steps. A child that refuses to close ends
    // the loop rather than spinning on it.
    QSet<QMdiSubWindow*> tried;
    for (;;) {
        QMdiSubWindow* next = area->activeSubWindow();
        if (next && tried.contains(next)) next = nullptr;
        if (!next)
            for (QMdiSubWindow* s : area->subWindowList())
                if (!tried.contains(s)) {
                    next = s;
                    break;
                }
        if (!next) break;
        tried.insert(next);
        QPointer<QMdiSubWindow> guard(next);
        const bool closed = next->close();
        if (!closed) return false;
        if (guard && area->subWindowList().contains(guard)) {
            // A closed child leaves the area at once, as an unloaded form does,
            // even while its deletion is still pending.
            area->removeSubWindow(guard);
            guard->deleteLater();
        }
    }
    return area->subWindowList().isEmpty();
}

namespace {
void setFontBold(QWidget* control, bool bold)
{
    if (!control) return;
    // The system's button draws with its own font property.
    if (auto* button = qobject_cast<controls::cmd*>(control)) {
        button->SetFontBold(bold);
        return;
    }
    QFont f = control->font();
    f.setBold(bold);
    control->setFont(f);
}
}  // namespace

void SetBold(QWidget* control) { setFontBold(control, true); }
void ClearBold(QWidget* control) { setFontBold(control, false); }

}  // namespace shell
