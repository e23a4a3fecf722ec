#include "platform/kit/key_navigation.h"

#include "platform/kit/keyboard_stops.h"
#include "platform/kit/window.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <algorithm>
#include <utility>

namespace kit {

namespace {

// A widget that takes the touches where it lies.
bool takesTouches(const QWidget *widget)
{
    return widget && !widget->isWindow() && widget->isVisible()
           && !widget->testAttribute(Qt::WA_TransparentForMouseEvents);
}

// Whether a sibling stacked above `child` covers all of `shown`, a part of
// `child` in its parent's coordinates.
bool coveredWithinParent(const QWidget *child, const QRect &shown)
{
    const QWidget *parent = child->parentWidget();
    if (shown.isEmpty())
        return false;
    const QObjectList &siblings = parent->children();
    for (qsizetype i = siblings.indexOf(const_cast<QWidget *>(child)) + 1; i < siblings.size(); ++i) {
        const auto *sibling = qobject_cast<const QWidget *>(siblings.at(i));
        if (takesTouches(sibling) && sibling->geometry().contains(shown))
            return true;
    }
    return false;
}

// The viewport of a scroll area: what lies in it can be scrolled into view.
bool isScrollViewport(const QWidget *widget)
{
    const auto *area = qobject_cast<const QAbstractScrollArea *>(widget->parentWidget());
    return area && area->viewport() == widget;
}

// The widget a scroll area scrolls.
bool isScrollContent(const QWidget *widget)
{
    const QWidget *parent = widget->parentWidget();
    const auto *area = parent ? qobject_cast<const QScrollArea *>(parent->parentWidget()) : nullptr;
    return area && area->viewport() == parent && area->widget() == widget;
}

// Where `widget` shows in `window`, cut by its parents (within a scroll
// area, the area's viewport); empty when nothing of it can be brought into
// view.
QRect placeInWindow(const QWidget *widget, const QWidget *window)
{
    QRect place = widget->rect();
    for (const QWidget *w = widget; w != window; w = w->parentWidget()) {
        const QWidget *parent = w->parentWidget();
        if (!parent)
            return {};
        place.translate(w->pos());
        // What a scroll area holds can be scrolled into its viewport; a view
        // laid straight on the viewport cannot.
        place = isScrollContent(w) ? parent->rect() : place & parent->rect();
        if (place.isEmpty())
            return {};
    }
    return place;
}

bool walksTo(const QWidget *widget)
{
    return takesTabFocus(widget) && isReachable(widget);
}

// The outermost scroll viewport between `widget` and `scope`, if any.
const QWidget *outermostViewport(const QWidget *widget, const QWidget *scope)
{
    const QWidget *found = nullptr;
    for (const QWidget *w = widget->parentWidget(); w && w != scope; w = w->parentWidget()) {
        if (isScrollViewport(w))
            found = w;
    }
    return found;
}

// `widgets` (all inside `scope`) in reading order: lines from the top, a
// widget whose middle lies above the bottom of the line's first joining
// that line, each line from the left. What a scroll area holds is read in
// its own order where the scroll area stands, as one block.
QList<QWidget *> inReadingOrder(const QWidget *scope, const QList<QWidget *> &widgets)
{
    struct Item
    {
        QWidget *widget;          // a widget of this scope, or
        const QWidget *viewport; // a scroll area's viewport read as a block
        QRect rect;
    };
    QList<Item> items;
    QHash<const QWidget *, QList<QWidget *>> blocks;
    for (QWidget *widget : widgets) {
        if (const QWidget *viewport = outermostViewport(widget, scope)) {
            if (!blocks.contains(viewport))
                items.append({nullptr, viewport, QRect(viewport->mapTo(scope, QPoint()), viewport->size())});
            blocks[viewport].append(widget);
        } else {
            items.append({widget, nullptr, QRect(widget->mapTo(scope, QPoint()), widget->size())});
        }
    }
    std::stable_sort(items.begin(), items.end(), [](const Item &a, const Item &b) { return a.rect.top() < b.rect.top(); });
    QList<QWidget *> order;
    for (qsizetype start = 0; start < items.size();) {
        qsizetype end = start + 1;
        while (end < items.size() && items.at(end).rect.center().y() <= items.at(start).rect.bottom())
            ++end;
        std::stable_sort(items.begin() + start, items.begin() + end,
                         [](const Item &a, const Item &b) { return a.rect.left() < b.rect.left(); });
        for (qsizetype i = start; i < end; ++i) {
            const Item &item = items.at(i);
            if (item.widget)
                order.append(item.widget);
            else
                order += inReadingOrder(item.viewport, blocks.value(item.viewport));
        }
        start = end;
    }
    return order;
}

// Of `candidates`, those in the newest open panel that has the keys (when
// it shows any: an alert over it has them instead).
QList<QWidget *> withinKeyPanel(const QWidget *window, const QList<QWidget *> &candidates)
{
    const QWidget *panel = keyPanel(window);
    if (!panel)
        return candidates;
    QList<QWidget *> inside;
    for (QWidget *widget : candidates) {
        if (panel == widget || panel->isAncestorOf(widget))
            inside.append(widget);
    }
    return inside.isEmpty() ? candidates : inside;
}

// Paints a view's rows without the style's focus frame, and the focus mark
// on the current row where the keyboard put the focus.
class KeyboardFocusDelegate final : public QStyledItemDelegate
{
public:
    explicit KeyboardFocusDelegate(QAbstractItemView *view) : QStyledItemDelegate(view), m_view(view) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem plain(option);
        plain.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, plain, index);
        if (option.state & QStyle::State_HasFocus)
            paintKeyboardFocus(*painter, m_view, QRectF(option.rect), 3, option.palette.color(QPalette::Text), 1);
    }

private:
    const QAbstractItemView *m_view;
};

// Presses the default button for Enter typed inside its form.
class DefaultButton final : public QObject
{
public:
    DefaultButton(QWidget *form, QAbstractButton *button) : QObject(form), m_button(button)
    {
        setObjectName(QString::fromLatin1(kName));
        form->installEventFilter(this);
    }

    static DefaultButton *of(const QWidget *form)
    {
        return dynamic_cast<DefaultButton *>(
            form->findChild<QObject *>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly));
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!isEnterKey(key) || focusedButton() || isClickableByKeys(QApplication::focusWidget()))
            return false;
        // While a panel has the keys, Enter is the panel's own.
        if (const QWidget *panel = keyPanel(m_button ? m_button->window() : nullptr);
            panel && !panel->isAncestorOf(m_button))
            return true;
        if (!key->isAutoRepeat() && m_button)
            pressIfReachable(m_button);
        return true;
    }

private:
    static inline constexpr char kName[] = "vlk-default-button";

    QPointer<QAbstractButton> m_button;
};

} // namespace

bool takesTabFocus(const QWidget *widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !qobject_cast<const QScrollArea *>(widget)
           && !widget->focusProxy();
}

bool isReachable(const QWidget *widget)
{
    if (!widget || !widget->isVisible() || !widget->isEnabled())
        return false;
    const QWidget *window = widget->window();
    // Up to what a scroll area scrolls, what shows of the widget itself: a
    // view laid over that part covers it even where it leaves the rest of
    // the widget's parents free. Beyond, where it shows depends on the
    // scrolling: what shows of the parent walked.
    QRect shown = widget->rect();
    bool own = false;
    for (const QWidget *w = widget; w != window; w = w->parentWidget()) {
        const QRect part = w->geometry() & w->parentWidget()->rect();
        if (!own) {
            shown = shown.translated(w->pos()) & w->parentWidget()->rect();
            own = shown.isEmpty();
        }
        if (coveredWithinParent(w, own ? part : shown))
            return false;
        own = own || isScrollContent(w);
    }
    return true;
}

bool pressIfReachable(QAbstractButton *button)
{
    if (!isReachable(button))
        return false;
    button->click();
    return true;
}

QAbstractButton *focusedButton()
{
    QWidget *focus = QApplication::focusWidget();
    if (qobject_cast<QPushButton *>(focus) || qobject_cast<QToolButton *>(focus))
        return static_cast<QAbstractButton *>(focus);
    return nullptr;
}

bool isEnterKey(const QKeyEvent *event)
{
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
           && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

void setDefaultButton(QWidget *form, QAbstractButton *button)
{
    if (!form)
        return;
    delete DefaultButton::of(form);
    if (button)
        new DefaultButton(form, button);
}

QList<QWidget *> readingOrder(const QWidget *window)
{
    if (!window)
        return {};
    // The layers from the topmost one that covers the window up.
    const QObjectList &layers = window->children();
    qsizetype base = 0;
    for (qsizetype i = layers.size() - 1; i >= 0; --i) {
        const auto *layer = qobject_cast<const QWidget *>(layers.at(i));
        if (takesTouches(layer) && layer->geometry().contains(window->rect())) {
            base = i;
            break;
        }
    }
    QList<QWidget *> candidates;
    for (qsizetype i = base; i < layers.size(); ++i) {
        auto *layer = qobject_cast<QWidget *>(layers.at(i));
        if (!takesTouches(layer))
            continue;
        QList<QWidget *> widgets{layer};
        widgets += layer->findChildren<QWidget *>();
        for (QWidget *widget : std::as_const(widgets)) {
            if (walksTo(widget) && !placeInWindow(widget, window).isEmpty())
                candidates.append(widget);
        }
    }
    return inReadingOrder(window, withinKeyPanel(window, candidates));
}

void paintFocusRing(QPainter &painter, const QRectF &rect, qreal radius, const QColor &colour, qreal inset)
{
    const qreal corner = qMax<qreal>(0, radius - inset / 2);
    QPainterPath line;
    line.addRoundedRect(rect.adjusted(inset, inset, -inset, -inset), corner, corner);
    paintFocusLine(painter, line, colour);
}

void paintFocusLine(QPainter &painter, const QPainterPath &line, const QColor &colour)
{
    const QColor halo = colour.lightnessF() > 0.5 ? QColor(32, 32, 32) : QColor(Qt::white);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    for (const auto &[shade, width] : {std::pair{halo, 4}, std::pair{colour, 2}}) {
        QPen pen(shade, width);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.strokePath(line, pen);
    }
    painter.restore();
}

void paintKeyboardFocus(QPainter &painter, const QWidget *widget, const QRectF &rect, qreal radius,
                        const QColor &colour, qreal inset)
{
    setPaintsOwnFocusMark(widget);
    if (showsFocusMark(widget))
        paintFocusRing(painter, rect, radius, colour, inset);
}

void marksKeyboardFocusOnly(QAbstractItemView *view)
{
    if (view)
        view->setItemDelegate(new KeyboardFocusDelegate(view));
}

} // namespace kit
