#include "platform/kit/keyboard_stops.h"

#include "platform/kit/key_navigation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariant>
#include <QWidget>

namespace kit {

namespace {

constexpr char kOwnMark[] = "vlkPaintsOwnFocusMark";
constexpr char kMarkRadius[] = "vlkFocusMarkRadius";
// A radius below 0 stands for a round mark.
constexpr qreal kRound = -1;
constexpr qreal kDefaultRadius = 4;
// The window's mark: a ring with its halo, kMarkBand wide, kMarkGap off the
// stop.
constexpr qreal kMarkGap = 1;
constexpr qreal kMarkBand = 4;

// What Space or Enter does to the widget it is a child of.
class KeyClick final : public QObject
{
public:
    KeyClick(QWidget *widget, std::function<void()> click, Qt::FocusPolicy before)
        : QObject(widget), m_click(std::move(click)), m_before(before)
    {
        setObjectName(QString::fromLatin1(kName));
    }

    static KeyClick *of(const QObject *widget)
    {
        return widget ? dynamic_cast<KeyClick *>(
                            widget->findChild<QObject *>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly))
                      : nullptr;
    }

    void run(QWidget *widget) const
    {
        if (m_click) {
            m_click();
            return;
        }
        // A finger lifted at the middle, where nothing of the widget's own
        // children takes it.
        const QPointF middle = QRectF(widget->rect()).center();
        const QPointF global = widget->mapToGlobal(middle);
        QPointer<QWidget> guard(widget);
        QMouseEvent press(QEvent::MouseButtonPress, middle, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        if (!guard)
            return;
        QMouseEvent release(QEvent::MouseButtonRelease, middle, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &release);
    }

    // The widget's focus policy before it became a stop.
    [[nodiscard]] Qt::FocusPolicy before() const { return m_before; }

private:
    static inline constexpr char kName[] = "vlk-key-click";

    std::function<void()> m_click;
    Qt::FocusPolicy m_before;
};

bool isTabStop(const QWidget *widget)
{
    return widget && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus
           && !qobject_cast<const QScrollArea *>(widget);
}

// The ring over the focused stop of a window: a layer over the whole window
// that takes no clicks, shown only while there is a mark to draw.
class FocusMarkLayer final : public QWidget
{
public:
    explicit FocusMarkLayer(QWidget *window) : QWidget(window)
    {
        setObjectName(QStringLiteral("vlkFocusMark"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        hide();
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { follow(now); });
        window->installEventFilter(this);
        // A widget of the window shown or hidden may cover or free the stop
        // (a toast, a panel).
        qApp->installEventFilter(this);
    }
    ~FocusMarkLayer() override
    {
        if (qApp)
            qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Show || type == QEvent::Hide) && watched != this && m_stop && !m_refreshQueued
            && watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == parentWidget()
            && !m_watched.contains(static_cast<QWidget *>(watched))) {
            m_refreshQueued = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_refreshQueued = false;
                    refresh();
                },
                Qt::QueuedConnection);
            return false;
        }
        switch (type) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::EnabledChange:
            // Keeps to the stop as its table scrolls or lays it out again.
            if (watched != parentWidget() || event->type() == QEvent::Resize)
                refresh();
            break;
        default:
            break;
        }
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent *) override
    {
        QWidget *stop = m_stop;
        if (!stop)
            return;
        QPainter painter(this);
        const QPalette::ColorRole role =
            qobject_cast<const QAbstractButton *>(stop) ? QPalette::ButtonText : QPalette::Text;
        paintFocusLine(painter, focusMarkPath(stop), stop->palette().color(role));
    }

private:
    // What its parents show of `stop`, in the window.
    QRect shownPart(const QWidget *stop) const
    {
        const QWidget *window = parentWidget();
        return QRect(stop->mapTo(window, QPoint()), stop->size()) & shownByParents(stop, window);
    }

    void follow(QWidget *now)
    {
        for (const QPointer<QWidget> &w : std::as_const(m_watched)) {
            if (w)
                w->removeEventFilter(this);
        }
        m_watched.clear();
        m_stop = nullptr;
        if (now && parentWidget()->isAncestorOf(now)) {
            m_stop = now;
            for (QWidget *w = now; w && w != parentWidget(); w = w->parentWidget()) {
                w->installEventFilter(this);
                m_watched.append(w);
            }
        }
        refresh();
    }

    void refresh()
    {
        QWidget *stop = m_stop;
        const bool marks = stop && showsFocusMark(stop) && !paintsOwnFocusMark(stop) && !shownPart(stop).isEmpty();
        if (!marks) {
            if (isVisible())
                hide();
            return;
        }
        setGeometry(parentWidget()->rect());
        if (!isVisible())
            show();
        raise();
        update();
    }

    QPointer<QWidget> m_stop;
    QList<QPointer<QWidget>> m_watched;
    bool m_refreshQueued = false;
};

} // namespace

void setClickableByKeys(QWidget *widget, std::function<void()> click)
{
    if (!widget)
        return;
    const KeyClick *old = KeyClick::of(widget);
    const Qt::FocusPolicy before = old ? old->before() : widget->focusPolicy();
    delete old;
    new KeyClick(widget, std::move(click), before);
    widget->setFocusPolicy(Qt::TabFocus);
}

void clearClickableByKeys(QWidget *widget)
{
    if (!widget)
        return;
    const KeyClick *click = KeyClick::of(widget);
    if (!click)
        return;
    widget->setFocusPolicy(click->before());
    delete click;
}

bool isClickableByKeys(const QWidget *widget)
{
    return KeyClick::of(widget) != nullptr;
}

bool clickByKeys(QWidget *widget)
{
    const KeyClick *click = KeyClick::of(widget);
    if (!click || !isReachable(widget))
        return false;
    click->run(widget);
    return true;
}

void setRoundFocusMark(QWidget *widget)
{
    setFocusMarkRadius(widget, kRound);
}

void setFocusMarkRadius(QWidget *widget, qreal radius)
{
    if (widget)
        widget->setProperty(kMarkRadius, radius);
}

qreal focusMarkRadius(const QWidget *widget)
{
    if (!widget)
        return 0;
    const QVariant set = widget->property(kMarkRadius);
    const qreal radius = set.isValid() ? set.toReal() : kDefaultRadius;
    return radius < 0 ? qMin(widget->width(), widget->height()) / 2.0 : radius;
}

QRect shownByParents(const QWidget *widget, const QWidget *window)
{
    QRect shown = window->rect();
    for (const QWidget *w = widget->parentWidget(); w && w != window; w = w->parentWidget())
        shown &= QRect(w->mapTo(window, QPoint()), w->size());
    return shown;
}

QRectF focusMarkRect(const QWidget *stop)
{
    const QWidget *window = stop ? stop->window() : nullptr;
    if (!window)
        return {};
    const qreal out = kMarkGap + kMarkBand;
    const QRectF around = QRectF(QRect(stop->mapTo(window, QPoint()), stop->size())).adjusted(-out, -out, out, out);
    return around & QRectF(shownByParents(stop, window));
}

QPainterPath focusMarkPath(const QWidget *stop)
{
    const qreal half = kMarkBand / 2;
    const QRectF line = focusMarkRect(stop).adjusted(half, half, -half, -half);
    QPainterPath path;
    if (line.width() <= 0 || line.height() <= 0)
        return path;
    // The stop's own corners, widened by the way out to the line.
    const qreal corner = qMin(focusMarkRadius(stop) + kMarkGap + half, qMin(line.width(), line.height()) / 2);
    path.addRoundedRect(line, corner, corner);
    return path;
}

bool showsFocusMark(const QWidget *widget)
{
    return widget && widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange)
           && isTabStop(widget) && isReachable(widget);
}

bool paintsOwnFocusMark(const QWidget *widget)
{
    return widget && widget->property(kOwnMark).toBool();
}

QWidget *stopEnteringScrolledContent(const QWidget *from, QWidget *target, bool next,
                                     const std::function<QList<QWidget *>()> &order)
{
    // The outermost scroll area whose content holds `target` and that `from`
    // lies outside of.
    QScrollArea *entered = nullptr;
    for (QWidget *w = target ? target->parentWidget() : nullptr; w; w = w->parentWidget()) {
        auto *area = qobject_cast<QScrollArea *>(w);
        QWidget *content = area ? area->widget() : nullptr;
        if (content && content->isAncestorOf(target) && !(from && area->isAncestorOf(from)))
            entered = area;
    }
    if (!entered)
        return target;
    // What lies on the viewport over the content (a header) counts too.
    const QWidget *content = entered->viewport();
    const auto firstInside = [&order, content, next]() -> QWidget * {
        const QList<QWidget *> stops = order();
        if (next) {
            for (QWidget *stop : stops) {
                if (content->isAncestorOf(stop))
                    return stop;
            }
        } else {
            for (auto it = stops.crbegin(); it != stops.crend(); ++it) {
                if (content->isAncestorOf(*it))
                    return *it;
            }
        }
        return nullptr;
    };
    QScrollBar *bar = entered->verticalScrollBar();
    const int was = bar->value();
    bar->setValue(next ? bar->minimum() : bar->maximum());
    if (QWidget *stop = firstInside())
        return stop;
    // No stop there (a list whose rows that act lie further on, and are
    // made only in sight): back to where `target` was, and the first (last)
    // stop in sight there, as the rows may have been made again.
    bar->setValue(was);
    QWidget *stop = firstInside();
    return stop ? stop : target;
}

void installFocusMark(QWidget *window)
{
    if (window && !window->findChild<QWidget *>(QStringLiteral("vlkFocusMark"), Qt::FindDirectChildrenOnly))
        new FocusMarkLayer(window);
}

void setPaintsOwnFocusMark(const QWidget *widget)
{
    if (widget && !paintsOwnFocusMark(widget))
        const_cast<QWidget *>(widget)->setProperty(kOwnMark, true);
}

} // namespace kit
