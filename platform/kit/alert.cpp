/*
 * Turns AlertView and AlertController into a ShownAlert plus one answer callback per button, and
 * hands both to the single AlertPresenter. The presenter numbers each alert, keeps the alerts as a
 * stack of entries, and builds a dimmed AlertOverlay over a host Window. A click, a key on the
 * overlay, or a test's pressButton() ends in take(). take() removes the entry, hides the overlay
 * and schedules it for deletion, moves focus to the new top, and emits alertDismissed; only after
 * that does the answer run. An entry has no widget when no Window could host it, until
 * showPendingOn() builds one.
 */
#include "platform/kit/alert.h"

#include "platform/kit/application.h"
#include "platform/kit/key_navigation.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/window.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <algorithm>

namespace kit {

namespace {
// The box is at most this wide. A narrower window gives it the window width less both margins,
// never below 0.
constexpr int kAlertWidth = 270;
// Space kept between the box and the window's edges.
constexpr int kWindowMargin = 10;
// These four must match the contents margins and spacing that makeWidget gives the box's layout.
// layoutBox() recomputes the box height from them, so changing only one side makes the computed
// height disagree with the layout.
constexpr int kBoxMarginX = 16;
constexpr int kBoxMarginTop = 18;
constexpr int kBoxMarginBottom = 10;
constexpr int kBoxSpacing = 8;
// A message area never shrinks below this, however small the window.
constexpr int kMinimumMessageHeight = 44;

// A dimmed layer over the window that takes every touch, with the alert box.
// The box is as tall as its texts need, but never taller than the window: a
// long message then scrolls between the title and the buttons, which stay in
// sight. While it is the topmost alert it holds the keyboard focus: Esc and
// Enter press the buttons the alert names for them.
class AlertOverlay final : public QWidget
{
public:
    // The box is reparented to the overlay; title, message and buttons stay children of the box.
    // title and message are null when the alert has none.
    AlertOverlay(QWidget *box, QWidget *title, QScrollArea *message, QWidget *buttons, bool actionSheet)
        : m_box(box), m_title(title), m_message(message), m_buttons(buttons), m_actionSheet(actionSheet)
    {
        setObjectName(QStringLiteral("alertOverlay"));
        box->setParent(this);
    }

    // `press` receives a button index. An index of -1 means that key presses nothing; both stay -1
    // until this is called.
    void answerKeys(std::function<void(int button)> press, int escapeIndex, int defaultIndex)
    {
        m_press = std::move(press);
        m_escape = escapeIndex;
        m_default = defaultIndex;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Black at alpha 102 of 255 dims the whole window under the overlay.
        painter.fillRect(rect(), QColor(0, 0, 0, 102));
    }

    // Each resize lays the box out again, so the box follows the window's size.
    void resizeEvent(QResizeEvent *) override { layoutBox(); }

    void keyPressEvent(QKeyEvent *event) override
    {
        // A button Tab reached answers Enter itself.
        if (QAbstractButton *focused = focusedButton(); focused && isEnterKey(event) && isAncestorOf(focused)) {
            // A held Enter is accepted but clicks only once, so repeats cannot fall through to
            // alerts stacked below.
            event->accept();
            if (!event->isAutoRepeat())
                focused->click();
            return;
        }
        // A held key answers one alert, not every alert stacked below it. An
        // Esc that presses nothing (the alert's cancel acts) stays with the
        // alert all the same.
        if (event->key() == Qt::Key_Escape) {
            event->accept();
            if (!event->isAutoRepeat() && m_escape >= 0 && m_press)
                m_press(m_escape);
            return;
        }
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        // A repeated Enter, or an alert with no default button, yields -1 and falls to the base
        // handler, which passes the key on to the parent.
        const int button = enter && !event->isAutoRepeat() ? m_default : -1;
        if (button < 0 || !m_press) {
            QWidget::keyPressEvent(event);
            return;
        }
        event->accept();
        // pressButton() only schedules this overlay's deletion, so the overlay is still alive when
        // this handler returns.
        m_press(button);
    }

private:
    void layoutBox()
    {
        // Worked example for a 375x667 window: width = min(270, 355) = 270, so inner = 238.
        const int width = qMax(0, qMin(kAlertWidth, this->width() - 2 * kWindowMargin));
        const int inner = qMax(0, width - 2 * kBoxMarginX);
        int chrome = kBoxMarginTop + kBoxMarginBottom;
        int parts = 0;
        if (m_title) {
            // The wrapped title always gets its full height and never scrolls; only the message
            // gives way when space is short.
            m_title->setFixedHeight(m_title->heightForWidth(inner));
            chrome += m_title->height();
            ++parts;
        }
        m_buttons->setFixedHeight(m_buttons->sizeHint().height());
        chrome += m_buttons->height();
        ++parts;
        int messageHeight = 0;
        if (m_message) {
            ++parts;
            const int needed = m_message->widget()->heightForWidth(inner);
            // Example: chrome 28 + title 21 + buttons 44 = 93, with three parts. Then room = 667 -
            // 20 - 93 - 16 = 538, so a message needing 600 px gets 538 and scrolls.
            const int room = height() - 2 * kWindowMargin - chrome - (parts - 1) * kBoxSpacing;
            // When room is tiny or negative, the message still gets min(needed, 44). For example,
            // room 20 with needed 100 gives 44, and room 20 with needed 30 gives 30. The box may
            // then be taller than the window.
            messageHeight = qMax(qMin(needed, room), qMin(needed, kMinimumMessageHeight));
            m_message->setFixedHeight(messageHeight);
        }
        const int boxHeight = chrome + (parts - 1) * kBoxSpacing + messageHeight;
        // An action sheet sits at the bottom above the margin; other alerts are centred. The clamp
        // keeps an oversized box's top at 0.
        const int y = m_actionSheet ? height() - boxHeight - kWindowMargin : (height() - boxHeight) / 2;
        m_box->setGeometry((this->width() - width) / 2, qMax(0, y), width, boxHeight);
    }

    QWidget *m_box;
    QWidget *m_title;
    QScrollArea *m_message;
    QWidget *m_buttons;
    bool m_actionSheet;
    std::function<void(int)> m_press;
    int m_escape = -1;
    int m_default = -1;
};

// The first button that neither cancels nor destroys; else the cancel one.
int defaultButton(int count, int cancelIndex, const QList<int> &destructive = {})
{
    // Examples: count 3, cancel 0, destructive {1} gives 2. With a single cancel button, Enter
    // presses it. With no buttons at all, the result is -1.
    for (int i = 0; i < count; ++i) {
        if (i != cancelIndex && !destructive.contains(i))
            return i;
    }
    return cancelIndex;
}
} // namespace

// When the delegate is a QObject, the QPointer notices its destruction. Otherwise m_delegateObject
// stays null and the raw pointer is called as it is.
AlertView::AlertView(QString title, QString message, AlertViewDelegate *delegate, QString cancelButtonTitle,
                     QStringList otherButtonTitles)
    : m_title(std::move(title)), m_message(std::move(message)), m_delegate(delegate),
      m_delegateObject(dynamic_cast<QObject *>(delegate)), m_cancel(std::move(cancelButtonTitle)),
      m_others(std::move(otherButtonTitles))
{
}

QStringList AlertView::buttonTitles() const
{
    // Only a null cancel title means there is no cancel button. An empty but non-null title still
    // makes a button at index 0, matching cancelButtonIndex().
    QStringList titles;
    if (!m_cancel.isNull())
        titles.append(m_cancel);
    titles.append(m_others);
    return titles;
}

QString AlertView::buttonTitleAtIndex(int index) const
{
    const QStringList titles = buttonTitles();
    // An out-of-range index gives a null QString.
    return index >= 0 && index < titles.size() ? titles.at(index) : QString();
}

int AlertView::show() const
{
    ShownAlert shown;
    shown.tag = m_tag;
    shown.title = m_title;
    shown.message = m_message;
    shown.messageAlignment = m_alignment;
    shown.buttonTitles = buttonTitles();
    shown.cancelIndex = cancelButtonIndex();
    shown.escapeIndex = m_cancelActs ? -1 : shown.cancelIndex;
    // An AlertView has no destructive buttons. With a cancel button and others, Enter presses
    // index 1; with only the cancel button, it presses 0.
    shown.defaultIndex = defaultButton(int(shown.buttonTitles.size()), shown.cancelIndex);
    QList<std::function<void()>> answers;
    // This is decided once, at show() time. A delegate that was a live QObject then is skipped if
    // it is destroyed before the press.
    const bool weak = !m_delegateObject.isNull();
    for (int i = 0; i < shown.buttonTitles.size(); ++i) {
        // Each answer holds its own copy of the alert, so the delegate receives the alert as it
        // was when shown; a later setTag() on the original does not reach it.
        answers.append([copy = *this, weak, i] {
            if (!copy.m_delegate || (weak && copy.m_delegateObject.isNull()))
                return;
            copy.m_delegate->alertView_clickedButtonAtIndex(copy, i);
        });
    }
    return AlertPresenter::instance().show(shown, answers);
}

AlertAction AlertAction::actionWithTitle_style_handler(const QString &title, AlertActionStyle style,
                                                       std::function<void()> handler)
{
    return AlertAction{title, style, std::move(handler)};
}

AlertController AlertController::alertControllerWithTitle_message_preferredStyle(const QString &title,
                                                                                 const QString &message, Style style)
{
    AlertController controller;
    controller.m_title = title;
    controller.m_message = message;
    controller.m_style = style;
    return controller;
}

int AlertController::present() const
{
    ShownAlert shown;
    shown.title = m_title;
    shown.message = m_message;
    shown.actionSheet = m_style == Style::ActionSheet;
    QList<std::function<void()>> answers;
    QList<int> destructive;
    for (const AlertAction &action : m_actions) {
        // Only the first Cancel-style action becomes the cancel button for Esc; any later ones are
        // ordinary buttons.
        if (action.style == AlertActionStyle::Cancel && shown.cancelIndex < 0)
            shown.cancelIndex = int(shown.buttonTitles.size());
        if (action.style == AlertActionStyle::Destructive)
            destructive.append(int(shown.buttonTitles.size()));
        shown.buttonTitles.append(action.title);
        answers.append(action.handler);
    }
    shown.escapeIndex = m_cancelActs ? -1 : shown.cancelIndex;
    // Example: [Delete (Destructive), Cancel (Cancel)] gives cancel 1 and destructive {0}. No
    // button qualifies, so Enter presses Cancel, not Delete.
    shown.defaultIndex = defaultButton(int(shown.buttonTitles.size()), shown.cancelIndex, destructive);
    return AlertPresenter::instance().show(shown, answers);
}

AlertPresenter &AlertPresenter::instance()
{
    // Built on first use and never destroyed here, so it is not torn down with other statics at
    // exit.
    static AlertPresenter *presenter = new AlertPresenter;
    return *presenter;
}

QList<ShownAlert> AlertPresenter::alerts() const
{
    QList<ShownAlert> list;
    for (const Entry &entry : m_entries)
        list.append(entry.alert);
    return list;
}

std::optional<ShownAlert> AlertPresenter::alertWithTag(int tag) const
{
    // Searching from the top finds the most recent alert with the tag. Controller alerts carry no
    // tag and never match.
    for (auto it = m_entries.crbegin(); it != m_entries.crend(); ++it) {
        if (it->alert.tag == tag)
            return it->alert;
    }
    return std::nullopt;
}

std::optional<ShownAlert> AlertPresenter::topAlert() const
{
    if (m_entries.isEmpty())
        return std::nullopt;
    return m_entries.last().alert;
}

int AlertPresenter::show(ShownAlert alert, QList<std::function<void()>> answers)
{
    // Ids start at 1, so the default id 0 of a ShownAlert never names a shown alert.
    alert.id = m_nextId++;
    QWidget *host = Application::shared().keyWindow();
    if (!host)
        host = Application::shared().lastWindow();
    // With no key window and no live window, or a host that is not a Window, the widget is null.
    // The entry is still kept and reported, waiting for showPendingOn().
    Entry entry{alert, std::move(answers), makeWidget(alert, host)};
    m_entries.append(entry);
    Q_EMIT alertShown(alert.id);
    return alert.id;
}

std::optional<AlertPresenter::Entry> AlertPresenter::take(int id)
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).alert.id != id)
            continue;
        Entry entry = m_entries.takeAt(i);
        if (entry.widget) {
            // The overlay disappears at once, but its deletion is deferred, so a key or click
            // handler still running on it can return.
            entry.widget->hide();
            entry.widget->deleteLater();
        }
        // The keyboard goes to the alert that is now on top.
        if (!m_entries.isEmpty() && m_entries.last().widget)
            m_entries.last().widget->setFocus();
        // Emitted before the caller runs any answer.
        Q_EMIT alertDismissed(id);
        return entry;
    }
    return std::nullopt;
}

bool AlertPresenter::pressButton(int id, int buttonIndex)
{
    const auto shown = std::find_if(m_entries.cbegin(), m_entries.cend(),
                                    [id](const Entry &entry) { return entry.alert.id == id; });
    if (shown == m_entries.cend() || buttonIndex < 0 || buttonIndex >= shown->alert.buttonTitles.size())
        return false;
    // The alert is removed before its answer runs. An answer that shows a new alert therefore puts
    // it on top of the remaining ones.
    const std::optional<Entry> entry = take(id);
    // An answer list shorter than the buttons, or an empty handler, makes the press only remove
    // the alert.
    if (buttonIndex < entry->answers.size() && entry->answers.at(buttonIndex))
        entry->answers.at(buttonIndex)();
    return true;
}

bool AlertPresenter::dismiss(int id)
{
    return take(id).has_value();
}

void AlertPresenter::dismissAll()
{
    // The list is cleared before any signal is emitted, so slots see no alerts left. Widgets are
    // deleted at once here, not deferred, and focus is not moved.
    const auto entries = m_entries;
    m_entries.clear();
    for (const Entry &entry : entries) {
        delete entry.widget.data();
        Q_EMIT alertDismissed(entry.alert.id);
    }
}

void AlertPresenter::showPendingOn(QWidget *window)
{
    // Only entries without a widget get one, whether it was never built or was destroyed since;
    // existing overlays are left where they are.
    for (Entry &entry : m_entries) {
        if (!entry.widget)
            entry.widget = makeWidget(entry.alert, window);
    }
}

QWidget *AlertPresenter::makeWidget(const ShownAlert &alert, QWidget *hostWidget)
{
    auto *host = qobject_cast<Window *>(hostWidget);
    if (!host)
        return nullptr;

    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("alertBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#alertBox { background: rgb(248,248,248); border-radius: 12px; }"));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(kBoxMarginX, kBoxMarginTop, kBoxMarginX, kBoxMarginBottom);
    layout->setSpacing(kBoxSpacing);
    QLabel *title = nullptr;
    if (!alert.title.isEmpty()) {
        title = plainLabel(alert.title, box);
        title->setObjectName(QStringLiteral("alertTitle"));
        title->setAlignment(Qt::AlignHCenter);
        title->setWordWrap(true);
        QFont font = title->font();
        font.setBold(true);
        font.setPixelSize(17);
        title->setFont(font);
        layout->addWidget(title);
    }
    QScrollArea *messageArea = nullptr;
    if (!alert.message.isEmpty()) {
        // The label gets no parent here; setWidget() hands it to the scroll area.
        QLabel *message = plainLabel(alert.message);
        message->setObjectName(QStringLiteral("alertMessage"));
        // AlignTop keeps a short message at the top of its area rather than centred vertically.
        message->setAlignment(alert.messageAlignment | Qt::AlignTop);
        message->setWordWrap(true);
        messageArea = new QScrollArea(box);
        messageArea->setObjectName(QStringLiteral("alertMessageArea"));
        messageArea->setFrameShape(QFrame::NoFrame);
        // Without horizontal scrolling and with widgetResizable, the label's width follows the
        // viewport, so the text wraps instead of scrolling sideways.
        messageArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        messageArea->setWidgetResizable(true);
        messageArea->setStyleSheet(QStringLiteral("QScrollArea, #alertMessage { background: transparent; }"));
        messageArea->setWidget(message);
        layout->addWidget(messageArea);
    }
    auto *buttonRow = new QWidget(box);
    buttonRow->setObjectName(QStringLiteral("alertButtons"));
    // Exactly two buttons sit side by side; any other count is stacked vertically.
    QBoxLayout *buttons = alert.buttonTitles.size() == 2 ? static_cast<QBoxLayout *>(new QHBoxLayout(buttonRow))
                                                         : static_cast<QBoxLayout *>(new QVBoxLayout(buttonRow));
    buttons->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < alert.buttonTitles.size(); ++i) {
        auto *button = new QPushButton(buttonRow);
        button->setObjectName(QStringLiteral("alertButton%1").arg(i));
        button->setFlat(true);
        setButtonTitle(button, alert.buttonTitles.at(i));
        QPalette buttonPal = button->palette();
        buttonPal.setColor(QPalette::ButtonText, QColor(0, 122, 255));
        button->setPalette(buttonPal);
        const int id = alert.id;
        // The alert's id is captured, not the entry, so a click arriving after the alert is gone
        // just makes pressButton() return false.
        QObject::connect(button, &QPushButton::clicked, this, [this, id, i] { pressButton(id, i); });
        buttons->addWidget(button);
    }
    layout->addWidget(buttonRow);

    auto *overlay = new AlertOverlay(box, title, messageArea, buttonRow, alert.actionSheet);
    overlay->setProperty("alertId", alert.id);
    const int id = alert.id;
    overlay->answerKeys([this, id](int button) { pressButton(id, button); }, alert.escapeIndex, alert.defaultIndex);
    // Made to cover the window, the overlay lays its box out.
    host->addAlertOverlay(overlay);
    // The newest overlay takes the keyboard, so Esc and Enter reach the topmost alert.
    overlay->setFocus();
    return overlay;
}

} // namespace kit
