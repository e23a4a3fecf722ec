// Tab reaches what a click reaches, on every screen the headless walk shows:
// the walk's own steps (program/all_areas.h) run in-process at 375 wide, and
// after each step the keys go through the window: Tab from the window walks
// the ring of stops in reading order (kit::readingOrder), each stop reached
// shows the focus mark whole (kit::test::focusMarkFault) and is in sight, Shift+Tab from it goes back to the
// stop before and Tab again forward, and every control a click can use is
// reached.
//
// What a click can use is found by trying, not from what the code marks as
// a stop (kit::setClickableByKeys, a row's answer to
// tableView_tapActsOnRowAtIndexPath), so that a control never offered to
// the keys shows: a button, a field that takes the focus on a click, a view
// with a tap recogniser, a widget that says it handles its own clicks
// (platform/ui/gesture_arena.h), a widget whose own handler takes a press
// of the left button (the press sent to it alone and let go at once far
// from it, as a drag that takes a press over lets it go), and a row of a
// table that allows selection whose tap through the window changes
// something (a screen pushed or presented, a request, an alert, a toast, a
// panel or overlay, an address opened, a text copied), undone before the
// walk goes on. Rows are tried where they are in sight
// and Tab does not walk to them already.
//
// Left out: what is covered (a panel or an alert over it, or anything
// outside the panel that has the keys, and that panel's dimmed background),
// what is switched off or read-only, a background whose tap only dismisses
// or closes (Esc does that), a toast (it takes the touches only so that
// nothing under it gets them), the first-launch guide's pages (a press only
// drags them; the arrow keys turn them), the inside of web pages, the root
// tab bar, a field's own clear button and a bar whose clicks are its own
// only so that they go nowhere else. The walk runs in parts, each checking
// every few steps, side by side under ctest.
#include "tests/support/app_fixture.h"
#include "tests/support/screen_probes.h"

#include "app/launch/app_delegate.h"
#include "platform/kit/alert.h"
#include "platform/kit/key_navigation.h"
#include "platform/kit/keyboard_stops.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/progress_hud.h"
#include "platform/kit/tab_bar_controller.h"
#include "platform/kit/view_controller.h"
#include "platform/kit/window.h"
#include "platform/ui/gesture_arena.h"
#include "platform/ui/table_view.h"
#include "platform/ui/tap_gesture.h"
#include "platform/ui/web_view.h"
#include "program/all_areas.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QtTest>

#include <optional>

using test_support::AppFixture;

namespace {

constexpr int kParts = 4;
// More stops than any screen has: a ring not closed by then is reported.
constexpr int kMostStops = 120;

QString describe(const QWidget *widget)
{
    if (!widget)
        return QStringLiteral("(nothing)");
    QString text;
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        text = button->text();
    else if (const auto *field = qobject_cast<const QLineEdit *>(widget))
        text = field->placeholderText();
    QStringList path;
    for (const QWidget *w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        if (!w->objectName().isEmpty())
            path.prepend(w->objectName());
    }
    return QStringLiteral("%1 \"%2\" [%3]")
        .arg(QString::fromLatin1(widget->metaObject()->className()), text, path.join(QLatin1Char('/')));
}

// What stays the same of a stop while its table hands its cells to other
// rows as it scrolls: the row, and the way from the row's cell down.
QString identity(const QWidget *widget)
{
    if (!widget)
        return QStringLiteral("(nothing)");
    QStringList way;
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (const auto *cell = qobject_cast<const platform::TableViewCell *>(w)) {
            for (const QWidget *up = cell->parentWidget(); up; up = up->parentWidget()) {
                const auto *table = qobject_cast<const platform::TableView *>(up);
                platform::IndexPath row;
                if (table && table->indexPathForCell(cell, &row)) {
                    way.prepend(QStringLiteral("%1/row %2.%3").arg(identity(table)).arg(row.section).arg(row.row));
                    return way.join(QLatin1Char('/'));
                }
            }
        }
        if (const QWidget *parent = w->parentWidget())
            way.prepend(QString::number(parent->children().indexOf(const_cast<QWidget *>(w))));
    }
    // Not in a row: the widget itself.
    return QString::number(quintptr(widget), 16);
}

// A tap recogniser of `widget` whose tap only dismisses or closes.
bool isBackgroundTap(const QWidget *widget)
{
    const auto taps = widget->findChildren<platform::TapGestureRecognizer *>(Qt::FindDirectChildrenOnly);
    return !taps.isEmpty() && std::all_of(taps.cbegin(), taps.cend(), [](const platform::TapGestureRecognizer *tap) {
        return !tap->isEnabled() || !tap->isReachedByKeys();
    });
}

bool isLeftOut(const QWidget *widget)
{
    if (widget->testAttribute(Qt::WA_TransparentForMouseEvents) || qobject_cast<const QAbstractScrollArea *>(widget))
        return true;
    // A scroll bar shows only while scrolling, as on the phone; the wheel
    // and Tab scroll.
    if (qobject_cast<const QScrollBar *>(widget))
        return true;
    // A field's own clear button is the field's.
    if (qobject_cast<const QLineEdit *>(widget->parentWidget()))
        return true;
    // A field a click does not put the cursor in, or read-only.
    if (platform::gestures::isTextInput(widget)) {
        if (!(widget->focusPolicy() & Qt::ClickFocus))
            return true;
        if (const auto *line = qobject_cast<const QLineEdit *>(widget); line && line->isReadOnly())
            return true;
        if (const auto *text = qobject_cast<const QTextEdit *>(widget); text && text->isReadOnly())
            return true;
        if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget); plain && plain->isReadOnly())
            return true;
    }
    if (isBackgroundTap(widget))
        return true;
    // A toast takes the touches only so that nothing under it gets them.
    if (qobject_cast<const kit::ProgressHud *>(widget))
        return true;
    // The first-launch guide's pages: a press only drags them (the arrow
    // keys turn them).
    if (widget->inherits("KSGuideCollectionView"))
        return true;
    // The chat's bar owns the clicks on its background so that they end
    // nowhere else; its buttons are the controls.
    if (widget->objectName() == QStringLiteral("DXMessageToolBar"))
        return true;
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->testAttribute(Qt::WA_TransparentForMouseEvents) || qobject_cast<const platform::WebView *>(w)
            || qobject_cast<const kit::TabBar *>(w))
            return true;
    }
    return false;
}

// Whether something of `widget` is in the window or can be scrolled there.
bool canBeSeen(const QWidget *widget, const QWidget *window)
{
    QRect place = widget->rect();
    for (const QWidget *w = widget; w != window; w = w->parentWidget()) {
        const QWidget *parent = w->parentWidget();
        if (!parent)
            return false;
        place.translate(w->pos());
        const auto *area = qobject_cast<const QScrollArea *>(parent->parentWidget());
        place = area && area->viewport() == parent && area->widget() == w ? parent->rect() : place & parent->rect();
        if (place.isEmpty())
            return false;
    }
    return true;
}

// While a panel has the keys, what lies outside it waits for it to close
// (Esc closes it first), and its dimmed background, a button that takes no
// focus and covers the whole panel, closes it on a click as Esc does.
bool isOutsideKeyPanel(const QWidget *widget, const QWidget *window)
{
    const QWidget *panel = kit::keyPanel(window);
    if (!panel)
        return false;
    if (widget != panel && !panel->isAncestorOf(widget))
        return true;
    const auto *button = qobject_cast<const QAbstractButton *>(widget);
    return button && button->focusPolicy() == Qt::NoFocus && button->parentWidget() == panel
           && button->geometry().contains(panel->rect());
}

// Whether the handler of `widget` itself takes a press of the left button
// at its middle. The press goes to the widget alone (no filter and no
// parent sees it, and the focus stays), and is let go at once far above it,
// as a drag that takes a press over lets it go
// (platform::gestures::cancelPress): nothing is clicked.
bool takesPressItself(QWidget *widget)
{
    const QPointF middle = QRectF(widget->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, middle, widget->mapToGlobal(middle), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    press.setAccepted(true);
    QPointer<QWidget> alive(widget);
    static_cast<QObject *>(widget)->event(&press);
    const bool taken = press.isAccepted();
    if (alive) {
        // Straight above, so that no page turns sideways either.
        const QPointF far(middle.x(), middle.y() - 1e6);
        QMouseEvent release(QEvent::MouseButtonRelease, far, widget->mapToGlobal(far), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        static_cast<QObject *>(widget)->event(&release);
    }
    return taken;
}

// Whether a click can reach `widget` on the screen now.
bool canBeClicked(const QWidget *widget, const QWidget *window)
{
    return widget->isVisible() && widget->isEnabled() && !isOutsideKeyPanel(widget, window) && !isLeftOut(widget)
           && kit::isReachable(widget) && canBeSeen(widget, window);
}

// A control a click can use, as the walk will know it.
struct Control
{
    QPointer<QWidget> widget;
    QString id;
    QString text;
    // A row is looked for by its place, whatever cell shows it by then.
    bool row = false;
};

Control controlOf(QWidget *widget, bool row = false)
{
    return {widget, identity(widget), describe(widget), row};
}

// The controls on the screen now that are no rows.
QList<Control> clickable(QWidget *window)
{
    QList<Control> found;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (qobject_cast<platform::TableViewCell *>(widget) || !canBeClicked(widget, window))
            continue;
        if (platform::gestures::handlesOwnClicks(widget) || takesPressItself(widget))
            found.append(controlOf(widget));
    }
    return found;
}

// What a tap can change, seen from outside the screen.
struct Scene
{
    int tab = -1;
    QPointer<kit::ViewController> top;
    QPointer<QWidget> panel;
    QList<QWidget *> layers;
    qsizetype alerts = 0;
    qsizetype requests = 0;
    qsizetype urls = 0;
    qsizetype copies = 0;
    bool toast = false;

    static Scene of(AppFixture &phone, const launch::WalkContext &walk)
    {
        Scene scene;
        kit::TabBarController *tabs = walk.rootTabs();
        scene.tab = tabs ? tabs->selectedIndex() : -1;
        scene.top = walk.topScreen();
        scene.panel = kit::keyPanel(&phone.kit.window());
        for (QObject *child : phone.kit.window().children()) {
            auto *layer = qobject_cast<QWidget *>(child);
            if (layer && layer->isVisible() && layer->objectName() != QStringLiteral("vlkFocusMark"))
                scene.layers.append(layer);
        }
        scene.alerts = kit::test::alerts().size();
        scene.requests = phone.fx.server().requests().size();
        scene.urls = phone.opener.openedUrls().size();
        scene.copies = phone.pasteboard.history().size();
        scene.toast = !test_support::toastTexts(phone).isEmpty();
        return scene;
    }

    // Whether the screen shown is another (or has something laid over it).
    [[nodiscard]] bool movedFrom(const Scene &before) const
    {
        return tab != before.tab || top != before.top || panel != before.panel || layers != before.layers
               || alerts != before.alerts || (toast && !before.toast);
    }
    [[nodiscard]] bool differsFrom(const Scene &before) const
    {
        return movedFrom(before) || requests != before.requests || urls != before.urls || copies != before.copies;
    }
};

// Brings the phone back to the screen of `before`: alerts and toasts go,
// panels close, a screen pushed or presented goes, the tab comes back.
void undo(AppFixture &phone, const launch::WalkContext &walk, const Scene &before)
{
    for (int round = 0; round < 6 && Scene::of(phone, walk).movedFrom(before); ++round) {
        kit::AlertPresenter::instance().dismissAll();
        for (int i = 0; i < 10 && !test_support::toastTexts(phone).isEmpty(); ++i)
            kit::test::advance(500);
        if (QWidget *panel = kit::keyPanel(&phone.kit.window()); panel && panel != before.panel)
            kit::test::keyThroughWindow(Qt::Key_Escape);
        kit::TabBarController *tabs = walk.rootTabs();
        if (tabs && before.tab >= 0 && tabs->selectedIndex() != before.tab)
            tabs->setSelectedIndex(before.tab);
        if (before.top && walk.topScreen() != before.top) {
            if (before.top->presentedViewController())
                before.top->dismissViewControllerAnimated_completion(false);
            else if (kit::NavigationController *stack = before.top->navigationController())
                stack->popToViewController_animated(before.top, false);
        }
        (void)test_support::settle(phone);
    }
}

// A point of `cell` in sight where a click is the row's own (no control of
// the row lies under it), in the cell's coordinates; the middle first.
std::optional<QPoint> rowsOwnPoint(platform::TableViewCell *cell, const platform::TableView *table,
                                   const QWidget *window)
{
    const QRect sight(table->viewport()->mapTo(window, QPoint()), table->viewport()->size());
    const QRect shown = sight & QRect(cell->mapTo(window, QPoint()), cell->size());
    if (shown.isEmpty())
        return std::nullopt;
    const auto owns = [&](QPoint at) {
        QWidget *under = window->childAt(at);
        return under && (under == cell || cell->isAncestorOf(under))
               && !platform::gestures::clickOwnerBelow(under, cell);
    };
    if (owns(shown.center()))
        return cell->mapFrom(window, shown.center());
    for (int y = shown.top() + 2; y < shown.bottom(); y += 6) {
        for (int x = shown.left() + 2; x < shown.right(); x += 6) {
            if (owns(QPoint(x, y)))
                return cell->mapFrom(window, QPoint(x, y));
        }
    }
    return std::nullopt;
}

// The rows in sight that Tab does not walk to, of tables that allow
// selection, whose tap through the window changes something; each tap is
// undone before the next.
QList<Control> rowsThatAct(AppFixture &phone, const launch::WalkContext &walk)
{
    QWidget *window = &phone.kit.window();
    // The first click would end the editing of a field, and what that sets
    // off (a toast for a wrong amount) is not the row's: it ends here, as
    // the walk of the ring ends it.
    window->setFocus(Qt::OtherFocusReason);
    (void)test_support::settle(phone);
    for (int i = 0; i < 10 && !test_support::toastTexts(phone).isEmpty(); ++i)
        kit::test::advance(500);
    QList<QPointer<platform::TableViewCell>> rows;
    for (platform::TableView *table : window->findChildren<platform::TableView *>()) {
        if (!table->allowsSelection() || !canBeClicked(table->viewport(), window))
            continue;
        for (platform::TableViewCell *cell : table->visibleCells())
            rows.append(cell);
    }
    QList<Control> found;
    for (const QPointer<platform::TableViewCell> &cell : std::as_const(rows)) {
        if (!cell || !canBeClicked(cell, window) || kit::readingOrder(window).contains(cell.data()))
            continue;
        platform::TableView *table = cell->tableView();
        platform::IndexPath row;
        if (!table || !table->indexPathForCell(cell, &row))
            continue;
        const std::optional<QPoint> point = rowsOwnPoint(cell, table, window);
        if (!point)
            continue;
        const Control control = controlOf(cell, true);
        const Scene before = Scene::of(phone, walk);
        kit::test::clickThroughWindow(cell, *point);
        (void)test_support::settle(phone);
        const bool acted = Scene::of(phone, walk).differsFrom(before);
        if (acted)
            found.append(control);
        undo(phone, walk, before);
    }
    return found;
}

// Whether something of `widget` is in sight, inside all its parents.
bool inSight(const QWidget *widget, const QWidget *window)
{
    QRect place = widget->rect();
    for (const QWidget *w = widget; w && w != window; w = w->parentWidget()) {
        place.translate(w->pos());
        if (w->parentWidget())
            place &= w->parentWidget()->rect();
    }
    return !place.isEmpty();
}

// Whether the window draws the mark over `stop`, or `stop` draws its own.
bool markShown(const QWidget *stop, const QWidget *window)
{
    if (!kit::showsFocusMark(stop))
        return false;
    if (kit::paintsOwnFocusMark(stop))
        return true;
    const auto *mark = window->findChild<QWidget *>(QStringLiteral("vlkFocusMark"), Qt::FindDirectChildrenOnly);
    if (!mark || !mark->isVisible())
        return false;
    // Nothing shown above it.
    const QObjectList &layers = window->children();
    for (qsizetype i = layers.indexOf(const_cast<QWidget *>(mark)) + 1; i < layers.size(); ++i) {
        const auto *layer = qobject_cast<const QWidget *>(layers.at(i));
        if (layer && layer->isVisible())
            return false;
    }
    return true;
}

// Whether `to` comes right after (before, for Shift+Tab) the stop known as
// `fromId` in the ring as it is now: a Tab that scrolls a table brings other
// rows into the ring.
bool follows(const QWidget *window, const QString &fromId, const QWidget *to, bool forward)
{
    QStringList ids;
    for (const QWidget *stop : kit::readingOrder(window))
        ids.append(identity(stop));
    const qsizetype at = ids.indexOf(fromId);
    if (at < 0)
        return false;
    return ids.at((at + (forward ? 1 : -1) + ids.size()) % ids.size()) == identity(to);
}

// Walks the ring of the screen shown; what does not hold goes into `found`.
void walkRing(AppFixture &phone, const launch::WalkContext &walk, const QString &context, QStringList &found)
{
    QWidget *window = &phone.kit.window();
    // A key that sets off a toast (a field left with a wrong amount) is
    // followed by the toast's time: while up, it takes the touches and so
    // the keys.
    const auto key = [&phone](Qt::KeyboardModifiers modifiers) {
        kit::test::keyThroughWindow(Qt::Key_Tab, modifiers);
        for (int i = 0; i < 10 && !test_support::toastTexts(phone).isEmpty(); ++i)
            kit::test::advance(500);
    };
    const QList<Control> expected = clickable(window) + rowsThatAct(phone, walk);
    const qsizetype alertsBefore = kit::test::alerts().size();
    window->setFocus(Qt::OtherFocusReason);
    QStringList reached;
    QString first;
    bool ended = false;
    for (int step = 0; step < kMostStops; ++step) {
        QWidget *before = QApplication::focusWidget();
        const QString beforeId = identity(before);
        const QList<QWidget *> order = kit::readingOrder(window);
        if (order.isEmpty()) {
            if (!expected.isEmpty())
                found.append(context + QStringLiteral("no stop at all"));
            break;
        }
        const qsizetype at = order.indexOf(before);
        QWidget *next = order.at(at < 0 ? 0 : (at + 1) % order.size());
        const QString nextId = identity(next);
        const QString nextText = describe(next);
        key(Qt::NoModifier);
        // A field that answers the keys with an alert (a tail product's
        // fixed amount) hands the ring to the alert: the screen ends there.
        if (kit::test::alerts().size() > alertsBefore) {
            ended = true;
            break;
        }
        QWidget *now = QApplication::focusWidget();
        const QString nowId = identity(now);
        if (nowId != nextId && !follows(window, beforeId, now, true)) {
            found.append(context + QStringLiteral("Tab from %1 went to %2, not %3")
                                       .arg(describe(before), describe(now), nextText));
            break;
        }
        if (nowId == first)
            break;
        if (first.isEmpty())
            first = nowId;
        reached.append(nowId);
        if (!markShown(now, window))
            found.append(context + QStringLiteral("no focus mark on %1").arg(describe(now)));
        else if (const QString fault = kit::test::focusMarkFault(now); !fault.isEmpty())
            found.append(context + QStringLiteral("the focus mark of %1 does not show whole: %2").arg(describe(now), fault));
        if (!inSight(now, window))
            found.append(context + QStringLiteral("an invisible stop: %1").arg(describe(now)));
        if (at >= 0) {
            key(Qt::ShiftModifier);
            QWidget *back = QApplication::focusWidget();
            if (identity(back) != beforeId && !follows(window, nowId, back, false)) {
                found.append(context + QStringLiteral("Shift+Tab from %1 went to %2, not back to %3")
                                           .arg(describe(now), describe(QApplication::focusWidget()), beforeId));
                break;
            }
            key(Qt::NoModifier);
            if (identity(QApplication::focusWidget()) != nowId) {
                found.append(context + QStringLiteral("Tab after Shift+Tab went to %1, not %2")
                                           .arg(describe(QApplication::focusWidget()), nowId));
                break;
            }
        }
        if (step == kMostStops - 1)
            found.append(context + QStringLiteral("the ring did not close within %1 stops").arg(kMostStops));
    }
    for (const Control &control : expected) {
        if (ended)
            break;
        // What went meanwhile (a page of the guide turned) is no fault; a
        // row stays, whatever cell shows it.
        if ((control.widget || control.row) && !reached.contains(control.id))
            found.append(context + QStringLiteral("Tab never reached %1").arg(control.text));
    }
    kit::AlertPresenter::instance().dismissAll();
    window->setFocus(Qt::OtherFocusReason);
}

// A click through the window on the code button `button` from another field
// of its form, as a person clicks after typing a phone number: the keys go to
// `codeField`, and a digit typed at once lands there. What went wrong, or
// nothing.
QString clickGivesCodeField(QAbstractButton *button, QLineEdit *codeField)
{
    if (!button->isEnabled() || !kit::isReachable(button))
        return QStringLiteral("the button was not ready again after its countdown");
    for (QWidget *widget : kit::readingOrder(button->window())) {
        auto *other = qobject_cast<QLineEdit *>(widget);
        if (other && other != codeField && kit::test::clickThroughWindow(other))
            break;
    }
    if (!kit::test::clickThroughWindow(button))
        return QStringLiteral("a click did not reach the button");
    if (QApplication::focusWidget() != codeField)
        return QStringLiteral("a click took the keys to %1").arg(describe(QApplication::focusWidget()));
    const QString before = codeField->text();
    if (before.size() < codeField->maxLength()) {
        kit::test::typeThroughWindow(QStringLiteral("7"));
        if (codeField->text() != before + QStringLiteral("7"))
            return QStringLiteral("the digit typed after the click went to %1").arg(describe(QApplication::focusWidget()));
    }
    return {};
}

} // namespace

class TestWalkTab final : public QObject
{
    Q_OBJECT

    // The whole walk, the ring checked after every `kParts`th step from
    // `part` on.
    void walkPart(int part)
    {
        AppFixture phone(QSize(375, 667));
        phone.showRoot(true);
        AppDelegate delegate(&phone.kit.window());
        const launch::WalkContext walk(delegate);
        const QList<launch::WalkStep> steps = allWalkSteps(walk);
        QVERIFY(!steps.isEmpty());
        QStringList found;
        int checked = 0;
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const launch::WalkStep &step = steps.at(i);
            const bool shown = step.action();
            QVERIFY2(test_support::settle(phone), qPrintable(step.name));
            if (!shown || !step.screenshot || i % kParts != part)
                continue;
            ++checked;
            walkRing(phone, walk, step.name + QStringLiteral(": "), found);
            QVERIFY2(test_support::settle(phone), qPrintable(step.name));
        }
        qInfo("%d screens checked", checked);
        kit::AlertPresenter::instance().dismissAll();
        // One line each: a test message is cut short.
        for (const QString &line : std::as_const(found))
            qWarning("%s", qPrintable(line));
        QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("%1 faults (listed above)").arg(found.size())));
    }

private slots:
    // Space on "获取验证码" reached by Tab sends the code request, and as the
    // countdown switches the button off the keys go to the form's code
    // field, on every form of the walk that has the button; a focus moved on
    // from there stays where it is while the countdown runs. Once the
    // countdown has ended, a click on the button from another field hands
    // the keys to the code field too: the code typed at once lands there.
    void codeButtonHandsKeysToItsField()
    {
        AppFixture phone(QSize(375, 667));
        phone.showRoot(true);
        AppDelegate delegate(&phone.kit.window());
        const launch::WalkContext walk(delegate);
        QWidget *window = &phone.kit.window();
        QStringList found;
        QStringList forms;
        for (const launch::WalkStep &step : allWalkSteps(walk)) {
            const bool shown = step.action();
            QVERIFY2(test_support::settle(phone), qPrintable(step.name));
            if (!shown || !step.screenshot)
                continue;
            QAbstractButton *button = nullptr;
            for (QAbstractButton *candidate : window->findChildren<QAbstractButton *>()) {
                if (kit::buttonTitle(candidate) == QStringLiteral("获取验证码") && candidate->isVisible())
                    button = candidate;
            }
            if (!button)
                continue;
            // A form that waits for a phone number gets one.
            if (!button->isEnabled()) {
                for (QLineEdit *phoneField : window->findChildren<QLineEdit *>()) {
                    if (phoneField->placeholderText().contains(QStringLiteral("手机号")) && kit::isReachable(phoneField)
                        && phoneField->text().isEmpty() && kit::test::clickThroughWindow(phoneField)) {
                        kit::test::typeThroughWindow(QStringLiteral("13812345678"));
                        break;
                    }
                }
            }
            if (!kit::isReachable(button))
                continue;
            window->setFocus(Qt::OtherFocusReason);
            for (int i = 0; i < kMostStops && QApplication::focusWidget() != button; ++i)
                kit::test::keyThroughWindow(Qt::Key_Tab);
            if (QApplication::focusWidget() != button) {
                found.append(step.name + QStringLiteral(": Tab never reached 获取验证码"));
                continue;
            }
            forms.append(step.name);
            kit::test::keyThroughWindow(Qt::Key_Space);
            QVERIFY2(test_support::settle(phone), qPrintable(step.name));
            auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            if (!field || !field->placeholderText().contains(QStringLiteral("验证码"))) {
                found.append(step.name + QStringLiteral(": the keys went to %1").arg(describe(QApplication::focusWidget())));
            } else {
                kit::test::keyThroughWindow(Qt::Key_Tab, Qt::ShiftModifier);
                QWidget *moved = QApplication::focusWidget();
                kit::test::advance(3000);
                QVERIFY2(test_support::settle(phone), qPrintable(step.name));
                if (QApplication::focusWidget() != moved)
                    found.append(step.name + QStringLiteral(": a tick took the keys to %1")
                                                 .arg(describe(QApplication::focusWidget())));
                kit::AlertPresenter::instance().dismissAll();
                kit::test::advance(61000);
                QVERIFY2(test_support::settle(phone), qPrintable(step.name));
                if (const QString fault = clickGivesCodeField(button, field); !fault.isEmpty())
                    found.append(step.name + QStringLiteral(": ") + fault);
            }
            kit::AlertPresenter::instance().dismissAll();
            window->setFocus(Qt::OtherFocusReason);
        }
        qInfo("pressed on: %s", qPrintable(forms.join(QStringLiteral(", "))));
        for (const QString &line : std::as_const(found))
            qWarning("%s", qPrintable(line));
        QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("%1 faults (listed above)").arg(found.size())));
        QVERIFY(forms.size() >= 4);
    }

    void part0() { walkPart(0); }
    void part1() { walkPart(1); }
    void part2() { walkPart(2); }
    void part3() { walkPart(3); }
};

QTEST_MAIN(TestWalkTab)
#include "tst_walk_tab.moc"
