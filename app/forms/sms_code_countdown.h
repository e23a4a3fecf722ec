#pragma once
// The SMS-code countdown: once the server has accepted a code request, the
// code button shows "59秒", "58秒" ... "01秒" at one-second steps and returns
// to "获取验证码" 59 seconds after the start. Two forms start it:
//   - ReplyDriven (sign-in, registration, recovery: their reply handlers run
//     it): every tick also disables the button and greys it;
//   - ButtonTimer ("buttonTimer:", phone change, password change, adding a
//     bank card): the button is disabled and greyed once, at the start.
// Every tick tells the screen that a countdown runs (ButtonClickIsOK NO), the
// end that none does (YES); while one runs, the screen's field edits leave
// the button alone (sms_code::followRule).
//
// The countdown runs on platform::Scheduler and is never cancelled early. It
// belongs to the button it drives and holds its screen only through a
// connection: a screen popped and deleted meanwhile gets nothing, and the
// countdown ends with the button.

#include "app/forms/filled_button.h"
#include "platform/core/scheduler.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QAbstractButton;

namespace forms {

class SmsCodeCountdown final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SmsCodeCountdown)
public:
    enum class Form { ReplyDriven, ButtonTimer };

    static constexpr int kSeconds = 59;
    static constexpr qint64 kTickMs = 1000;

    // A countdown that drives nothing but its signals (see start()).
    explicit SmsCodeCountdown(Form form, QObject *parent = nullptr);
    ~SmsCodeCountdown() override;

    // Starts counting once: the first tick at once, then one a second.
    void start();
    [[nodiscard]] bool isRunning() const { return m_timer != 0; }
    [[nodiscard]] Form form() const { return m_form; }

    // "%.2d秒" of the seconds modulo 60.
    [[nodiscard]] static QString titleForSeconds(int seconds);

    // Starts a countdown on `button` that ends in `endColour`, and keeps the
    // screen's ButtonClickIsOK through `setButtonClickIsOK` (called only
    // while `screen` lives). Returns the countdown, a child of the button.
    static SmsCodeCountdown *startOnButton(FilledButton *button, Form form, const QColor &endColour, QObject *screen,
                                           std::function<void(bool)> setButtonClickIsOK);

Q_SIGNALS:
    // Seconds left: 59 down to 1.
    void ticked(int seconds);
    void finished();

private:
    void tick();

    Form m_form;
    int m_counter = kSeconds;
    platform::Scheduler::TimerId m_timer = 0;
    bool m_started = false;
};

// The looks of a code button, shared by every screen that has one.
namespace sms_code {

// "获取验证码", enabled, `colour` (the theme's active red, or the sign-in
// screen's idle red).
void setReady(FilledButton *button, const QColor &colour);
// Disabled and light grey; the title stays. Keys the button had go to its
// form's code field (handKeysToCodeField).
void setWaiting(FilledButton *button);
// Call as the code button is about to be switched off: when it has the keys
// (the person pressed it from the keyboard), they go to the form's code
// field, the field Tab reaches just before the button, rather than back to
// the window; a focus moved elsewhere meanwhile stays where it is.
void handKeysToCodeField(QWidget *button);
// Makes a click on `button` hand the keys to the form's code field too, as
// a press from the keyboard does: the button takes the focus from Tab only,
// so the click would leave them with no field (with the form's scroll area
// at best) and the code typed next would go nowhere. Not while something
// laid over the form (an alert) covers the field. Call once, as the button
// is made.
void clickHandsKeysToCodeField(QAbstractButton *button);
// A field edit: only while no countdown runs (`buttonClickIsOK`), a valid
// form enables the button in the active red (with the ready title when
// `setsTitle`), anything else disables and greys it.
void followRule(FilledButton *button, bool buttonClickIsOK, bool valid, bool setsTitle = false);

// The answer to a code request: accepted starts the countdown in `form`
// (the reply-driven screens' by default, "buttonTimer:" for the screens
// with a completion) and shows the server's message as a success toast;
// refused makes the button ready again in `endColour` and shows it as an
// error toast.
void answerCodeRequest(bool accepted, const QString &message, FilledButton *button, const QColor &endColour,
                       QObject *screen, std::function<void(bool)> setButtonClickIsOK,
                       SmsCodeCountdown::Form form = SmsCodeCountdown::Form::ReplyDriven);

} // namespace sms_code

} // namespace forms
