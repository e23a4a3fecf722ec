/*
 * Runs a one-second countdown on the shared scheduler and ties it to a code button's looks.
 * startOnButton makes the countdown a child of the button, sends each tick to the button title
 * (and, for ReplyDriven, to setWaiting) and sends the end to setReady and self-deletion. It can
 * also report running or idle to a screen callback. The sms_code helpers set the ready and waiting
 * looks, move keyboard focus to the code field as the button switches off, and apply field-edit
 * rules only while no countdown runs.
 */
#include "app/forms/sms_code_countdown.h"

#include "app/forms/form_names.h"
#include "app/shell/hud_toast.h"
#include "platform/core/format.h"
#include "platform/kit/key_navigation.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>

#include <memory>
#include <utility>

namespace forms {

SmsCodeCountdown::SmsCodeCountdown(Form form, QObject *parent) : QObject(parent), m_form(form) {}

SmsCodeCountdown::~SmsCodeCountdown()
{
    // Stops the repeating callback when the countdown is destroyed before it finishes, for example
    // with its parent button; a finished countdown has already set m_timer to 0.
    if (m_timer != 0)
        platform::Scheduler::instance().cancel(m_timer);
}

void SmsCodeCountdown::start()
{
    // The guard makes start one-shot: a second call, even after finished, neither restarts the
    // count nor adds a timer.
    if (m_started)
        return;
    m_started = true;
    m_counter = kSeconds;
    m_timer = platform::Scheduler::instance().every(kTickMs, this, [this] { tick(); });
    // Ticking at once shows the first title immediately rather than a second later. Trace: calls
    // at 0 s to 58 s emit 59 down to 1, and the call at 59 s finds m_counter 0 and finishes.
    tick();
}

void SmsCodeCountdown::tick()
{
    if (m_counter < 1) {
        platform::Scheduler::instance().cancel(m_timer);
        m_timer = 0;
        Q_EMIT finished();
        return;
    }
    const int seconds = m_counter;
    --m_counter;
    Q_EMIT ticked(seconds);
}

QString SmsCodeCountdown::titleForSeconds(int seconds)
{
    // Zero-padded to two digits, so 5 gives "05秒".
    return platform::format(QStringLiteral("%.2d"), seconds % 60) + QStringLiteral("秒");
}

SmsCodeCountdown *SmsCodeCountdown::startOnButton(FilledButton *button, Form form, const QColor &endColour,
                                                  QObject *screen, std::function<void(bool)> setButtonClickIsOK)
{
    // Parented to the button, so deleting the button deletes the countdown, whose destructor
    // cancels the timer.
    auto *countdown = new SmsCodeCountdown(form, button);
    if (form == Form::ButtonTimer)
        sms_code::setWaiting(button);
    QObject::connect(countdown, &SmsCodeCountdown::ticked, button, [button, form](int seconds) {
        kit::setButtonTitle(button, titleForSeconds(seconds));
        if (form == Form::ReplyDriven)
            sms_code::setWaiting(button);
    });
    QObject::connect(countdown, &SmsCodeCountdown::finished, button, [button, endColour, countdown] {
        sms_code::setReady(button, endColour);
        // deleteLater, not delete: this runs inside tick's emit of finished, so the object must
        // outlive the call.
        countdown->deleteLater();
    });
    // The screen is only the context of these connections, so the callback stops being called once
    // the screen is destroyed.
    if (screen && setButtonClickIsOK) {
        QObject::connect(countdown, &SmsCodeCountdown::ticked, screen,
                         [setButtonClickIsOK](int) { setButtonClickIsOK(false); });
        QObject::connect(countdown, &SmsCodeCountdown::finished, screen,
                         [setButtonClickIsOK] { setButtonClickIsOK(true); });
    }
    countdown->start();
    return countdown;
}

namespace sms_code {

void setReady(FilledButton *button, const QColor &colour)
{
    if (!button)
        return;
    kit::setButtonTitle(button, QString::fromUtf8(kGetCodeTitle));
    button->setEnabled(true);
    button->setBackgroundColor(colour);
}

namespace {

// The form's code field: the text field Tab reaches just before `button`
// (a stop itself, shown and switched on).
QLineEdit *codeFieldBefore(QWidget *button)
{
    const QList<QWidget *> order = kit::readingOrder(button->window());
    // If the button is not in the reading order, indexOf gives -1, the loop starts at -2 and
    // nothing is found; otherwise the nearest line edit before the button wins.
    for (qsizetype i = order.indexOf(button) - 1; i >= 0; --i) {
        if (auto *field = qobject_cast<QLineEdit *>(order.at(i)))
            return field;
    }
    return nullptr;
}

} // namespace

void handKeysToCodeField(QWidget *button)
{
    if (!button || !button->hasFocus())
        return;
    if (QLineEdit *field = codeFieldBefore(button))
        field->setFocus(Qt::OtherFocusReason);
}

void clickHandsKeysToCodeField(QAbstractButton *button)
{
    if (!button)
        return;
    // Found as the button goes down, while it is still a stop: the click may
    // switch it off before the keys move.
    auto field = std::make_shared<QPointer<QLineEdit>>();
    QObject::connect(button, &QAbstractButton::pressed, button, [button, field] { *field = codeFieldBefore(button); });
    QObject::connect(button, &QAbstractButton::clicked, button, [field] {
        // exchange empties the slot, so a click without a fresh press moves nothing; the QPointer
        // is null if the field was deleted meanwhile.
        const QPointer<QLineEdit> target = std::exchange(*field, nullptr);
        if (target && !target->hasFocus() && kit::isReachable(target))
            target->setFocus(Qt::OtherFocusReason);
    });
}

void setWaiting(FilledButton *button)
{
    if (!button)
        return;
    // Focus moves before the button is disabled, while it still has the focus that
    // handKeysToCodeField checks for.
    handKeysToCodeField(button);
    button->setEnabled(false);
    button->setBackgroundColor(kit::theme::kInactive);
}

void followRule(FilledButton *button, bool buttonClickIsOK, bool valid, bool setsTitle)
{
    if (!button || !buttonClickIsOK)
        return;
    if (!valid) {
        setWaiting(button);
        return;
    }
    if (setsTitle)
        kit::setButtonTitle(button, QString::fromUtf8(kGetCodeTitle));
    button->setEnabled(true);
    button->setBackgroundColor(kit::theme::kCodeButtonReady);
}

void answerCodeRequest(bool accepted, const QString &message, FilledButton *button, const QColor &endColour,
                       QObject *screen, std::function<void(bool)> setButtonClickIsOK, SmsCodeCountdown::Form form)
{
    if (accepted) {
        // With no button, an accepted request still shows its toast but starts no countdown.
        if (button)
            SmsCodeCountdown::startOnButton(button, form, endColour, screen, std::move(setButtonClickIsOK));
        HudToast::showSuccess(message);
        return;
    }
    setReady(button, endColour);
    HudToast::showError(message);
}

} // namespace sms_code

} // namespace forms
