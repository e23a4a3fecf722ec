// The security centre against the fake server: the phone change, the
// security list, the three password functions, real-name verification and
// the trade-password setting; what they send, show and where they lead.

#include "tests/account/account_test_support.h"

#include "account/account_names.h"
#include "app/forms/account_step_gate.h"
#include "app/forms/sms_code_countdown.h"
#include "app/forms/security_cells.h"
#include "account/security/security_names.h"
#include "account/security/vlk_change_password_table_view_controller.h"
#include "account/security/vlk_change_phone_number_table_view_controller.h"
#include "account/security/vlk_id_authentication_table_view_controller.h"
#include "account/security/vlk_personal_table_view_controller.h"
#include "account/security/vlk_set_trade_password_table_view_controller.h"
#include "account/personal/vlk_personal_information_table_view_controller.h"
#include "app/forms/filled_button.h"
#include "app/launch/session_restore.h"
#include "app/shell/vlk_tabbar_view_controller.h"
#include "app/views/tittle_with_button_table_view_cell.h"
#include "devserver/route_support.h"
#include "platform/core/settings_store.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/storyboard.h"
#include "platform/kit/theme.h"
#include "platform/ui/refresh_control.h"
#include "server/reply_stores_sso.h"
#include "server/vlk_url_request.h"
#include "server/vlk_user.h"

#include <QApplication>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>

using forms::FilledButton;
using forms::SmsCodeCountdown;
using account::security::PasswordRow;
using account_test::alertTexts;
using account_test::requestCount;
using account_test::settle;
using account_test::toastTexts;
using test_support::AppFixture;

namespace {

// Index of the account tab in the root's tab bar; open pushes there unless given another tab.
constexpr int kAccountTab = 2;
// The More tab, used by the phone-change tests whose answers must not meet the account tab's
// refresh.
constexpr int kMoreTab = 3;
const QString kSeedUser = QStringLiteral("13800138000");   // uid 1001, step 3
const QString kStepTwoUser = QStringLiteral("13700137000"); // uid 1000, no trade password
// The password both seed users sign in with; the login-password rows also send it as the current
// password.
const QString kPassword = QStringLiteral("abc123");
// The code typed wherever a change is expected to succeed.
const QString kSmsCode = QStringLiteral("123456");
// The target number for phone changes; unlike kStepTwoUser, the code request for it is accepted
// once overrides are cleared.
const QString kNewPhone = QStringLiteral("13900001111");

// The shared settings store; phone changes and session restore are checked against what it holds.
platform::SettingsStore &settings()
{
    return platform::SettingsStore::standard();
}

// Signs `name` in through the request catalogue and fetches the account
// summary, as the sign-in screen does.
bool signIn(AppFixture &phone, const QString &name)
{
    // Signs in with no code; a failed exchange or a session user that did not load returns false
    // before the summary is asked for.
    VLKUrlRequest::sharedManager()->LoginUserName_password_code_sender(name, kPassword, std::nullopt, 0);
    if (!settle(phone) || !VLKUser::shareUser()->isLoad())
        return false;
    // The summary request goes out only after a loaded session, and its settle decides the result.
    VLKUrlRequest::sharedManager()->GetUserAccountIndex();
    return settle(phone);
}

// Pushes `screen` onto the account tab once the tab's own requests (which
// hide the waiting toast when their answers come) are done.
template <typename Screen>
Screen *open(AppFixture &phone, Screen *screen, int tab = kAccountTab)
{
    // Selecting and settling the tab first lets its root screen finish its own requests before the
    // push.
    phone.showRoot()->setSelectedIndex(tab);
    settle(phone);
    // The second settle lets the pushed screen load and finish whatever it asks the server for on
    // appearing.
    phone.pushOnTab(tab, screen);
    settle(phone);
    return screen;
}

kit::ViewController *topScreen(AppFixture &phone)
{
    // Only the account tab is inspected; tests on the More tab read that tab's stack themselves.
    return phone.tab(kAccountTab)->topViewController();
}

QString topClass(AppFixture &phone)
{
    kit::ViewController *top = topScreen(phone);
    // An empty string when the tab has no top screen, so a comparison against a class name fails
    // rather than dereferencing null.
    return top ? top->className() : QString();
}

// The session user at a step with the matching flags.
void setStep(int step, bool verified)
{
    // Changes only the in-memory session user after sign-in, so the list opened next reads these
    // flags; the bank flag follows step >= 2.
    VLKUser *user = VLKUser::shareUser();
    user->setStep(step);
    user->setIsShiming(verified);
    user->setIsBank(step >= 2);
}

VLKChangePasswordTableViewController *openPassword(AppFixture &phone, const QString &from)
{
    // `from` is set before the push because the rows and SMS tag the screen shows depend on it.
    auto *screen = new VLKChangePasswordTableViewController;
    screen->setFrom(from);
    return open(phone, screen);
}

// "-" leaves a field untouched.
void typeInto(QLineEdit *field, const QString &text)
{
    // A null field, a row the open function does not have, is skipped as well.
    if (field && text != QLatin1String("-"))
        field->setText(text);
}

TittleWithButtonTableViewCell *listRow(VLKPersonalTableViewController *list, int section)
{
    // Row 0 of `section`, or null when the table gives no cell of this class there, which the
    // reload test skips.
    return qobject_cast<TittleWithButtonTableViewCell *>(list->tableView()->cellForRowAtIndexPath({section, 0}));
}

QStringList alertButtons()
{
    // Button titles of the topmost alert, or an empty list when none is up.
    const auto top = kit::test::topAlert();
    return top ? top->buttonTitles : QStringList();
}

} // namespace

class TestAccountSecurityScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The code button follows the new number; an empty number is answered
    // at once; a refusal makes the button usable at once, an acceptance
    // counts down in the "buttonTimer:" form.
    void phoneChangeCodeButton()
    {
        // Each test builds its own AppFixture with its own fake server and clock, and signs in
        // afresh.
        AppFixture phone;
        QVERIFY(signIn(phone, kSeedUser));
        auto *screen = open(phone, new VLKChangePhoneNumberTableViewController);
        // The first field shows the current phone masked: "13800138000" becomes "1380****000".
        QCOMPARE(screen->fieldAt(0)->text(), QStringLiteral("1380****000"));
        FilledButton *button = screen->identifyCodeButton();
        // With no new number typed the code button starts disabled.
        QVERIFY(!button->isEnabled());

        // Calls the slot directly, past the disabled button, so the empty number is answered with
        // a toast.
        screen->identityCode(button);
        QCOMPARE(toastTexts(phone), QStringList{QStringLiteral("请填写新手机号")});
        // Ten digits keep the button off and inactive-coloured; the eleven-digit number below
        // turns it on and recolours it.
        screen->fieldAt(1)->setText(QStringLiteral("1390000111"));
        QVERIFY(!button->isEnabled());
        QCOMPARE(button->backgroundColor(), kit::theme::kInactive);
        screen->fieldAt(1)->setText(kNewPhone);
        QVERIFY(button->isEnabled());
        QCOMPARE(button->backgroundColor(), kit::theme::kCodeButtonReady);

        // The code request is refused with the server's own text, which the screen shows as a
        // toast.
        phone.fx.server().override(QStringLiteral("PhoneCheckApi/phoneSendSms"),
                                   test_support::jsonReply("{'status':0,'content':'发送太频繁'}"));
        kit::test::advance(1000); // the toast takes every touch while shown
        QVERIFY(kit::test::tap(button));
        // The button goes off as soon as the request leaves, before any answer.
        QVERIFY(!button->isEnabled());
        QVERIFY(settle(phone));
        // A refusal restores the button's state, colour and title at once, with no countdown.
        QVERIFY(button->isEnabled());
        QCOMPARE(button->backgroundColor(), kit::theme::kCodeButtonReady);
        QCOMPARE(kit::buttonTitle(button), QStringLiteral("获取验证码"));
        QVERIFY(toastTexts(phone).contains(QStringLiteral("发送太频繁")));
        // value(0) is a default Request when nothing reached the path, so the method check below
        // would fail.
        const devserver::Request sent =
            phone.fx.server().requestsTo(QStringLiteral("PhoneCheckApi/phoneSendSms")).value(0);
        QCOMPARE(sent.method, QStringLiteral("GET"));
        // The code request is a GET whose only parameter is the new phone.
        QCOMPARE(sent.params(), (QMap<QString, QString>{{QStringLiteral("phone"), kNewPhone}}));

        // Without the override the fake server accepts, so this time a countdown starts.
        phone.fx.server().clearOverrides();
        screen->identityCode(button);
        QVERIFY(settle(phone));
        // The countdown lives as a child of the button, so the test finds it rather than holding
        // it.
        auto *countdown = button->findChild<SmsCodeCountdown *>();
        QVERIFY(countdown);
        QCOMPARE(countdown->form(), SmsCodeCountdown::Form::ButtonTimer);
        QCOMPARE(kit::buttonTitle(button), QStringLiteral("59秒"));
        // ButtonClickIsOK stays false while the count runs.
        QVERIFY(!screen->ButtonClickIsOK());
        // A new number typed during the count does not switch the button back on.
        screen->fieldAt(1)->setText(QStringLiteral("13900002222"));
        QVERIFY(!button->isEnabled());
        // After 59 more seconds on the fixture clock the count ends and the button is enabled and
        // titled as before.
        phone.clock().advance(59 * 1000);
        QVERIFY(screen->ButtonClickIsOK());
        QVERIFY(button->isEnabled());
        QCOMPARE(kit::buttonTitle(button), QStringLiteral("获取验证码"));
    }

    // A change makes the new number the session's phone and login name, in
    // memory and in the settings store (so a restart names it), the server's
    // login name too, and the account tab refreshes once.
    void phoneChangeTakesTheNewNumber()
    {
        AppFixture phone;
        QVERIFY(signIn(phone, kSeedUser));
        auto *screen = open(phone, new VLKChangePhoneNumberTableViewController);
        // Confirming with neither a new phone nor a code answers with the incomplete toast.
        screen->confirm();
        QCOMPARE(toastTexts(phone), QStringList{QStringLiteral("信息请输入完整")});
        screen->fieldAt(1)->setText(kNewPhone);
        screen->identityCode(screen->identifyCodeButton());
        QVERIFY(settle(phone));
        // Having asked for a code is not enough: with the code field still empty the same toast
        // comes back.
        screen->confirm();
        QCOMPARE(toastTexts(phone).last(), QStringLiteral("信息请输入完整"));
        screen->fieldAt(2)->setText(kSmsCode);
        // Clears the log so the update is the first request recorded from here on.
        phone.fx.server().clearLog();
        screen->confirm();
        QVERIFY(settle(phone));

        const devserver::Request sent =
            phone.fx.server().requestsTo(QStringLiteral("PhoneCheckApi/phoneUpdate")).value(0);
        // The update goes as a POST with the new phone and the code.
        QCOMPARE(sent.method, QStringLiteral("POST"));
        QCOMPARE(sent.params(), (QMap<QString, QString>{{"phone", kNewPhone}, {"code", kSmsCode}}));
        // Success pops back to the account tab's root screen.
        QCOMPARE(topClass(phone), QStringLiteral("VLKPersonalInformationTableViewController"));
        QCOMPARE(VLKUser::shareUser()->userName().toString(), kNewPhone);
        QCOMPARE(VLKUser::shareUser()->phone().toString(), kNewPhone);
        // The fake server's record for uid 1001 carries the new login name too.
        QCOMPARE(phone.fx.server().userRecord(QStringLiteral("1001")).value(QStringLiteral("username")).toString(),
                 kNewPhone);
        // The account tab, on top again, added its header and refreshed.
        QCOMPARE(requestCount(phone, "MyAccountApi/showMyAccount"), 1);
        // The refresh flag is left set in the settings store.
        QVERIFY(settings().boolForKey(QString::fromLatin1(account::kIsSetupRefreshKey)));

        // The old number no longer signs in; a restart restores the new one.
        VLKUrlRequest::sharedManager()->LoginUserName_password_code_sender(kSeedUser, kPassword, std::nullopt, 0);
        QVERIFY(settle(phone));
        // Status 0 from a login with the old number: the server no longer knows it.
        QCOMPARE(loginInformation::sharedManager()->status(), 0);
        // Clears the in-memory session so the restore below can only use what the settings store
        // holds.
        VLKUser::resetForTests();
        // The restore is given the current time in seconds, the scheduler's milliseconds divided
        // by 1000.
        QCOMPARE(launch::restoreSession(settings(), *VLKUser::shareUser(),
                                        platform::Scheduler::instance().nowMs() / 1000),
                 launch::SessionRestoreResult::Restored);
        QCOMPARE(VLKUser::shareUser()->userName().toString(), kNewPhone);
        QCOMPARE(VLKUser::shareUser()->phone().toString(), kNewPhone);
    }

    // The session takes the number the server was asked to bind, not what
    // the field holds when the answer comes; refusals change nothing.
    // (On the More tab, whose root does not refresh the account summary.)
    void phoneChangeAnswers()
    {
        AppFixture phone;
        QVERIFY(signIn(phone, kSeedUser));
        auto *screen = open(phone, new VLKChangePhoneNumberTableViewController, kMoreTab);
        // Another account's login name is not given away.
        screen->fieldAt(1)->setText(kStepTwoUser);
        // Asks for a code for the step-two user's number; the server refuses it as already
        // registered.
        screen->identityCode(screen->identifyCodeButton());
        QVERIFY(settle(phone));
        QVERIFY(toastTexts(phone).contains(QStringLiteral("该手机号已注册")));
        // After that refusal the button is usable again.
        QVERIFY(screen->identifyCodeButton()->isEnabled());

        // A wrong code makes the update answer with status 0 and a message.
        phone.fx.server().override(QStringLiteral("PhoneCheckApi/phoneUpdate"),
                                   test_support::jsonReply("{'status':0,'content':'验证码错误'}"));
        screen->fieldAt(1)->setText(kNewPhone);
        screen->fieldAt(2)->setText(QStringLiteral("000000"));
        screen->confirm();
        QVERIFY(settle(phone));
        QVERIFY(toastTexts(phone).contains(QStringLiteral("验证码错误")));
        // The screen stays on top and the session keeps the old phone.
        QCOMPARE(phone.tab(kMoreTab)->topViewController(), screen);
        QCOMPARE(VLKUser::shareUser()->phone().toString(), kSeedUser);

        // A success delayed by 300 ms, so the field can change while the answer is on its way.
        devserver::Reply late = devserver::Reply::envelope(1, test_support::text("手机号码修改成功"));
        late.delayMs = 300;
        phone.fx.server().override(QStringLiteral("PhoneCheckApi/phoneUpdate"), late);
        screen->confirm();
        // The field is edited after the request has left; the session must still take kNewPhone.
        screen->fieldAt(1)->setText(QStringLiteral("13900002222"));
        QVERIFY(settle(phone));
        QCOMPARE(VLKUser::shareUser()->phone().toString(), kNewPhone);
        // The settings store's "userName" follows the session.
        QCOMPARE(settings().stringForKey(QStringLiteral("userName")), kNewPhone);
        QVERIFY(toastTexts(phone).contains(QStringLiteral("手机号码修改成功")));
        // Success pops the More tab back to its root.
        QCOMPARE(phone.tab(kMoreTab)->viewControllers().size(), 1);
    }

    // The server has renamed the login: the session follows even when the
    // screen has gone before the answer, which then shows nothing.
    void phoneChangeAfterTheScreenHasGone()
    {
        AppFixture phone;
        QVERIFY(signIn(phone, kSeedUser));
        auto *screen = open(phone, new VLKChangePhoneNumberTableViewController, kMoreTab);
        // A delayed success, as in phoneChangeAnswers, so the pop below happens first.
        devserver::Reply late = devserver::Reply::envelope(1, test_support::text("手机号码修改成功"));
        late.delayMs = 300;
        phone.fx.server().override(QStringLiteral("PhoneCheckApi/phoneUpdate"), late);
        screen->fieldAt(1)->setText(kNewPhone);
        screen->fieldAt(2)->setText(kSmsCode);
        screen->confirm();
        // The screen goes before the reply; processEvents lets the pop finish.
        phone.tab(kMoreTab)->popViewControllerAnimated(false);
        kit::test::processEvents();
        QVERIFY(settle(phone));
        // The session and the settings store still take the new name, while no toast appears for
        // the screen that has gone.
        QCOMPARE(VLKUser::shareUser()->userName().toString(), kNewPhone);
        QCOMPARE(settings().stringForKey(QStringLiteral("userName")), kNewPhone);
        QVERIFY(toastTexts(phone).isEmpty());
    }

    // Five sections below step 3, seven at it.
    void securityListSections_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("sections");
        QTest::newRow("step 2") << kStepTwoUser << 5;
        QTest::newRow("step 3") << kSeedUser << 7;
    }
    void securityListSections()
    {
        QFETCH(QString, user);
        QFETCH(int, sections);
        AppFixture phone;
        QVERIFY(signIn(phone, user));
        auto *list = open(phone, new VLKPersonalTableViewController);
        // The counts come from real sign-ins: kStepTwoUser is at step 2, kSeedUser at step 3.
        QCOMPARE(list->tableView()->numberOfSections(), sections);
    }

    // The verified name read at load, the masked number and phone drawn at
    // every appearance; the password rows hand their title on as `from`.
    void securityListRows()
    {
        AppFixture phone;
        QVERIFY(signIn(phone, kSeedUser));
        phone.showRoot()->setSelectedIndex(kAccountTab);
        kit::test::processEvents();
        auto *tab = account_test::topOf<VLKPersonalInformationTableViewController>(phone, kAccountTab);
        // addFriends on the account root is expected to push the security list, which the cast
        // below checks.
        tab->addFriends();
        auto *list = qobject_cast<VLKPersonalTableViewController *>(topScreen(phone));
        QVERIFY(list);
        // Rows 0, 1 and 3 show the verified name, the masked ID number and the masked phone.
        QCOMPARE(listRow(list, 0)->VLKButton->text(), QStringLiteral("张三"));
        QCOMPARE(listRow(list, 1)->VLKButton->text(), QStringLiteral("110***********1234"));
        QCOMPARE(listRow(list, 3)->VLKDetailLabel->text(), QStringLiteral("1380****000"));

        // Both values change after load; viewWillAppear redraws the phone but the name row keeps
        // what it read at load.
        VLKUser::shareUser()->setRealName(QStringLiteral("李四"));
        VLKUser::shareUser()->setPhone(QStringLiteral("0"));
        list->viewWillAppear(false);
        QCOMPARE(listRow(list, 0)->VLKButton->text(), QStringLiteral("张三"));
        // The new phone "0" redraws as "0****".
        QCOMPARE(listRow(list, 3)->VLKDetailLabel->text(), QStringLiteral("0****"));

        // Only the phone button acts: a tap on another row's button is a
        // tap on its row, which does nothing for a verified user.
        kit::test::tap(listRow(list, 0)->VLKButton);
        // The list is still on top after the tap.
        QCOMPARE(topScreen(phone), list);

        const char *functions[] = {account::security::kChangeLoginPassword, account::security::kChangeTradePassword,
                                   account::security::kResetTradePassword};
        for (int i = 0; i < 3; ++i) {
            // Rows 4 to 6 each push the password screen with their title as both `from` and screen
            // title; each is popped before the next.
            list->tableView()->tapRowAtIndexPath({4 + i, 0});
            auto *screen = qobject_cast<VLKChangePasswordTableViewController *>(topScreen(phone));
            QVERIFY(screen);
            QCOMPARE(screen->from(), QString::fromUtf8(functions[i]));
            QCOMPARE(screen->title(), QString::fromUtf8(functions[i]));
            phone.tab(kAccountTab)->popViewControllerAnimated(false);
        }
        // At step 3 the card row opens the bank-card screen directly, with no gate alert.
        list->tableView()->tapRowAtIndexPath({2, 0});
        QCOMPARE(topClass(phone), QStringLiteral("VLKBankCardTableViewController"));
        QVERIFY(kit::test::alerts().isEmpty());
    }

    // Cells move between rows with and without the arrow at each reload:
    // every row is laid out for the width its arrow leaves, its button's text
    // whole and within the row (a reused cell once kept the width of its
    // earlier row and cut the phone button's text).
    void securityListRowsFitAfterReloads()
    {
        AppFixture phone;
        QVERIFY(signIn(phone, kStepTwoUser));
        auto *list = open(phone, new VLKPersonalTableViewController);
        // Three passes, the first layout and two reloads, so cells reused between rows are checked
        // too.
        for (int reload = 0; reload < 3; ++reload) {
            for (int section = 0; section < list->tableView()->numberOfSections(); ++section) {
                TittleWithButtonTableViewCell *row = listRow(list, section);
                if (!row)
                    continue;
                const QWidget *content = row->contentView();
                QPushButton *button = row->VLKButton;
                // Only a visible button with text is measured.
                if (button->isVisibleTo(row) && !button->text().isEmpty()) {
                    // The button's right edge must stay inside the content view.
                    QVERIFY2(button->geometry().right() < content->width(), qPrintable(button->text()));
                    const QString shown = QStringLiteral("%1: %2 of %3 px").arg(button->text()).arg(button->width()).arg(button->sizeHint().width());
                    // Worked rule: a button whose text needs 100 px must be at least 100 px wide;
                    // one needing 200 px must get at least 140.
                    QVERIFY2(button->width() >= std::min(140, button->sizeHint().width()), qPrintable(shown));
                }
                // The detail label must also end inside the row.
                QVERIFY(row->VLKDetailLabel->geometry().right() < content->width());
            }
            // Reloads and processes events so the next pass sees the cells laid out again.
            list->tableView()->reloadData();
            kit::test::processEvents();
        }
    }

    // Taps of an incomplete account: verification rows and the gate.
    void securityListTaps_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("section");
        QTest::addColumn<bool>("gate");
        QTest::addColumn<QString>("opens");
        // At step 0 both identity rows open verification directly, with no gate.
        QTest::newRow("step 0, name row") << 0 << 0 << false << "VLKIDAuthenticationTableViewController";
        QTest::newRow("step 0, number row") << 0 << 1 << false << "VLKIDAuthenticationTableViewController";
        // At steps 0 to 2 the card row gates; the gate's second button then leads to that step's
        // screen: verification, adding a card, or setting the trade password.
        QTest::newRow("step 0, cards: gate") << 0 << 2 << true << "VLKIDAuthenticationTableViewController";
        QTest::newRow("step 1, cards: gate") << 1 << 2 << true << "VLKAddBankCardViewController";
        QTest::newRow("step 2, cards: gate") << 2 << 2 << true << "VLKSetTradePasswordTableViewController";
        // At step 1 the user counts as verified, so the name row does nothing and the list stays
        // on top.
        QTest::newRow("step 1, verified name row") << 1 << 0 << false << "VLKPersonalTableViewController";
    }
    void securityListTaps()
    {
        QFETCH(int, step);
        QFETCH(int, section);
        QFETCH(bool, gate);
        QFETCH(QString, opens);
        AppFixture phone;
        QVERIFY(signIn(phone, kSeedUser));
        // Signs in as the seed user, then lowers the session's step; verification is on from step
        // 1.
        setStep(step, step >= 1);
        auto *list = open(phone, new VLKPersonalTableViewController);
        list->tableView()->tapRowAtIndexPath({section, 0});
        if (gate) {
            // The gate's alert, its title and message joined by "|".
            QCOMPARE(alertTexts(), QStringList{QStringLiteral("提示|您的信息还未填写完整,现在去填写吧？")});
            // Presses button 1 of the alert that carries the gate's tag.
            QVERIFY(kit::test::pressAlertButton(forms::AccountStepGate::kAlertTag, 1));
        }
        QCOMPARE(topClass(phone), opens);
    }

    // The phone button acts for any phone, "" included; without one it
    // only says so.
    void securityListPhoneButton()
    {
        AppFixture phone;
        QVERIFY(signIn(phone, kSeedUser));
        auto *list = open(phone, new VLKPersonalTableViewController);
        // An undefined phone counts as none: the button only toasts and the list stays on top.
        VLKUser::shareUser()->setPhone(QJsonValue(QJsonValue::Undefined));
        // Reloads so row 3 is drawn for the changed phone.
        list->tableView()->reloadData();
        QVERIFY(kit::test::tap(listRow(list, 3)->VLKButton));
        QCOMPARE(toastTexts(phone), QStringList{QStringLiteral("您暂无绑定手机号，请联系客服")});
        QCOMPARE(topScreen(phone), list);

        // An empty-string phone counts as a phone, so the button opens the change screen.
        VLKUser::shareUser()->setPhone(QString());
        list->tableView()->reloadData();
        // Waits out the earlier toast, which takes every touch while shown.
        kit::test::advance(1000);
        QVERIFY(kit::test::tap(listRow(list, 3)->VLKButton));
        QCOMPARE(topClass(phone), QStringLiteral("VLKChangePhoneNumberTableViewController"));
    }

    // Each function's checks in their order, with its exact answer; "-"
    // leaves a field untouched.
    void passwordChecks_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QStringList>("fields"); // current or ID, new, repeat, code
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("alert");
        const QString login = QString::fromUtf8(account::security::kChangeLoginPassword);
        const QString trade = QString::fromUtf8(account::security::kChangeTradePassword);
        const QString reset = QString::fromUtf8(account::security::kResetTradePassword);
        const QString incomplete = QStringLiteral("信息请输入完整");
        // These alerts have nothing before the "|", an empty title.
        const QString differ = QStringLiteral("|两次输入的密码不符");
        const QString rule = QStringLiteral("|必须由6-20位字母或数字组合");
        // With nothing typed the login change answers with the incomplete toast.
        QTest::newRow("login: nothing typed") << login << QStringList{"-", "-", "-", "-"} << incomplete << "";
        QTest::newRow("login: code missing") << login << QStringList{"old", "a", "a", "-"} << incomplete << "";
        // Mismatched entries bring an alert instead of a toast.
        QTest::newRow("login: differ") << login << QStringList{"old", "a", "b", "1"} << "" << differ;
        // The trade change reports the mismatch before its rule, as checkPasswordSubmit does.
        QTest::newRow("trade: differ first") << trade << QStringList{"old", "a", "b", "1"} << "" << differ;
        QTest::newRow("trade: five") << trade << QStringList{"old", "abc12", "abc12", "1"} << "" << rule;
        // For reset an emptied ID is incomplete.
        QTest::newRow("reset: ID empty") << reset << QStringList{"", "abc123", "abc123", "1"} << incomplete << "";
        // Five characters break the rule for reset too.
        QTest::newRow("reset: rule") << reset << QStringList{"110", "abc12", "abc12", "1"} << "" << rule;
    }
    void passwordChecks()
    {
        QFETCH(QString, from);
        QFETCH(QStringList, fields);
        QFETCH(QString, toast);
        QFETCH(QString, alert);
        AppFixture phone;
        QVERIFY(signIn(phone, kSeedUser));
        auto *screen = openPassword(phone, from);
        const bool reset = from == QString::fromUtf8(account::security::kResetTradePassword);
        // The first value goes to the ID row for reset and to the current-password row otherwise.
        typeInto(screen->fieldFor(reset ? PasswordRow::Identity : PasswordRow::Current), fields.at(0));
        typeInto(screen->fieldFor(PasswordRow::New), fields.at(1));
        typeInto(screen->fieldFor(PasswordRow::Repeat), fields.at(2));
        typeInto(screen->fieldFor(PasswordRow::Code), fields.at(3));
        phone.fx.server().clearLog();
        // Calls the confirm slot with the screen's own confirm button as the sender.
        screen->confirmButton(screen->confirmButton());
        QVERIFY(settle(phone));
        // Exactly one toast or none, and exactly one alert or none.
        QCOMPARE(toastTexts(phone), toast.isEmpty() ? QStringList() : QStringList{toast});
        QCOMPARE(alertTexts(), alert.isEmpty() ? QStringList() : QStringList{alert});
        if (!alert.isEmpty())
            QCOMPARE(alertButtons(), QStringList{QStringLiteral("确认")});
        // No failed check sent anything to the server.
        QVERIFY(phone.fx.server().requests().isEmpty());
    }

    // What each function sends, and a success: back to the root, the
    // session and settings as they were.
    void passwordRequests_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("smsPath");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QStringList>("sent"); // key=value
        // The login change sends "anything" as its new password, having no rule; each sent list is
        // sorted by key to match the QMap loop below.
        QTest::newRow("login") << QString::fromUtf8(account::security::kChangeLoginPassword)
                               << QStringList{"abc123", "anything", "anything"}
                               << "AlterLoginPasswordApi/phoneSendSms" << "AlterLoginPasswordApi/updateLoginPassword"
                               << "POST"
                               << QStringList{"code=123456", "new_login_password=anything",
                                              "old_login_password=abc123"};
        // Trade is given "1" as the current password and still succeeds.
        QTest::newRow("trade") << QString::fromUtf8(account::security::kChangeTradePassword)
                               << QStringList{"1", "trade99", "trade99"} << "AlterPayPasswordApi/phoneSendSms"
                               << "AlterPayPasswordApi/updatePayPassword" << "POST"
                               << QStringList{"code=123456", "new_pay_password=trade99", "old_pay_password=1"};
        // Reset sends its change as a GET, the ID as card_num.
        QTest::newRow("reset") << QString::fromUtf8(account::security::kResetTradePassword)
                               << QStringList{"110101199001011234", "trade99", "trade99"}
                               << "ResetPayPasswordApi/phoneSendSms" << "ResetPayPasswordApi/UpdatePayPassword" << "GET"
                               << QStringList{"again_pay_password=trade99", "card_num=110101199001011234",
                                              "code=123456", "new_pay_password=trade99"};
    }
    void passwordRequests()
    {
        QFETCH(QString, from);
        QFETCH(QStringList, fields);
        QFETCH(QString, smsPath);
        QFETCH(QString, path);
        QFETCH(QString, method);
        QFETCH(QStringList, sent);
        AppFixture phone;
        QVERIFY(signIn(phone, kSeedUser));
        // Kept to show the change leaves the login name alone.
        const QJsonValue userName = VLKUser::shareUser()->userName();
        auto *screen = openPassword(phone, from);
        const bool reset = from == QString::fromUtf8(account::security::kResetTradePassword);
        FilledButton *button = screen->SmsNumButton();
        // The code button starts off with nothing typed.
        QVERIFY(!button->isEnabled());
        // The ID typed last does not run the rule; a password edit does.
        screen->fieldFor(PasswordRow::New)->setText(fields.at(1));
        screen->fieldFor(PasswordRow::Repeat)->setText(fields.at(2));
        screen->fieldFor(reset ? PasswordRow::Identity : PasswordRow::Current)->setText(fields.at(0));
        // Typing the current password last enables the button; typing the ID last leaves it off.
        QCOMPARE(button->isEnabled(), !reset);
        // Clearing and retyping the repeat re-runs the rule, which now sees the ID as well.
        screen->fieldFor(PasswordRow::Repeat)->clear();
        screen->fieldFor(PasswordRow::Repeat)->setText(fields.at(2));
        QVERIFY(button->isEnabled());

        phone.fx.server().clearLog();
        screen->identityCode(button);
        QVERIFY(settle(phone));
        const devserver::Request code = phone.fx.server().requestsTo(smsPath).value(0);
        QCOMPARE(code.method, QStringLiteral("GET"));
        // Each code request is a GET with no parameters; only the path differs by function.
        QVERIFY(code.params().isEmpty());
        // An accepted code starts the countdown at "59秒".
        QCOMPARE(kit::buttonTitle(button), QStringLiteral("59秒"));

        screen->fieldFor(PasswordRow::Code)->setText(kSmsCode);
        screen->confirmButton(screen->confirmButton());
        QVERIFY(settle(phone));
        const devserver::Request change = phone.fx.server().requestsTo(path).value(0);
        QCOMPARE(change.method, method);
        // QMap iterates in key order, so the pairs come out sorted as the data lists them.
        QStringList pairs;
        const auto params = change.params();
        for (auto it = params.begin(); it != params.end(); ++it)
            pairs.append(it.key() + QLatin1Char('=') + it.value());
        QCOMPARE(pairs, sent);
        if (method == QLatin1String("GET"))
            QVERIFY(change.form.isEmpty());
        // Success returns to the account root with the login name and step 3 unchanged.
        QCOMPARE(topClass(phone), QStringLiteral("VLKPersonalInformationTableViewController"));
        QCOMPARE(VLKUser::shareUser()->userName(), userName);
        QCOMPARE(VLKUser::shareUser()->step(), 3);
    }

    // Typed by keys and sent by clicks, no Return in between: the code
    // request and the change carry what is on screen.
    void clickSendsWhatIsTyped_data() { passwordRequests_data(); }
    // Reuses the request rows, reading only the fields, path and sent pairs.
    void clickSendsWhatIsTyped()
    {
        QFETCH(QString, from);
        QFETCH(QStringList, fields);
        QFETCH(QString, path);
        QFETCH(QStringList, sent);
        AppFixture phone;
        QVERIFY(signIn(phone, kSeedUser));
        auto *screen = openPassword(phone, from);
        const bool reset = from == QString::fromUtf8(account::security::kResetTradePassword);
        const PasswordRow rows[] = {reset ? PasswordRow::Identity : PasswordRow::Current, PasswordRow::New,
                                    PasswordRow::Repeat};
        for (int i = 0; i < 3; ++i)
            kit::test::typeText(screen->fieldFor(rows[i]), fields.at(i));
        // Tapped rather than called, so the typing must have enabled the button.
        QVERIFY(kit::test::tap(screen->SmsNumButton()));
        QVERIFY(settle(phone));
        // The code's toast has gone.
        phone.clock().advance(1000);
        kit::test::typeText(screen->fieldFor(PasswordRow::Code), kSmsCode);
        // The code field still has focus at the tap, so nothing ended its editing before confirm.
        QVERIFY(screen->fieldFor(PasswordRow::Code)->hasFocus());
        QVERIFY(kit::test::tap(screen->confirmButton()));
        QVERIFY(settle(phone));
        QStringList pairs;
        const auto params = phone.fx.server().requestsTo(path).value(0).params();
        for (auto it = params.begin(); it != params.end(); ++it)
            pairs.append(it.key() + QLatin1Char('=') + it.value());
        QCOMPARE(pairs, sent);
        QCOMPARE(topClass(phone), QStringLiteral("VLKPersonalInformationTableViewController"));
    }

    // The completion steps the same way: the real name and ID number, then
    // the trade password, typed and clicked.
    void completionStepsSendWhatIsTyped()
    {
        AppFixture phone;
        // A user of its own, before the real-name step: the step-two user
        // with the verified name of the seed taken back (a name verified
        // once is not verified again).
        QJsonObject accounts = phone.fx.server().state().value(QStringLiteral("accounts")).toObject();
        QJsonObject user = accounts.value(QStringLiteral("1000")).toObject();
        // Account 1000 loses its verified status, name and number so the verification can run for
        // it.
        user.insert(QStringLiteral("real_status"), 0);
        user.insert(QStringLiteral("realname"), QJsonValue());
        user.insert(QStringLiteral("card_num"), QJsonValue());
        accounts.insert(QStringLiteral("1000"), user);
        phone.fx.server().state().insert(QStringLiteral("accounts"), accounts);
        // Signs in only after the edit, so the session loads the changed record.
        QVERIFY(signIn(phone, kStepTwoUser));
        auto *identity = open(phone, new VLKIDAuthenticationTableViewController);
        kit::test::typeText(identity->nameTextField(), QStringLiteral("王五"));
        kit::test::typeText(identity->cardNumTextField(), QStringLiteral("11010119900101123X"));
        QVERIFY(kit::test::tap(identity->confirmButton()));
        QVERIFY(settle(phone));
        // Verification sends the typed name and number with the session's user id, 1000.
        QCOMPARE(phone.fx.server().requestsTo(QStringLiteral("RealName/getRealName")).value(0).params(),
                 (QMap<QString, QString>{
                     {"real_name", "王五"}, {"id_number", "11010119900101123X"}, {"user_id", "1000"}}));

        auto *trade = open(phone, new VLKSetTradePasswordTableViewController);
        kit::test::typeText(trade->passwordTextField(), QStringLiteral("trade99"));
        kit::test::typeText(trade->passwordAgainTextField(), QStringLiteral("trade99"));
        // Focus is still in the second field at the tap.
        QVERIFY(trade->passwordAgainTextField()->hasFocus());
        QVERIFY(kit::test::tap(trade->confirmButton()));
        QVERIFY(settle(phone));
        // Only pay_password is sent; the repetition stays on the screen.
        QCOMPARE(phone.fx.server().requestsTo(QStringLiteral("Sso/setPayPassword")).value(0).params(),
                 (QMap<QString, QString>{{"pay_password", "trade99"}}));
    }

    // A refused code frees the button at once; a refused change stays.
    void passwordRefusals()
    {
        AppFixture phone;
        QVERIFY(signIn(phone, kSeedUser));
        auto *screen = openPassword(phone, QString::fromUtf8(account::security::kChangeLoginPassword));
        phone.fx.server().override(QStringLiteral("AlterLoginPasswordApi/phoneSendSms"),
                                   test_support::jsonReply("{'status':0,'content':'请稍后再试'}"));
        // Called directly; the button is off while the refused request is in flight.
        screen->identityCode(screen->SmsNumButton());
        QVERIFY(!screen->SmsNumButton()->isEnabled());
        QVERIFY(settle(phone));
        // After the refusal the button is on again and ready-coloured.
        QVERIFY(screen->SmsNumButton()->isEnabled());
        QCOMPARE(screen->SmsNumButton()->backgroundColor(), kit::theme::kCodeButtonReady);
        QVERIFY(toastTexts(phone).contains(QStringLiteral("请稍后再试")));

        // Has the fixture issue a login-password code before the change is submitted.
        phone.fx.sendSmsCode(devserver::sms::kLoginPassword);
        screen->fieldFor(PasswordRow::Current)->setText(QStringLiteral("wrong1"));
        screen->fieldFor(PasswordRow::New)->setText(QStringLiteral("newpass"));
        screen->fieldFor(PasswordRow::Repeat)->setText(QStringLiteral("newpass"));
        screen->fieldFor(PasswordRow::Code)->setText(kSmsCode);
        screen->confirmButton(screen->confirmButton());
        QVERIFY(settle(phone));
        // The server's refusal shows as a toast and the screen stays on top.
        QVERIFY(toastTexts(phone).contains(QStringLiteral("原登录密码错误")));
        QCOMPARE(topScreen(phone), screen);
    }

    // Any other `from` lays out the login change's rows with tag 1 and
    // sends nothing.
    void passwordUnknownFunction()
    {
        AppFixture phone;
        QVERIFY(signIn(phone, kSeedUser));
        auto *screen = openPassword(phone, QStringLiteral("修改密码"));
        // An unknown `from` gives the login rows: a current-password field and no ID field.
        QVERIFY(screen->fieldFor(PasswordRow::Current));
        QVERIFY(!screen->fieldFor(PasswordRow::Identity));
        // The SMS button carries tag 1 as a property.
        QCOMPARE(screen->SmsNumButton()->property("tag").toInt(), 1);
        screen->fieldFor(PasswordRow::Current)->setText(kPassword);
        screen->fieldFor(PasswordRow::New)->setText(kPassword);
        screen->fieldFor(PasswordRow::Repeat)->setText(kPassword);
        screen->fieldFor(PasswordRow::Code)->setText(kSmsCode);
        phone.fx.server().clearLog();
        // A complete, matching form still sends nothing and shows neither toast nor alert.
        screen->confirmButton(screen->confirmButton());
        QVERIFY(settle(phone));
        QVERIFY(phone.fx.server().requests().isEmpty());
        QVERIFY(toastTexts(phone).isEmpty());
        QVERIFY(kit::test::alerts().isEmpty());
    }

    // A failed transport answers nothing: the code button stays off until
    // an edit switches it on again, the waiting toast ends by itself.
    void failedTransport()
    {
        AppFixture phone;
        QVERIFY(signIn(phone, kSeedUser));
        auto *screen = openPassword(phone, QString::fromUtf8(account::security::kChangeTradePassword));
        // A dropped reply: the code request gets no answer at all.
        phone.fx.server().override(QStringLiteral("AlterPayPasswordApi/phoneSendSms"), devserver::Reply::dropped());
        screen->fieldFor(PasswordRow::Current)->setText(QStringLiteral("1"));
        screen->fieldFor(PasswordRow::New)->setText(QStringLiteral("trade99"));
        screen->fieldFor(PasswordRow::Repeat)->setText(QStringLiteral("trade99"));
        FilledButton *button = screen->SmsNumButton();
        screen->identityCode(button);
        QVERIFY(settle(phone));
        // With no answer the button stays off and no toast is shown.
        QVERIFY(!button->isEnabled());
        QVERIFY(toastTexts(phone).isEmpty());
        // Editing the new password and repeat re-runs the rule and switches the button on again.
        screen->fieldFor(PasswordRow::New)->setText(QStringLiteral("trade9"));
        screen->fieldFor(PasswordRow::Repeat)->setText(QStringLiteral("trade9"));
        QVERIFY(button->isEnabled());

        // Pushed on top of the password screen, on the same tab.
        auto *verification = open(phone, new VLKIDAuthenticationTableViewController);
        phone.fx.server().override(QStringLiteral("RealName/getRealName"), devserver::Reply::dropped());
        verification->nameTextField()->setText(QStringLiteral("王五"));
        verification->cardNumTextField()->setText(QStringLiteral("110101199001011234"));
        verification->confirmButton(verification->confirmButton());
        QVERIFY(settle(phone));
        // After the dropped verification only the waiting toast is up.
        QCOMPARE(toastTexts(phone), QStringList{QStringLiteral("正在提交请稍等")});
        // Ten seconds later the toast has ended by itself; the screen and step 3 remain.
        kit::test::advance(10 * 1000);
        QVERIFY(toastTexts(phone).isEmpty());
        QCOMPARE(topScreen(phone), verification);
        QCOMPARE(VLKUser::shareUser()->step(), 3);
    }

    void identityChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("message");
        // Both fields empty give a single alert, not one per field.
        QTest::newRow("both empty: once") << "" << "" << "输入信息不能为空";
        QTest::newRow("name empty") << "" << "110101199001011234" << "输入信息不能为空";
        QTest::newRow("17") << "张三" << "11010119900101123" << "您输入的证件号不合法";
        QTest::newRow("19") << "张三" << "110101199001011234X" << "您输入的证件号不合法";
    }
    void identityChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, number);
        QFETCH(QString, message);
        AppFixture phone;
        QVERIFY(signIn(phone, kStepTwoUser));
        auto *screen = open(phone, new VLKIDAuthenticationTableViewController);
        screen->nameTextField()->setText(name);
        screen->cardNumTextField()->setText(number);
        phone.fx.server().clearLog();
        screen->confirmButton(screen->confirmButton());
        // The alert is up at once, before any settle, with a single confirm button.
        QCOMPARE(alertTexts(), QStringList{QStringLiteral("提示|") + message});
        QCOMPARE(alertButtons(), QStringList{QStringLiteral("确认")});
        QVERIFY(settle(phone));
        // No request reached the server.
        QVERIFY(phone.fx.server().requests().isEmpty());
    }

    // The document-type row only shows its button: a click on its title
    // paints no row as selected, and Tab walks to "身份证", never to the row.
    void documentTypeRowTakesNoSelection()
    {
        AppFixture phone;
        QVERIFY(signIn(phone, kStepTwoUser));
        auto *screen = open(phone, new VLKIDAuthenticationTableViewController);
        platform::TableView *table = screen->tableView();
        // Row 0 of the verification table is the single-button document-type row.
        auto *row = qobject_cast<TittleWithSingleButtonTableViewCell *>(table->cellForRowAtIndexPath({0, 0}));
        QVERIFY(row);
        QCOMPARE(row->vlkTittleLabel->text(), QStringLiteral("证件类型"));
        // Grabs the viewport before the click; an identical image after it shows no row painted as
        // selected.
        const QImage before = table->viewport()->grab().toImage();
        // Clicks through the window so the event takes the path a user's click would.
        kit::test::clickThroughWindow(row->vlkTittleLabel);
        QVERIFY(settle(phone));
        QCOMPARE(table->viewport()->grab().toImage(), before);

        QWidget *window = &phone.kit.window();
        window->setFocus(Qt::OtherFocusReason);
        QList<QWidget *> reached;
        // Presses Tab up to 40 times, stopping when focus comes back to a widget already reached,
        // which collects the focus chain once round.
        for (int i = 0; i < 40; ++i) {
            kit::test::keyThroughWindow(Qt::Key_Tab);
            if (reached.contains(QApplication::focusWidget()))
                break;
            reached.append(QApplication::focusWidget());
        }
        // The row's button is in the chain; the row itself never takes focus.
        QVERIFY(reached.contains(row->tittleButton));
        QVERIFY(!reached.contains(row));
    }

    // A verification sends the number as typed and the session's user id,
    // sets step 1 even after step 3, and goes on to the card step; a
    // refusal shows the server's message.
    void identityVerification()
    {
        AppFixture phone;
        QVERIFY(signIn(phone, kSeedUser));
        auto *screen = open(phone, new VLKIDAuthenticationTableViewController);
        phone.fx.server().override(QStringLiteral("RealName/getRealName"),
                                   test_support::jsonReply("{'status':0,'content':'身份证号码格式不正确'}"));
        // A name of three spaces passes the local check and is sent as typed.
        screen->nameTextField()->setText(QStringLiteral("   "));
        screen->cardNumTextField()->setText(QStringLiteral("11010119900101123X"));
        screen->confirmButton(screen->confirmButton());
        // The waiting toast shows at confirm, before any answer.
        QCOMPARE(toastTexts(phone), QStringList{QStringLiteral("正在提交请稍等")});
        QVERIFY(settle(phone));
        // The refusal shows the server's message in an alert; step 3 is untouched.
        QCOMPARE(alertTexts(), QStringList{QStringLiteral("提示|身份证号码格式不正确")});
        QCOMPARE(phone.fx.server().requestsTo(QStringLiteral("RealName/getRealName")).value(0).params(),
                 (QMap<QString, QString>{
                     {"real_name", "   "}, {"id_number", "11010119900101123X"}, {"user_id", "1001"}}));
        QCOMPARE(VLKUser::shareUser()->step(), 3);
        // Clears that alert before the next submission.
        kit::AlertPresenter::instance().dismissAll();

        // What the session records is what was verified, even when the
        // field was edited while the answer was on its way.
        devserver::Reply late = devserver::Reply::envelope(1, test_support::text("实名认证成功"));
        // A success delayed by 300 ms, so the name can change in between.
        late.delayMs = 300;
        phone.fx.server().override(QStringLiteral("RealName/getRealName"), late);
        screen->nameTextField()->setText(QStringLiteral("王五"));
        screen->confirmButton(screen->confirmButton());
        // The name is edited after the request has left; the session must keep the submitted one.
        screen->nameTextField()->setText(QStringLiteral("赵六"));
        QVERIFY(settle(phone));
        // Step, name and number come from the submitted request, after which the card screen is on
        // top with no toast left.
        QCOMPARE(VLKUser::shareUser()->step(), 1);
        QCOMPARE(VLKUser::shareUser()->realName().toString(), QStringLiteral("王五"));
        QCOMPARE(VLKUser::shareUser()->identity().toString(), QStringLiteral("11010119900101123X"));
        QCOMPARE(topClass(phone), QStringLiteral("VLKAddBankCardViewController"));
        QVERIFY(toastTexts(phone).isEmpty());
    }

    // The step header's height by screen size, and "先去逛逛" on both
    // completion screens.
    void completionHeaders_data()
    {
        QTest::addColumn<QSize>("screenSize");
        QTest::addColumn<int>("height");
        QTest::newRow("375 x 667") << QSize(375, 667) << 75;
        QTest::newRow("414 x 736") << QSize(414, 736) << 80;
        QTest::newRow("320 x 568") << QSize(320, 568) << 65;
        // 360 x 640 matches none of the three sizes and gets 70.
        QTest::newRow("other") << QSize(360, 640) << 70;
    }
    void completionHeaders()
    {
        QFETCH(QSize, screenSize);
        QFETCH(int, height);
        // The fixture takes the screen size, which both headers are laid out for.
        AppFixture phone(screenSize);
        QVERIFY(signIn(phone, kStepTwoUser));
        // Runs the verification screen first, then the trade-password screen, on one fixture.
        for (bool tradePassword : {false, true}) {
            QWidget *header = nullptr;
            QAbstractButton *review = nullptr;
            if (tradePassword) {
                auto *screen = open(phone, new VLKSetTradePasswordTableViewController);
                header = screen->vlktableHeaderView();
                review = screen->reviewOtherButton();
            } else {
                auto *screen = open(phone, new VLKIDAuthenticationTableViewController);
                header = screen->vlktableHeaderView();
                review = screen->reviewOtherButton();
            }
            // Each header is exactly as wide as the screen.
            QCOMPARE(header->height(), height);
            QCOMPARE(header->width(), screenSize.width());
            // Clears earlier postings so the count below sees only this tap.
            phone.fx.clearPosted();
            QVERIFY(kit::test::tap(review));
            // The tap pops the account tab to its root, posts "先去逛逛" once and selects tab 1.
            QCOMPARE(phone.tab(kAccountTab)->viewControllers().size(), 1);
            QCOMPARE(phone.fx.postedCount(QStringLiteral("先去逛逛")), 1);
            QCOMPARE(phone.root()->selectedIndex(), 1);
        }
    }

    void tradePasswordChecks_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("alert");
        QTest::newRow("first empty") << "" << "abc123" << "提示|输入信息不能为空";
        QTest::newRow("second empty") << "abc123" << "" << "提示|输入信息不能为空";
        QTest::newRow("case differs") << "abc123" << "ABC123" << "提示|两次密码输入不相同";
        // The rule alert has no title, unlike the empty and mismatch alerts.
        QTest::newRow("five letters") << "abcde" << "abcde" << "|必须由6-20位字母或数字组合";
    }
    void tradePasswordChecks()
    {
        QFETCH(QString, password);
        QFETCH(QString, again);
        QFETCH(QString, alert);
        AppFixture phone;
        QVERIFY(signIn(phone, kStepTwoUser));
        auto *screen = open(phone, new VLKSetTradePasswordTableViewController);
        // Both fields hide what is typed.
        QCOMPARE(screen->passwordTextField()->echoMode(), QLineEdit::Password);
        QCOMPARE(screen->passwordAgainTextField()->echoMode(), QLineEdit::Password);
        screen->passwordTextField()->setText(password);
        screen->passwordAgainTextField()->setText(again);
        phone.fx.server().clearLog();
        screen->confirmButton(screen->confirmButton());
        // The alert appears before settle, with one confirm button, and no request leaves.
        QCOMPARE(alertTexts(), QStringList{alert});
        QCOMPARE(alertButtons(), QStringList{QStringLiteral("确认")});
        QVERIFY(settle(phone));
        QVERIFY(phone.fx.server().requests().isEmpty());
    }

    // A set trade password brings step 3 and the offer to recharge: "暂时不
    // 充" returns to the root, "确定" opens the recharge screen.
    void tradePasswordSet_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("opens");
        // Button 0 of the offer returns to the root, button 1 opens recharging.
        QTest::newRow("暂时不充") << 0 << "VLKPersonalInformationTableViewController";
        QTest::newRow("确定") << 1 << "VLKRechargeViewController";
    }
    void tradePasswordSet()
    {
        QFETCH(int, button);
        QFETCH(QString, opens);
        AppFixture phone;
        QVERIFY(signIn(phone, kStepTwoUser));
        // The step-two user starts at step 2, which success raises to 3.
        QCOMPARE(VLKUser::shareUser()->step(), 2);
        auto *screen = open(phone, new VLKSetTradePasswordTableViewController);
        screen->passwordTextField()->setText(QStringLiteral("trade99"));
        screen->passwordAgainTextField()->setText(QStringLiteral("trade99"));
        screen->confirmButton(screen->confirmButton());
        // The waiting toast shows as soon as confirm is pressed.
        QCOMPARE(toastTexts(phone), QStringList{QStringLiteral("正在提交请稍等")});
        QVERIFY(settle(phone));
        QCOMPARE(phone.fx.server().requestsTo(QStringLiteral("Sso/setPayPassword")).value(0).params(),
                 (QMap<QString, QString>{{"pay_password", "trade99"}}));
        QCOMPARE(VLKUser::shareUser()->step(), 3);
        // After success the recharge offer is up with two buttons, and the waiting toast has gone.
        QCOMPARE(alertTexts(), QStringList{QStringLiteral("提示|充值后可立即投资，是否去充值？")});
        QCOMPARE(alertButtons(), (QStringList{QStringLiteral("暂时不充"), QStringLiteral("确定")}));
        QVERIFY(toastTexts(phone).isEmpty());
        // Presses the chosen button of the topmost alert by its id.
        QVERIFY(kit::AlertPresenter::instance().pressButton(kit::test::topAlert()->id, button));
        QCOMPARE(topClass(phone), opens);
    }

    // A refusal shows only "设置失败"; a success that comes after the screen
    // has gone still brings step 3 and shows nothing.
    void tradePasswordAnswers()
    {
        AppFixture phone;
        QVERIFY(signIn(phone, kStepTwoUser));
        auto *screen = open(phone, new VLKSetTradePasswordTableViewController);
        // The server refuses with its own text; the screen shows only "设置失败".
        phone.fx.server().override(QStringLiteral("Sso/setPayPassword"),
                                   test_support::jsonReply("{'status':0,'content':'交易密码已设置'}"));
        screen->passwordTextField()->setText(QStringLiteral("trade99"));
        screen->passwordAgainTextField()->setText(QStringLiteral("trade99"));
        screen->confirmButton(screen->confirmButton());
        QVERIFY(settle(phone));
        QCOMPARE(toastTexts(phone), QStringList{QStringLiteral("设置失败")});
        QVERIFY(kit::test::alerts().isEmpty());
        // The step stays at 2; time is advanced so the toast ends before the next tap.
        QCOMPARE(VLKUser::shareUser()->step(), 2);
        kit::test::advance(1000);

        devserver::Reply late = devserver::Reply::envelope(1, test_support::text("交易密码设置成功"));
        late.delayMs = 300;
        phone.fx.server().override(QStringLiteral("Sso/setPayPassword"), late);
        // The delayed request carries "trade99"; the field is edited and the screen popped before
        // the answer.
        screen->confirmButton(screen->confirmButton());
        screen->passwordTextField()->setText(QStringLiteral("other99"));
        phone.tab(kAccountTab)->popViewControllerAnimated(false);
        kit::test::processEvents();
        QVERIFY(settle(phone));
        QCOMPARE(VLKUser::shareUser()->step(), 3);
        // The late success still sets step 3 and needGes, with no recharge offer for a screen that
        // has gone.
        QVERIFY(VLKUser::shareUser()->needGes());
        QVERIFY(kit::test::alerts().isEmpty());
        // Only the waiting toast is left.
        QCOMPARE(toastTexts(phone), QStringList{QStringLiteral("正在提交请稍等")});
    }

    // On every phone, each form field of the security screens shows its
    // whole hint (the trade-password rule among them) and each title whole.
    void formTextsFit_data()
    {
        QTest::addColumn<QSize>("screenSize");
        QTest::addColumn<QString>("from");
        // Three phone sizes times five sources make fifteen rows; "changePhone" and "verification"
        // pick those screens, the other three are password-screen titles.
        for (const QSize size : {QSize(320, 568), QSize(375, 667), QSize(414, 736)}) {
            for (const char *from : {account::security::kChangeLoginPassword, account::security::kChangeTradePassword,
                                     account::security::kResetTradePassword, "changePhone", "verification"}) {
                // Each row is named from the size and the source.
                QTest::addRow("%dx%d %s", size.width(), size.height(), from) << size << QString::fromUtf8(from);
            }
        }
    }
    void formTextsFit()
    {
        QFETCH(QSize, screenSize);
        QFETCH(QString, from);
        AppFixture phone(screenSize);
        QVERIFY(signIn(phone, kSeedUser));
        kit::ViewController *screen = nullptr;
        if (from == QLatin1String("changePhone"))
            screen = open(phone, new VLKChangePhoneNumberTableViewController);
        else if (from == QLatin1String("verification"))
            screen = open(phone, new VLKIDAuthenticationTableViewController);
        else
            screen = openPassword(phone, from);
        QVERIFY(screen);
        kit::test::processEvents();
        int fields = 0;
        // Only visible fields that have a hint are measured.
        for (QLineEdit *field : screen->view()->findChildren<QLineEdit *>()) {
            if (!field->isVisible() || field->placeholderText().isEmpty())
                continue;
            ++fields;
            // The line edit keeps a 2-point margin on each side of its text.
            const int room = field->contentsRect().width() - 4;
            QVERIFY2(field->fontMetrics().horizontalAdvance(field->placeholderText()) <= room,
                     qPrintable(field->placeholderText()));
        }
        // At least two hinted fields must be measured on each screen.
        QVERIFY(fields >= 2);
        // Each visible title label named "vlkTittleLabel" must fit its text in its contents rect.
        for (QLabel *label : screen->view()->findChildren<QLabel *>(QStringLiteral("vlkTittleLabel"))) {
            if (label->isVisible())
                QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width(),
                         qPrintable(label->text()));
        }
    }

    // The real screens under every source that leads to them, the funds
    // area's among them.
    void registrations_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("placeholder");
        const QString verification = QStringLiteral("VLKIDAuthenticationTableViewController");
        const QString tradePassword = QStringLiteral("VLKSetTradePasswordTableViewController");
        // One row per storyboard segue: the source class, the identifier and the class its factory
        // builds.
        const struct
        {
            const char *source;
            const char *identifier;
            QString target;
            bool placeholder;
        } rows[] = {
            {"VLKPersonalInformationTableViewController", "personal", "VLKPersonalTableViewController", false},
            {"VLKPersonalInformationTableViewController", "firstStep", verification, false},
            {"VLKPersonalInformationTableViewController", "thirdStep", tradePassword, false},
            {"VLKCashDetailViewController", "rechargeFirst", verification, false},
            {"VLKCashDetailViewController", "rechargeThird", tradePassword, false},
            {"VLKReferrerViewController", "next", verification, false},
            {"UIInvestProductViewController", "stepFirst", verification, false},
            {"UIInvestProductViewController", "stepThird", tradePassword, false},
            {"VLKRechargeViewController", "rechargeFirst", verification, false},
            {"VLKRechargeViewController", "rechargeThird", tradePassword, false},
            {"VLKWithdrawViewController", "withdrawFirst", verification, false},
            {"VLKWithdrawViewController", "withdrawThrid", tradePassword, false},
            {"VLKAddBankCardViewController", "tradePassword", tradePassword, false},
            {"VLKPersonalTableViewController", "authentication", verification, false},
            {"VLKPersonalTableViewController", "changePhone", "VLKChangePhoneNumberTableViewController", false},
            {"VLKPersonalTableViewController", "password", "VLKChangePasswordTableViewController", false},
            {"VLKPersonalTableViewController", "transCodeThird", tradePassword, false},
            {"VLKPersonalTableViewController", "bank", "VLKBankCardTableViewController", false},
            {"VLKPersonalTableViewController", "bankCardFirst", "VLKAddBankCardViewController", false},
            {"VLKIDAuthenticationTableViewController", "bank", "VLKAddBankCardViewController", false},
            {"VLKSetTradePasswordTableViewController", "rechargeNow", "VLKRechargeViewController", false},
        };
        // Each row becomes a data row named by source and identifier.
        for (const auto &row : rows) {
            QTest::addRow("%s %s", row.source, row.identifier)
                << QString::fromLatin1(row.source) << QString::fromLatin1(row.identifier) << row.target
                << row.placeholder;
        }
    }
    void registrations()
    {
        QFETCH(QString, source);
        QFETCH(QString, identifier);
        QFETCH(QString, target);
        QFETCH(bool, placeholder);
        AppFixture phone;
        // The segue looked up by source class and identifier must exist and carry the row's
        // placeholder flag, false in every row.
        const auto segue = kit::Storyboard::segue(source, identifier);
        QVERIFY(segue);
        QCOMPARE(segue->placeholder, placeholder);
        // The factory returns a new screen, owned here and deleted when the test ends.
        std::unique_ptr<kit::ViewController> screen(segue->factory());
        QCOMPARE(screen->className(), target);
    }
};

// Generates the main function that runs every test slot, each data-driven one once per row of its
// *_data slot.
QTEST_MAIN(TestAccountSecurityScreens)
#include "tst_account_security_screens.moc"
