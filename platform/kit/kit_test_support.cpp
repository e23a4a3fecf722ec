/*
 * Drives the kit's widgets as a test would, and checks them afterwards. KitFixture puts a virtual
 * clock in place, resets the shared application, notification and alert state, and builds a
 * Window. The finders look for shown widgets across Application's windows. Input comes in two
 * forms: tap and typeText send events straight to a widget, while the *ThroughWindow helpers go
 * through the QWindow or the window system's key path, so Qt picks the receiver as it would for
 * real input. The key helpers share one record of the last released key, and focusMarkFault checks
 * the drawn focus mark against grabs of the window.
 */
#include "platform/kit/kit_test_support.h"

#include "platform/core/notification_center.h"
#include "platform/kit/application.h"
#include "platform/kit/key_navigation.h"
#include "platform/kit/keyboard_stops.h"
#include "platform/kit/phone_style.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainterPath>
#include <QPointer>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QThread>
#include <QWheelEvent>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>

namespace kit::test {

// The virtual clock is handed to the scope, and advance() finds it again through
// Scheduler::instance(), so timed work moves only when a test advances it.
KitFixture::KitFixture(QSize screen, bool showWindow)
    : m_clock(std::make_unique<platform::VirtualScheduler>()),
      m_scope(std::make_unique<platform::ScopedScheduler>(*m_clock))
{
    useCjkFont();
    usePhoneStyle();
    // Shared singletons are reset before the window is built, so notifications, alerts, windows or
    // a screen size left by an earlier test cannot leak into this one.
    platform::NotificationCenter::defaultCenter().reset();
    AlertPresenter::instance().dismissAll();
    Application::shared().reset();
    Application::shared().setScreenSize(screen);
    m_window = new Window;
    // Without showWindow the window stays hidden, so isShown() fails for its widgets and the
    // finders below skip them until the test shows it.
    if (showWindow)
        m_window->makeKeyAndVisible();
}

KitFixture::~KitFixture()
{
    // Teardown order matters: alerts go first, then every window, then pending deleteLater() calls
    // run, and only then is the shared state reset that those deletions may still use.
    AlertPresenter::instance().dismissAll();
    for (Window *window : Application::shared().windows())
        delete window;
    processEvents();
    platform::NotificationCenter::defaultCenter().reset();
    Application::shared().reset();
}

namespace {
QString widgetText(const QWidget *widget)
{
    // Only labels, buttons and line edits yield text. Every other widget gives an empty string and
    // never matches a non-empty search.
    if (auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        return buttonTitle(button);
    if (auto *edit = qobject_cast<const QLineEdit *>(widget))
        return edit->text();
    return {};
}

bool isShown(const QWidget *widget)
{
    // A widget counts as shown only while it and its top-level window are both visible.
    return widget->isVisible() && widget->window() && widget->window()->isVisible();
}
} // namespace

QList<QWidget *> findAllByText(const QString &text)
{
    // Matches are collected in the order of Application's windows, and within each window in
    // findChildren() order.
    QList<QWidget *> found;
    for (Window *window : Application::shared().windows()) {
        for (QWidget *widget : window->findChildren<QWidget *>()) {
            if (isShown(widget) && widgetText(widget) == text)
                found.append(widget);
        }
    }
    return found;
}

QWidget *findByText(const QString &text)
{
    const auto all = findAllByText(text);
    // When several widgets carry the text, the last one found wins, which comes from the last
    // window listed.
    return all.isEmpty() ? nullptr : all.last();
}

QWidget *findByObjectName(const QString &name)
{
    // Windows are searched from last to first, and the matches inside each from last to first. The
    // first shown match returns at once. If none is shown, the first hidden match seen is kept as
    // the fallback. A window's own name is checked only after its children.
    QWidget *hidden = nullptr;
    const auto windows = Application::shared().windows();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        const auto matches = (*it)->findChildren<QWidget *>(name);
        for (auto m = matches.crbegin(); m != matches.crend(); ++m) {
            if (isShown(*m))
                return *m;
            if (!hidden)
                hidden = *m;
        }
        if ((*it)->objectName() == name)
            return *it;
    }
    return hidden;
}

QStringList visibleTexts()
{
    // Only non-empty label texts are gathered; button and field titles are left out.
    QStringList texts;
    for (Window *window : Application::shared().windows()) {
        for (QLabel *label : window->findChildren<QLabel *>()) {
            if (isShown(label) && !label->text().isEmpty())
                texts.append(label->text());
        }
    }
    return texts;
}

bool tap(QWidget *widget)
{
    return widget && tap(widget, widget->rect().center());
}

bool tap(QWidget *widget, QPoint point)
{
    // A widget that is hidden or disabled gets no click, and the call returns false.
    if (!widget || !isShown(widget) || !widget->isEnabled())
        return false;
    QWidget *top = widget->window();
    const QPoint inTop = widget->mapTo(top, point);
    // The click goes to whatever lies under the point, as a finger's would. A widget covering the
    // target therefore takes it, and when nothing is there the window itself does.
    QWidget *target = top->childAt(inTop);
    if (!target)
        target = top;
    const QPoint local = target->mapFrom(top, inTop);
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, local);
    // True only when the clicked widget is the target or lies inside it. A covered target still
    // gets false, even though a click was delivered.
    return target == widget || widget->isAncestorOf(target);
}

bool tapText(const QString &text)
{
    return tap(findByText(text));
}

void typeText(QWidget *widget, const QString &text)
{
    if (!widget)
        return;
    // The widget takes the focus first, and a line edit's cursor moves to the end, so the text is
    // added after what is already there.
    widget->setFocus(Qt::OtherFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        edit->end(false);
    // One key press per character carrying its text, as an input method
    // delivers it, so the editing signals fire per character (QTest's own
    // key clicks accept only ASCII).
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString character(text.at(i));
        // A high surrogate is joined with the unit after it, so a character outside the basic
        // plane arrives as one key event.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size())
            character.append(text.at(++i));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
        QCoreApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
        QCoreApplication::sendEvent(widget, &release);
    }
}

namespace {
// The key these helpers let go last, and since when.
struct LastRelease
{
    // A key of 0 with a timer that was never started means no release has been noted yet.
    int key = 0;
    QElapsedTimer at;
};

LastRelease &lastRelease()
{
    static LastRelease last;
    return last;
}

void noteRelease(int key)
{
    lastRelease().key = key;
    lastRelease().at.start();
}

// A press of the key let go last comes at least a millisecond after the
// release: at its time stamp it would be the keyboard repeating the key.
void waitToPressAgain(int key)
{
    const LastRelease &last = lastRelease();
    // The wait applies only to the same key pressed again. It sleeps in steps of 100 microseconds
    // until more than 1.1 ms have passed since the release.
    if (last.key != key || !last.at.isValid())
        return;
    while (last.at.nsecsElapsed() < 1'100'000)
        QThread::usleep(100);
}

// The time stamp Qt gives the next key press that reaches `window`.
class PressTime final : public QObject
{
public:
    // A QPointer holds the window so the destructor skips removing the filter once the window is
    // gone.
    explicit PressTime(QWindow *window) : m_window(window) { window->installEventFilter(this); }
    ~PressTime() override
    {
        if (m_window)
            m_window->removeEventFilter(this);
    }
    [[nodiscard]] quint64 time() const { return m_time; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Only the first press is kept. A time of 0 means no press has reached the window yet.
        if (event->type() == QEvent::KeyPress && m_time == 0)
            m_time = static_cast<QKeyEvent *>(event)->timestamp();
        // The filter only watches, so the press still reaches the window.
        return false;
    }

private:
    QPointer<QWindow> m_window;
    quint64 m_time = 0;
};

QWindow *activeWindowHandle()
{
    // The active widget window's handle comes first; without one, the focused QWindow is used.
    if (QWidget *active = QApplication::activeWindow())
        return active->windowHandle();
    return QGuiApplication::focusWindow();
}

// `point` of a shown widget in its window: the window, the point there, the
// widget under it and whether that is `widget` or inside it.
struct WindowPoint
{
    QWidget *top = nullptr;
    QWindow *handle = nullptr;
    QPoint at;
    QWidget *under = nullptr;
    bool hit = false;
};

std::optional<WindowPoint> windowPoint(QWidget *widget, QPoint point)
{
    // A hidden widget, or a window that has no native handle yet, gives no point, and each caller
    // then returns false.
    if (!widget || !isShown(widget))
        return std::nullopt;
    WindowPoint found;
    found.top = widget->window();
    found.handle = found.top->windowHandle();
    if (!found.handle)
        return std::nullopt;
    found.at = widget->mapTo(found.top, point);
    found.under = found.top->childAt(found.at);
    // The hit is worked out before any event is sent, so it describes what was under the point at
    // that moment.
    found.hit = found.under && (found.under == widget || widget->isAncestorOf(found.under));
    return found;
}
} // namespace

bool clickThroughWindow(QWidget *widget)
{
    return widget && clickThroughWindow(widget, widget->rect().center());
}

bool clickThroughWindow(QWidget *widget, QPoint point)
{
    const std::optional<WindowPoint> target = windowPoint(widget, point);
    if (!target)
        return false;
    // The click goes to the QWindow rather than a widget, so Qt's own routing picks the receiver.
    // Posted work is run before the result is returned.
    QTest::mouseClick(target->handle, Qt::LeftButton, Qt::NoModifier, target->at);
    processEvents();
    return target->hit;
}

bool doubleClickThroughWindow(QWidget *widget, const std::function<void()> &betweenClicks)
{
    return widget && doubleClickThroughWindow(widget, widget->rect().center(), betweenClicks);
}

bool doubleClickThroughWindow(QWidget *widget, QPoint point, const std::function<void()> &betweenClicks)
{
    const std::optional<WindowPoint> target = windowPoint(widget, point);
    if (!target)
        return false;
    // The window is held by a QPointer because betweenClicks may close it; send() then drops the
    // events that remain.
    const QPointer<QWindow> handle = target->handle;
    const QPointF at(target->at);
    const QPointF global = handle->mapToGlobal(target->at);
    // Clear of any earlier click, then 60 ms from one press or release to
    // the next: well within the double-click interval.
    int time = QTest::lastMouseTimestamp + QTest::mouseDoubleClickInterval;
    const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        time += 60;
        if (handle)
            qt_handleMouseEvent(handle, at, global, buttons, Qt::LeftButton, type, Qt::NoModifier, time);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    processEvents();
    if (betweenClicks)
        betweenClicks();
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    // The stored time is pushed past the interval so that the next QTest click is not read as a
    // third click of this pair.
    QTest::lastMouseTimestamp = time + QTest::mouseDoubleClickInterval;
    processEvents();
    return target->hit;
}

bool dragThroughWindow(QWidget *widget, QPoint from, QPoint to, int steps)
{
    const std::optional<WindowPoint> start = windowPoint(widget, from);
    if (!start)
        return false;
    const QPoint end = widget->mapTo(start->top, to);
    QTest::mousePress(start->handle, Qt::LeftButton, Qt::NoModifier, start->at);
    // Fewer than one step counts as one. Example: from (0,0) to (100,0) with 4 steps, the moves
    // land at x = 25, 50, 75 and 100, and the release comes at the end point.
    steps = std::max(1, steps);
    for (int step = 1; step <= steps; ++step)
        QTest::mouseMove(start->handle, start->at + (end - start->at) * step / steps);
    QTest::mouseRelease(start->handle, Qt::LeftButton, Qt::NoModifier, end);
    processEvents();
    return start->hit;
}

bool wheelThroughWindow(QWidget *widget, QPoint point, int delta)
{
    const std::optional<WindowPoint> target = windowPoint(widget, point);
    if (!target)
        return false;
    // The wheel goes to the widget under the point, or to the window when nothing is there.
    QWidget *under = target->under ? target->under : target->top;
    const QPointF local = under->mapFrom(target->top, target->at);
    QWheelEvent wheel(local, under->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // Spontaneous, as the window system's: only those go on to the parents
    // (sendEvent() would take the mark off again).
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QCoreApplication::instance()->notify(under, &wheel);
    processEvents();
    // Unlike the clicks, this returns whether any receiver accepted the wheel, not whether the
    // point hit `widget`.
    return wheel.isAccepted();
}

void typeThroughWindow(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The active window is looked up again for each character, since a typed character may
        // open or close one.
        QWindow *handle = activeWindowHandle();
        if (!handle)
            return;
        QString character(text.at(i));
        if (text.at(i).isHighSurrogate() && i + 1 < text.size())
            character.append(text.at(++i));
        // Only ASCII characters get a key code, their upper-case form ('a' gives 0x41, the code of
        // Qt::Key_A). All other characters travel as Key_unknown, with the character carried as
        // text.
        const int key = character.size() == 1 && character.at(0).unicode() < 0x80
                            ? QChar(character.at(0)).toUpper().unicode()
                            : int(Qt::Key_unknown);
        // QtTest's own entry into the window system's key path (QTest
        // itself takes only Latin-1 characters this way).
        waitToPressAgain(key);
        qt_handleKeyEvent(handle, QEvent::KeyPress, key, Qt::NoModifier, character);
        qt_handleKeyEvent(handle, QEvent::KeyRelease, key, Qt::NoModifier, character);
        noteRelease(key);
    }
    processEvents();
}

void keyThroughWindow(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (QWindow *handle = activeWindowHandle()) {
        // The wait and the note of the release bracket the click, so a following press of the same
        // key is not read as a repeat.
        waitToPressAgain(key);
        QTest::keyClick(handle, key, modifiers);
        noteRelease(key);
    }
    processEvents();
}

void holdKeyThroughWindow(Qt::Key key, int repeats, Qt::KeyboardModifiers modifiers)
{
    QWindow *handle = activeWindowHandle();
    if (!handle)
        return;
    waitToPressAgain(key);
    quint64 time = 0;
    {
        const PressTime press(handle);
        qt_handleKeyEvent(handle, QEvent::KeyPress, key, modifiers);
        // The first press's own time stamp is the base for the repeats. It is raised to at least
        // 1, since 0 would mean the filter saw no press.
        time = qMax<quint64>(press.time(), 1);
    }
    processEvents();
    // The repeats at the time stamps the keyboard gives them.
    time += 660;
    for (int i = 0; i < repeats; ++i, time += 40) {
        if (!(handle = activeWindowHandle()))
            return;
        // Each repeat is a release and a press sharing one time stamp. Only the odd repeats carry
        // the auto-repeat flag, and with synchronous delivery each pair is handled before the next
        // is sent.
        const bool marked = i % 2 == 1;
        using Sync = QWindowSystemInterface::SynchronousDelivery;
        QWindowSystemInterface::handleKeyEvent<Sync>(handle, time, QEvent::KeyRelease, key, modifiers, {}, marked);
        QWindowSystemInterface::handleKeyEvent<Sync>(handle, time, QEvent::KeyPress, key, modifiers, {}, marked);
        processEvents();
    }
    // The final release goes to whichever window is active then. The key is noted as released even
    // when no window is left to receive it.
    if ((handle = activeWindowHandle()))
        qt_handleKeyEvent(handle, QEvent::KeyRelease, key, modifiers);
    noteRelease(key);
    processEvents();
}

QList<ShownAlert> alerts()
{
    return AlertPresenter::instance().alerts();
}

std::optional<ShownAlert> alertWithTag(int tag)
{
    return AlertPresenter::instance().alertWithTag(tag);
}

std::optional<ShownAlert> topAlert()
{
    return AlertPresenter::instance().topAlert();
}

bool pressAlertButton(int tag, int index)
{
    const auto alert = alertWithTag(tag);
    return alert && AlertPresenter::instance().pressButton(alert->id, index);
}

bool pressAlertButton(const QString &title)
{
    const auto list = alerts();
    // Alerts are searched from last to first; the first alert with a button of that title has that
    // button pressed.
    for (auto it = list.crbegin(); it != list.crend(); ++it) {
        const qsizetype index = it->buttonTitles.indexOf(title);
        if (index >= 0)
            return AlertPresenter::instance().pressButton(it->id, int(index));
    }
    return false;
}

void advance(qint64 ms)
{
    // The clock moves only when the scheduler in place is a virtual one; posted events are
    // processed in either case.
    if (auto *clock = dynamic_cast<platform::VirtualScheduler *>(&platform::Scheduler::instance()))
        clock->advance(ms);
    processEvents();
}

void processEvents()
{
    // Outside a running event loop, processEvents() leaves deleteLater() requests pending, so they
    // are sent explicitly both before and after.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QImage screenshot(const QString &path)
{
    Window *window = Application::shared().keyWindow();
    // With no key window, the last window is grabbed. The image is saved only when a path is
    // given.
    if (!window)
        window = Application::shared().lastWindow();
    if (!window)
        return {};
    const QImage image = window->grab().toImage();
    if (!path.isEmpty())
        image.save(path);
    return image;
}

QString focusMarkFault(QWidget *stop)
{
    // An empty result means the mark passed every check; any other result describes the first
    // check that failed.
    if (!stop || !showsFocusMark(stop))
        return QStringLiteral("no focus mark");
    QWidget *window = stop->window();
    const QRect shown = shownByParents(stop, window);
    const QRect place(stop->mapTo(window, QPoint()), stop->size());
    const bool own = paintsOwnFocusMark(stop);
    // A stop that paints its own mark is checked within its own rectangle, while the window's ring
    // is checked within focusMarkRect.
    const QRect area = own ? place : focusMarkRect(stop).toAlignedRect();
    const auto text = [](const QRect &r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    if (area.isEmpty() || !shown.contains(area))
        return QStringLiteral("the mark (%1) is cut off by what shows of its parents (%2)").arg(text(area), text(shown));

    // The window there with the mark, and without it (as after a click).
    auto *layer = window->findChild<QWidget *>(QStringLiteral("vlkFocusMark"), Qt::FindDirectChildrenOnly);
    const QImage with = window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    // Clearing the keyboard-focus attribute makes showsFocusMark false, so self-painting stops
    // drop their mark, and hiding the layer removes the ring. Both are restored right after the
    // second grab.
    window->setAttribute(Qt::WA_KeyboardFocusChange, false);
    if (layer)
        layer->hide();
    const QImage without = window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    window->setAttribute(Qt::WA_KeyboardFocusChange, true);
    if (layer)
        layer->show();
    if (with.isNull() || with.size() != without.size())
        return QStringLiteral("the mark could not be grabbed");
    const QRect pixels = with.rect();
    const auto differs = [&](const QPoint &at) {
        if (!pixels.contains(at))
            return false;
        const QColor a = with.pixelColor(at);
        const QColor b = without.pixelColor(at);
        // The summed channel difference must reach 96. Example: (10,20,30) against (60,70,30) sums
        // to 100 and counts as changed.
        return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) >= 96;
    };
    if (own) {
        for (int y = 0; y < pixels.height(); ++y) {
            for (int x = 0; x < pixels.width(); ++x) {
                if (differs({x, y}))
                    return {};
            }
        }
        return QStringLiteral("the mark it paints cannot be seen");
    }
    // All along its line: at each point, the ring or its halo stands out.
    const QPainterPath line = focusMarkPath(stop).translated(-area.topLeft());
    // The line is sampled at 96 points, each searched over a 5 by 5 neighbourhood. Up to 96/20 = 4
    // points may show no change.
    constexpr int kPoints = 96;
    int unseen = 0;
    for (int i = 0; i < kPoints; ++i) {
        const QPoint at = line.pointAtPercent(qreal(i) / kPoints).toPoint();
        bool seen = false;
        for (int dy = -2; dy <= 2 && !seen; ++dy) {
            for (int dx = -2; dx <= 2 && !seen; ++dx)
                seen = differs(at + QPoint(dx, dy));
        }
        unseen += seen ? 0 : 1;
    }
    if (unseen > kPoints / 20)
        return QStringLiteral("the mark cannot be seen at %1 of %2 points of its line").arg(unseen).arg(kPoints);
    // Room all around (the mark cut on no side): the stop itself, its
    // rounded shape, is left as it was.
    const int margin = place.left() - area.left();
    // This runs only when the mark reaches the same margin past the stop on all four sides, that
    // is, when no parent clipped it.
    if (margin > 0 && place.top() - area.top() == margin && area.right() - place.right() == margin
        && area.bottom() - place.bottom() == margin) {
        const QRect inside = place.translated(-area.topLeft());
        const qreal radius = focusMarkRadius(stop);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(inside), radius, radius);
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) {
                // Pixel centres inside the stop's rounded shape must be unchanged, so a ring drawn
                // onto the stop itself is reported with its first changed pixel.
                if (shape.contains(QPointF(x + 0.5, y + 0.5)) && differs({x, y}))
                    return QStringLiteral("the mark is drawn over the stop itself at %1,%2").arg(x).arg(y);
            }
        }
    }
    return {};
}

} // namespace kit::test
