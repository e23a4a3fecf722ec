// Registration, the referrer screen with the automatic sign-in, the
// registration trade password and password recovery against the fake
// server.

#include "account_test_support.h"

#include "account/findback/vlk_find_back_view_controller.h"
#include "account/findback/vlk_set_new_psw_view_controller.h"
#include "account/login/vlk_login_table_view_controller.h"
#include "account/personal/vlk_personal_information_table_view_controller.h"
#include "account/regist/vlk_referrer_view_controller.h"
#include "account/regist/vlk_regist_table_view_controller.h"
#include "account/regist/vlk_transaction_password_view_controller.h"
#include "app/forms/filled_button.h"
#include "app/launch/session_restore.h"
#include "app/shell/hud_toast.h"
#include "app/web/vlk_user_agreement_view_controller.h"
#include "app/shell/vlk_tabbar_view_controller.h"
#include "devserver/route_support.h"
#include "platform/core/settings_store.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/storyboard.h"
#include "platform/kit/theme.h"
#include "platform/net/cookie_store.h"
#include "server/notification_names.h"
#include "server/reply_stores_account.h"
#include "server/reply_stores_sso.h"
#include "server/session_cookies.h"
#include "server/vlk_url_request.h"
#include "server/vlk_user.h"

#include <QAbstractButton>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTest>

using account_test::alertTexts;
using account_test::requestCount;
using account_test::settle;
using account_test::toastTexts;
using account_test::topOf;
using test_support::AppFixture;

namespace {

// Index of the tab that most tests push screens onto; registration and recovery are pushed there
// directly, the way a web page opens them, rather than reached through the sign-in screen.
constexpr int kHomeTab = 0;
// Index of the tab whose root is the personal information screen; only passwordRecovery starts
// there, so that a successful recovery has a root to return to.
constexpr int kAccountTab = 2;
// Number the fake server lets register. kSeedUser is the one it refuses as already registered and
// whose password recovery it accepts.
const QString kNewUser = QStringLiteral("13900001111");
const QString kNewPassword = QStringLiteral("pw1234");
const QString kSeedUser = QStringLiteral("13800138000");
// Code the fake server accepts in these tests; "000000" is used wherever a wrong code must get the
// "验证码错误" toast.
const QString kSmsCode = QStringLiteral("123456");

// Shortcut to the standard settings store, where the tests read what the sign-in kept: "load",
// "userName" and the archived "cookies".
platform::SettingsStore &settings()
{
    return platform::SettingsStore::standard();
}

// Registration as a web page opens it: straight onto the home tab.
VLKRegistTableViewController *openRegistration(AppFixture &phone)
{
    // The screen is read back through topOf instead of returning the new object, so callers get
    // whatever the home tab really shows after the push.
    phone.pushOnTab(kHomeTab, new VLKRegistTableViewController);
    return topOf<VLKRegistTableViewController>(phone, kHomeTab);
}

// Fills rows 0 to 3 (name, password, repeated password, code) with setText, so no key events are
// sent. An empty QString leaves that field empty, which is how the form checks in registrationForm
// are reached.
void fillForm(VLKRegistTableViewController *screen, const QString &name, const QString &password,
              const QString &again, const QString &code)
{
    screen->fieldAt(0)->setText(name);
    screen->fieldAt(1)->setText(password);
    screen->fieldAt(2)->setText(again);
    screen->fieldAt(3)->setText(code);
}

// A new user's registration up to the referrer screen.
VLKReferrerViewController *registerNewUser(AppFixture &phone)
{
    // Builds on openRegistration and fillForm; the other tests call it whenever they need a
    // registered, signed-in user on the referrer screen.
    VLKRegistTableViewController *screen = openRegistration(phone);
    fillForm(screen, kNewUser, kNewPassword, kNewPassword, kSmsCode);
    // The code is asked for before regist because a registration with no code request behind it
    // stops at "请先获取验证码" (see registrationForm).
    screen->getIdentifierCode(screen->identifyingCodeButton());
    // Each settle failure returns nullptr, so the callers' QVERIFY on the result fails instead of
    // working on a half-finished registration.
    if (!settle(phone))
        return nullptr;
    screen->regist();
    if (!settle(phone))
        return nullptr;
    // Clears the alerts the registration left, such as the first grant's alert, so a caller's
    // alertTexts() starts from nothing.
    kit::AlertPresenter::instance().dismissAll();
    return topOf<VLKReferrerViewController>(phone, kHomeTab);
}

} // namespace

// Each slot builds its own AppFixture, and VLKUser and the reply stores are read through their
// shared instances. The slots therefore depend on the fixture to start every test from a fresh
// phone and server.
class TestAccountRegistration : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Typed by keys and sent by clicks, no Return in between: the code
    // check and the registration carry what is on screen.
    void clickSendsWhatIsTyped()
    {
        AppFixture phone;
        VLKRegistTableViewController *screen = openRegistration(phone);
        const QStringList typed{kNewUser, kNewPassword, kNewPassword};
        // Rows 0 to 2 get real key events through typeText, unlike fillForm's setText, so only the
        // text the screen saw being typed can reach the request.
        for (int row = 0; row < typed.size(); ++row)
            kit::test::typeText(screen->fieldAt(row), typed.at(row));
        // A mouse click rather than a direct method call, so the button's own signal path asks for
        // the code.
        QTest::mouseClick(screen->identifyingCodeButton(), Qt::LeftButton);
        QVERIFY(settle(phone));
        // Lets the code request's toast go (0.7 s) before the registration is sent.
        phone.clock().advance(1000);
        kit::test::typeText(screen->fieldAt(3), kSmsCode);
        // Focus is still in the code field, so nothing like Return or losing focus has committed
        // the typed code before the register click.
        QVERIFY(screen->fieldAt(3)->hasFocus());
        QTest::mouseClick(screen->registButton(), Qt::LeftButton);
        QVERIFY(settle(phone));
        // value(0) yields a default Request when nothing was sent, so a missing request shows up
        // as a failed comparison, not a crash.
        const devserver::Request check = phone.fx.server().requestsTo(QStringLiteral("Sso/checkRegisterSms")).value(0);
        QCOMPARE(check.param(QStringLiteral("code")), kSmsCode);
        const devserver::Request doRegister = phone.fx.server().requestsTo(QStringLiteral("Sso/doRegister")).value(0);
        QCOMPARE(doRegister.param(QStringLiteral("username")), kNewUser);
        QCOMPARE(doRegister.param(QStringLiteral("password")), kNewPassword);
    }

    // Recovery and the registration trade password the same way: each
    // field typed by keys, each button clicked, no Return in between.
    void passwordFormsSendWhatIsTyped()
    {
        AppFixture phone;
        auto *recovery = new VLKFindBackViewController;
        phone.pushOnTab(kHomeTab, recovery);
        kit::test::typeText(recovery->phoneNumberTextField(), kSeedUser);
        // tap returns false when the button could not be tapped, for example while it is disabled;
        // QVERIFY turns that into a failure.
        QVERIFY(kit::test::tap(recovery->identifyButton()));
        QVERIFY(settle(phone));
        phone.clock().advance(1000);
        kit::test::typeText(recovery->identifyCodeTextField(), kSmsCode);
        QVERIFY(kit::test::tap(recovery->confirmButton()));
        QVERIFY(settle(phone));
        const devserver::Request check = phone.fx.server().requestsTo(QStringLiteral("Sso/checkUpdatePwdSms")).value(0);
        QCOMPARE(check.param(QStringLiteral("username")), kSeedUser);
        QCOMPARE(check.param(QStringLiteral("code")), kSmsCode);
        // The accepted code check puts the new-password screen on top of the same tab.
        auto *second = topOf<VLKSetNewPSWViewController>(phone, kHomeTab);
        QVERIFY(second);
        kit::test::typeText(second->passwordTextField(), QStringLiteral("newpass1"));
        kit::test::typeText(second->confirmPasswordTextField(), QStringLiteral("newpass1"));
        QVERIFY(kit::test::tap(second->confirmButton()));
        QVERIFY(settle(phone));
        QCOMPARE(phone.fx.server().requestsTo(QStringLiteral("Sso/updatePassword")).value(0).param(
                     QStringLiteral("password")),
                 QStringLiteral("newpass1"));
        // Dismisses the success alert of the password update before the registration half of the
        // test starts on the same fixture.
        kit::AlertPresenter::instance().dismissAll();

        QVERIFY(registerNewUser(phone));
        // Lets the registration's toasts run out, so the trade password screen's taps are not held
        // off by them.
        phone.clock().advance(11 * 1000);
        auto *trade = new VLKTransactionPasswordViewController;
        phone.pushOnTab(kHomeTab, trade);
        kit::test::typeText(trade->transactionPasswordTextField(), QStringLiteral("112233"));
        kit::test::typeText(trade->reconfirmTransactionPSWTextField(), QStringLiteral("112233"));
        // The button is found by its object name in the view, because the screen's own
        // registButton() is the send action called in registrationTradePassword, not a button
        // getter.
        QVERIFY(kit::test::tap(trade->view()->findChild<QAbstractButton *>(QStringLiteral("registButton"))));
        QVERIFY(settle(phone));
        QCOMPARE(phone.fx.server().requestsTo(QStringLiteral("Sso/setPayPassword")).value(0).param(
                     QStringLiteral("pay_password")),
                 QStringLiteral("112233"));
    }

    // The code button follows the form while no countdown runs, and the
    // registration form is checked in its order, a code asked on an earlier
    // visit included.
    void registrationForm()
    {
        // Walks one form through all the checks regist makes, in the order they fire, then reopens
        // the screen to see what a second visit finds.
        AppFixture phone;
        VLKRegistTableViewController *screen = openRegistration(phone);
        QCOMPARE(screen->title(), QStringLiteral("注册"));
        forms::FilledButton *button = screen->identifyingCodeButton();
        // With the form empty the code button starts disabled.
        QVERIFY(!button->isEnabled());
        // The agreement box starts checked, so the first alert below comes only from unchecking
        // it.
        QVERIFY(screen->readProtocolButton()->isChecked());
        QVERIFY(screen->fieldAt(1)->echoMode() == QLineEdit::Password);
        QVERIFY(screen->fieldAt(2)->echoMode() == QLineEdit::Password);

        // The two passwords differ on purpose: the assertions below show the code button does not
        // wait for them to match.
        fillForm(screen, kNewUser, QStringLiteral("abc123"), QStringLiteral("abc124"), {});
        QVERIFY(!button->isEnabled());
        // The name is changed away and back with the other fields already filled. The button is
        // enabled only after this, since fillForm set the name while the rest of the form was
        // still empty.
        screen->fieldAt(0)->setText(kNewUser + QStringLiteral("1"));
        screen->fieldAt(0)->setText(kNewUser);
        QVERIFY(button->isEnabled());
        QCOMPARE(button->backgroundColor(), kit::theme::kCodeButtonReady);

        // With the box unchecked regist stops at the agreement alert; checked again, it stops at
        // the missing code request. The two alerts are compared in that order.
        screen->readProtocolButton()->setChecked(false);
        screen->regist();
        screen->readProtocolButton()->setChecked(true);
        screen->regist();
        QCOMPARE(alertTexts(), (QStringList{QStringLiteral("温馨提示|请遵守用户协议"),
                                            QStringLiteral("温馨提示|请先获取验证码")}));
        kit::AlertPresenter::instance().dismissAll();

        // A refused code request leaves the button usable in the active red.
        phone.fx.server().override(QStringLiteral("Sso/sendRegisterSms"),
                                   devserver::Reply::envelope(0, test_support::text("该手机号已注册")));
        screen->getIdentifierCode(button);
        QVERIFY(settle(phone));
        QCOMPARE(toastTexts(phone), QStringList{QStringLiteral("该手机号已注册")});
        // After a refusal the button is ready again in kCodeButtonReady, so the user can ask again
        // with no countdown.
        QVERIFY(button->isEnabled());
        QCOMPARE(button->backgroundColor(), kit::theme::kCodeButtonReady);
        phone.fx.server().clearOverrides();
        // With the overrides gone the request is accepted and the countdown starts, its first
        // title being "59秒".
        screen->getIdentifierCode(button);
        QVERIFY(settle(phone));
        QCOMPARE(kit::buttonTitle(button), QStringLiteral("59秒"));
        // Pops the screen while its countdown runs, so the next screen is a new visit.
        phone.tab(kHomeTab)->popViewControllerAnimated(false);

        // The code reply is the catalogue's, so a new visit finds it.
        VLKRegistTableViewController *again = openRegistration(phone);
        // The code field is empty, yet the alert is "请把信息填写完整" rather than "请先获取验证码": the answered
        // code request from the earlier visit counts for this one too.
        fillForm(again, kNewUser, QStringLiteral("abc123"), QStringLiteral("abc123"), {});
        again->regist();
        // Now the code is filled but the passwords differ, giving the second alert.
        fillForm(again, kNewUser, QStringLiteral("abc123"), QStringLiteral("abc124"), kSmsCode);
        again->regist();
        QCOMPARE(alertTexts(), (QStringList{QStringLiteral("温馨提示|请把信息填写完整"),
                                            QStringLiteral("温馨提示|您两次输入的密码不一致")}));
        QVERIFY(settle(phone));
        // Neither check reached the server: the code check is never sent while the form is refused
        // locally.
        QCOMPARE(requestCount(phone, "Sso/checkRegisterSms"), 0);
    }

    // A registration checks the code, registers without a referrer, signs
    // the user in locally, asks for both grants and opens the referrer
    // screen with the name and password; the first grant's alert (tag 1000)
    // lies over it.
    void registrationRoad()
    {
        AppFixture phone;
        VLKReferrerViewController *referrer = nullptr;
        {
            VLKRegistTableViewController *screen = openRegistration(phone);
            fillForm(screen, kNewUser, kNewPassword, kNewPassword, kSmsCode);
            screen->getIdentifierCode(screen->identifyingCodeButton());
            QVERIFY(settle(phone));
            // The code request's toast goes after its 0.7 s.
            phone.clock().advance(1000);
            // The log is cleared here so the grant and registration requests counted below come
            // only from this regist call.
            phone.fx.server().clearLog();
            screen->regist();
            // Checked before settle: the waiting toast is shown while the requests are still out.
            QVERIFY(toastTexts(phone).contains(QStringLiteral("请稍后")));
            QVERIFY(settle(phone));
            referrer = topOf<VLKReferrerViewController>(phone, kHomeTab);
        }
        const devserver::Request check = phone.fx.server().requestsTo(QStringLiteral("Sso/checkRegisterSms")).value(0);
        QCOMPARE(check.param(QStringLiteral("username")), kNewUser);
        QCOMPARE(check.param(QStringLiteral("code")), kSmsCode);
        const devserver::Request doRegister = phone.fx.server().requestsTo(QStringLiteral("Sso/doRegister")).value(0);
        // Exactly these two keys are sent, so no referrer field goes out with the registration.
        QCOMPARE(doRegister.form.keys(), (QStringList{QStringLiteral("password"), QStringLiteral("username")}));
        QCOMPARE(doRegister.param(QStringLiteral("username")), kNewUser);
        QCOMPARE(doRegister.param(QStringLiteral("password")), kNewPassword);

        VLKUser *user = VLKUser::shareUser();
        QVERIFY(user->isLoad());
        QCOMPARE(user->userName(), QJsonValue(kNewUser));
        // A freshly registered user signs in locally at step 0.
        QCOMPARE(user->step(), 0);
        QVERIFY(settings().boolForKey(QStringLiteral("load")));
        QCOMPARE(settings().stringForKey(QStringLiteral("userName")), kNewUser);

        const QList<devserver::Request> grants = phone.fx.server().requestsTo(QStringLiteral("MyTasteApi/setTasteCash"));
        // Two grant requests, one per trigger position; positions are sorted before comparing, so
        // the order in which they go out is not relied on.
        QCOMPARE(grants.size(), 2);
        QStringList positions;
        for (const devserver::Request &grant : grants) {
            QCOMPARE(grant.method, QStringLiteral("POST"));
            QCOMPARE(grant.param(QStringLiteral("device")), QStringLiteral("ios"));
            positions.append(grant.param(QStringLiteral("trigger_position")));
        }
        positions.sort();
        QCOMPARE(positions, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));

        QVERIFY(referrer);
        QCOMPARE(referrer->userDic().value(QStringLiteral("userName")).toString(), kNewUser);
        QCOMPARE(referrer->userDic().value(QStringLiteral("userPassword")).toString(), kNewPassword);
        // The user id comes from the registration reply, so it must be filled even though the test
        // never sets it.
        QVERIFY(!referrer->userDic().value(QStringLiteral("userId")).toString().isEmpty());
        const std::optional<kit::ShownAlert> grantAlert = kit::test::alertWithTag(1000);
        QVERIFY(grantAlert);
        QCOMPARE(grantAlert->title, QStringLiteral("提示"));
        QCOMPARE(grantAlert->message, QStringLiteral("恭喜您获得5000元体验金"));
        // The grant store keeps the amount as the reply's string, "5000", next to the message it
        // showed.
        QCOMPARE(registedTasteCashInfo::shareManager()->money(), QJsonValue(QStringLiteral("5000")));
        QCOMPARE(registedTasteCashInfo::shareManager()->descriptions(), QJsonValue(QStringLiteral("恭喜您获得5000元体验金")));
        // Both grants answered: no waiting toast is left over the referrer
        // screen to hold off the user's taps.
        QVERIFY2(toastTexts(phone).isEmpty(), qPrintable(toastTexts(phone).join(QLatin1Char('|'))));
    }

    // The first grant's alert "提示" by its reply, after a registration
    // sent through the window: a refused grant shows its text, or the
    // failure text without one, and stores nothing; a granted one without a
    // description shows no message (never the failure text) and stores its
    // amount.
    void grantAnswers_data()
    {
        // Each row gives the raw grant reply, the message the alert must show and the amount the
        // grant store must then hold; Undefined means nothing stored.
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QJsonValue>("money");
        QTest::newRow("refused with a text")
            << QByteArray(R"({"status":0,"content":"活动已结束"})") << QStringLiteral("活动已结束")
            << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("refused without content")
            << QByteArray(R"({"status":0})") << QStringLiteral("请求失败，请稍后重试") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("granted without a description")
            << QByteArray(R"({"status":1,"content":{"money":5000}})") << QString() << QJsonValue(5000);
    }
    void grantAnswers()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        QFETCH(QJsonValue, money);
        AppFixture phone;
        // A row whose JSON does not parse gives an empty object, so the check below stops the row
        // here instead of testing a wrong reply.
        const QJsonObject answer = QJsonDocument::fromJson(reply).object();
        QVERIFY(!answer.isEmpty());
        phone.fx.server().override(QStringLiteral("MyTasteApi/setTasteCash"), devserver::Reply::json(answer));
        VLKRegistTableViewController *screen = openRegistration(phone);
        fillForm(screen, kNewUser, kNewPassword, kNewPassword, {});
        // Clicks and typing go through the window, so focus and event delivery follow the real
        // path; the code field is still empty at this click.
        QVERIFY(kit::test::clickThroughWindow(screen->identifyingCodeButton()));
        QVERIFY(settle(phone));
        phone.clock().advance(1000);
        // The code field gets focus from a window click before the code is typed into it.
        QVERIFY(kit::test::clickThroughWindow(screen->fieldAt(3)));
        kit::test::typeThroughWindow(kSmsCode);
        QVERIFY(kit::test::clickThroughWindow(screen->registButton()));
        QVERIFY(settle(phone));
        QVERIFY(topOf<VLKReferrerViewController>(phone, kHomeTab));
        const std::optional<kit::ShownAlert> grantAlert = kit::test::alertWithTag(1000);
        QVERIFY(grantAlert);
        QCOMPARE(grantAlert->title, QStringLiteral("提示"));
        QCOMPARE(grantAlert->message, message);
        QCOMPARE(registedTasteCashInfo::shareManager()->money(), money);
        // For a refusal the description must stay unset as well, not only the amount.
        if (money.isUndefined())
            QVERIFY(registedTasteCashInfo::shareManager()->descriptions().isUndefined());
    }

    // A form sent twice (the waiting toast had ended) registers once: the
    // second registration's refusal does not tell the registered user that
    // registering failed, and the referrer screen opens once.
    void registrationAnsweredTwice()
    {
        AppFixture phone;
        VLKRegistTableViewController *screen = openRegistration(phone);
        kit::NavigationController *stack = phone.tab(kHomeTab);
        // The stack depth before anything is pushed; the referrer screen must add exactly one to
        // it.
        const qsizetype depth = stack->viewControllers().size();
        fillForm(screen, kNewUser, kNewPassword, kNewPassword, kSmsCode);
        screen->getIdentifierCode(screen->identifyingCodeButton());
        QVERIFY(settle(phone));
        // Lets the code request's toast go.
        phone.clock().advance(1000);
        screen->regist();
        // The first registration's waiting toast has run out, so the second regist is not held off
        // and both go to the server.
        phone.clock().advance(11 * 1000);
        screen->regist();
        QVERIFY(settle(phone));
        QCOMPARE(requestCount(phone, "Sso/doRegister"), 2);
        // Both registration replies arrive, but only one referrer screen is pushed.
        QCOMPARE(stack->viewControllers().size(), depth + 1);
        QVERIFY(topOf<VLKReferrerViewController>(phone, kHomeTab));
        // The second reply is a refusal; no "错误提示" alert may reach the user it just registered.
        for (const QString &alert : alertTexts())
            QVERIFY2(!alert.startsWith(QStringLiteral("错误提示")), qPrintable(alert));
        QVERIFY(VLKUser::shareUser()->isLoad());
    }

    // The name and password registered, kept in the session and handed to
    // the referrer screen are the ones sent: fields retyped while the code
    // check is out (once the waiting toast has gone) change nothing.
    void registrationKeepsTheFormSent()
    {
        AppFixture phone;
        // The code check is answered 400 ms late, leaving time to edit the fields while it is out.
        devserver::Reply late = devserver::Reply::envelope(1, test_support::text("验证成功"));
        late.delayMs = 400;
        phone.fx.server().override(QStringLiteral("Sso/checkRegisterSms"), late);
        // The registration reply echoes the username it was sent, so a retyped name would surface
        // in the signed-in user.
        phone.fx.server().override(QStringLiteral("Sso/doRegister"), [](const devserver::Request &request,
                                                                         devserver::DevServer &) {
            return devserver::Reply::json(QJsonObject{
                {"status", 1},
                {"content", QStringLiteral("注册成功")},
                {"data", QJsonObject{{"uid", "2001"}, {"username", request.param(QStringLiteral("username"))}}}});
        });
        VLKRegistTableViewController *screen = openRegistration(phone);
        fillForm(screen, kNewUser, kNewPassword, kNewPassword, kSmsCode);
        screen->getIdentifierCode(screen->identifyingCodeButton());
        QVERIFY(settle(phone));
        phone.clock().advance(1000);
        // Sends the form through the window; the check reply is now held for 400 ms.
        QVERIFY(kit::test::clickThroughWindow(screen->registButton()));
        // Moves past the waiting toast, so the field clicks below reach the fields instead of
        // being held off.
        phone.clock().advance(HudToast::kWaitingToastMs);
        // For the name row and the password row: click in, go to the end and append "9".
        for (int row : {0, 1}) {
            QVERIFY(kit::test::clickThroughWindow(screen->fieldAt(row)));
            kit::test::keyThroughWindow(Qt::Key_End);
            kit::test::typeThroughWindow(QStringLiteral("9"));
        }
        // The edit really landed on screen, so the checks below test what was sent, not an edit
        // that failed.
        QCOMPARE(screen->fieldAt(0)->text(), kNewUser + u'9');
        QVERIFY(settle(phone));
        const devserver::Request doRegister = phone.fx.server().requestsTo(QStringLiteral("Sso/doRegister")).value(0);
        // Both values sent are the ones in the fields at the time of the send, without the
        // appended "9".
        QCOMPARE(doRegister.param(QStringLiteral("username")), kNewUser);
        QCOMPARE(doRegister.param(QStringLiteral("password")), kNewPassword);
        QCOMPARE(VLKUser::shareUser()->userName(), QJsonValue(kNewUser));
        QCOMPARE(settings().stringForKey(QStringLiteral("userName")), kNewUser);
        auto *referrer = topOf<VLKReferrerViewController>(phone, kHomeTab);
        QVERIFY(referrer);
        QCOMPARE(referrer->userDic().value(QStringLiteral("userName")).toString(), kNewUser);
        QCOMPARE(referrer->userDic().value(QStringLiteral("userPassword")).toString(), kNewPassword);
    }

    // The agreement link opens the registration agreement over plain http
    // under its title; the referrer screen's staff button opens the staff
    // channel.
    void agreementAndStaffLinks()
    {
        AppFixture phone;
        VLKRegistTableViewController *screen = openRegistration(phone);
        // Called directly as the agreement link's action.
        screen->userProtocol();
        auto *page = topOf<VLKUserAgreementViewController>(phone, kHomeTab);
        QVERIFY(page);
        QCOMPARE(page->title(), QStringLiteral("注册协议"));
        QVERIFY(page->webView());
        // The agreement page is loaded over http at the registration agreement path.
        QCOMPARE(page->webView()->url().scheme(), QStringLiteral("http"));
        QCOMPARE(page->webView()->url().path(), QStringLiteral("/Front/User/agreement"));
        // Leaves the home tab ready for the registration that follows on the same fixture.
        phone.tab(kHomeTab)->popViewControllerAnimated(false);

        VLKReferrerViewController *referrer = registerNewUser(phone);
        QVERIFY(referrer);
        // The staff button's action pushes a screen whose class is checked by name.
        referrer->staffOnlyButton();
        kit::ViewController *staff = phone.tab(kHomeTab)->topViewController();
        QVERIFY(staff != referrer);
        QCOMPARE(staff->className(), QStringLiteral("VLKStaffOnlyViewController"));
    }

    // The referrer screen follows the registration reply at once, whatever
    // becomes of the grants.
    void referrerScreenDoesNotWaitForGrants()
    {
        AppFixture phone;
        // Dropped replies never answer, so the grants stay pending for the whole test.
        phone.fx.server().override(QStringLiteral("MyTasteApi/setTasteCash"), devserver::Reply::dropped());
        // registerNewUser only returns a screen when settle succeeded and the referrer screen is
        // on top, so the grants do not hold it up.
        QVERIFY(registerNewUser(phone));
        QVERIFY(!kit::test::alertWithTag(1000));
    }

    void refusedRegistration()
    {
        AppFixture phone;
        VLKRegistTableViewController *screen = openRegistration(phone);
        // The seed number is already registered, so the registration itself is refused below.
        fillForm(screen, kSeedUser, kNewPassword, kNewPassword, kSmsCode);
        // The code request is forced to succeed for the seed number, so the refusal tested comes
        // from the registration step.
        phone.fx.server().override(QStringLiteral("Sso/sendRegisterSms"),
                                   devserver::Reply::envelope(1, test_support::text("验证码已发送")));
        screen->getIdentifierCode(screen->identifyingCodeButton());
        QVERIFY(settle(phone));
        // Gives the fake server a registration code for the seed number; the overridden reply
        // above only answers, and the code check must still pass.
        phone.fx.sendSmsCode(devserver::sms::kRegistration, {}, kSeedUser);
        // The code request's toast goes after its 0.7 s.
        phone.clock().advance(1000);
        screen->regist();
        QVERIFY(settle(phone));
        // The refusal is an alert with the server's text; no toast is left, the form stays on top
        // and nobody is signed in.
        QCOMPARE(alertTexts(), QStringList{QStringLiteral("错误提示|该手机号已注册")});
        QVERIFY(toastTexts(phone).isEmpty());
        QCOMPARE(topOf<VLKRegistTableViewController>(phone, kHomeTab), screen);
        QVERIFY(!VLKUser::shareUser()->isLoad());

        kit::AlertPresenter::instance().dismissAll();
        // With a wrong code the code check refuses first, and that shows as a toast, not an alert.
        screen->fieldAt(3)->setText(QStringLiteral("000000"));
        screen->regist();
        QVERIFY(settle(phone));
        QCOMPARE(toastTexts(phone), QStringList{QStringLiteral("验证码错误")});
    }

    // The referrer goes out as typed (an empty one as ""), then the new user
    // signs in without a code through "注册后自动登录", the cookies are
    // archived and "next" opens real-name verification.
    void referrerAndAutomaticSignIn()
    {
        AppFixture phone;
        VLKReferrerViewController *referrer = registerNewUser(phone);
        QVERIFY(referrer);
        // Clears the server log and the posted notifications, so only what registFinished sets off
        // is checked.
        phone.fx.server().clearLog();
        phone.fx.clearPosted();
        QVERIFY(!settings().contains(QStringLiteral("cookies")));
        referrer->registFinished();
        QVERIFY(settle(phone));
        const devserver::Request invite = phone.fx.server().requestsTo(QStringLiteral("Sso/setRegisterInvite")).value(0);
        // The referrer key is sent even though the field is empty, with an empty value.
        QVERIFY(invite.has(QStringLiteral("invite_uid")));
        QCOMPARE(invite.param(QStringLiteral("invite_uid")), QString());
        const devserver::Request login = phone.fx.server().requestsTo(QStringLiteral("Sso/doLogin")).value(0);
        QCOMPARE(login.param(QStringLiteral("username")), kNewUser);
        QCOMPARE(login.param(QStringLiteral("password")), kNewPassword);
        // The automatic sign-in sends the name and password kept from the registration, with no
        // code.
        QVERIFY(!login.has(QStringLiteral("code")));
        // The sign-in announces itself with the after-registration notification, not the ordinary
        // login one.
        QVERIFY(phone.fx.postedNames().contains(QString::fromUtf8(kAutoLoginAfterRegisterNotification)));
        QVERIFY(!phone.fx.postedNames().contains(QString::fromUtf8(kLoginNotification)));
        kit::ViewController *next = phone.tab(kHomeTab)->topViewController();
        QVERIFY(next);
        QCOMPARE(next->className(), QStringLiteral("VLKIDAuthenticationTableViewController"));
        QVERIFY(!settings().dataForKey(QStringLiteral("cookies")).isEmpty());
    }

    // A refused referrer shows the server's message and signs nobody in; a
    // refused automatic sign-in shows nothing and the screen stays.
    void refusedReferrerAndSignIn()
    {
        AppFixture phone;
        VLKReferrerViewController *referrer = registerNewUser(phone);
        QVERIFY(referrer);
        phone.fx.server().clearLog();
        // A number the fake server does not know as a referrer, so it answers "推荐人不存在".
        referrer->referrerTextField()->setText(QStringLiteral("13711112222"));
        referrer->registFinished();
        QVERIFY(settle(phone));
        QCOMPARE(phone.fx.server().requestsTo(QStringLiteral("Sso/setRegisterInvite")).value(0).param(
                     QStringLiteral("invite_uid")),
                 QStringLiteral("13711112222"));
        QCOMPARE(alertTexts(), QStringList{QStringLiteral("错误提示|推荐人不存在")});
        // After a refused referrer no sign-in is attempted.
        QCOMPARE(requestCount(phone, "Sso/doLogin"), 0);
        kit::AlertPresenter::instance().dismissAll();

        // The seed number is accepted as a referrer; the dictionary then carries a wrong password
        // "x", so the automatic sign-in is refused.
        referrer->referrerTextField()->setText(kSeedUser);
        referrer->setUserDic({{QStringLiteral("userName"), kNewUser}, {QStringLiteral("userPassword"), QStringLiteral("x")}});
        referrer->registFinished();
        QVERIFY(settle(phone));
        // The sign-in was sent and refused, yet it shows no alert and the referrer screen stays on
        // top.
        QCOMPARE(requestCount(phone, "Sso/doLogin"), 1);
        QVERIFY(alertTexts().isEmpty());
        QCOMPARE(topOf<VLKReferrerViewController>(phone, kHomeTab), referrer);
    }

    // Replies that find the referrer screen below another one are not its
    // own: a second tap on finish opens the first step once, and a referrer
    // set elsewhere signs nobody in again.
    void referrerRepliesOnlyOnTop()
    {
        AppFixture phone;
        VLKReferrerViewController *referrer = registerNewUser(phone);
        QVERIFY(referrer);
        kit::NavigationController *stack = phone.tab(kHomeTab);
        const qsizetype depth = stack->viewControllers().size();
        // Two finish taps before settle: both replies come back, but only the first finds the
        // referrer screen on top and pushes.
        referrer->registFinished();
        referrer->registFinished();
        QVERIFY(settle(phone));
        QCOMPARE(stack->viewControllers().size(), depth + 1);
        QCOMPARE(stack->topViewController()->className(), QStringLiteral("VLKIDAuthenticationTableViewController"));

        phone.fx.server().clearLog();
        phone.fx.server().override(QStringLiteral("Sso/setRegisterInvite"),
                                   devserver::Reply::envelope(0, test_support::text("推荐人不存在")));
        // Sent directly while the referrer screen is covered by the ID screen: the refusal shows
        // no alert there.
        VLKUrlRequest::sharedManager()->introducer(QStringLiteral("13711112222"));
        QVERIFY(settle(phone));
        QVERIFY(alertTexts().isEmpty());
        phone.fx.server().override(QStringLiteral("Sso/setRegisterInvite"),
                                   devserver::Reply::envelope(1, test_support::text("设置成功")));
        // A successful referrer reply that finds the screen covered signs nobody in and pushes
        // nothing.
        VLKUrlRequest::sharedManager()->introducer(QStringLiteral("13711112222"));
        QVERIFY(settle(phone));
        QCOMPARE(requestCount(phone, "Sso/doLogin"), 0);
        QCOMPARE(stack->viewControllers().size(), depth + 1);
    }

    // Registered from a web page (no sign-in screen on the way), the user
    // still finds the server session after a restart.
    void restartAfterRegisteringFromAWebPage()
    {
        AppFixture phone;
        VLKReferrerViewController *referrer = registerNewUser(phone);
        QVERIFY(referrer);
        // Finishing the referrer step signs the user in and archives the cookies.
        referrer->registFinished();
        QVERIFY(settle(phone));

        // A new process: an empty cookie jar and session user, then the
        // launch's cookie restore and session restore.
        platform::CookieStore::shared().removeAll();
        VLKUser::resetForTests();
        // Loads the archived cookies back into the jar from the settings.
        SessionCookies::restoreSessionCookies();
        // The launch's session restore is given the fake clock's time in seconds (nowMs / 1000)
        // and must report Restored.
        QCOMPARE(launch::restoreSession(settings(), *VLKUser::shareUser(), phone.clock().nowMs() / 1000),
                 launch::SessionRestoreResult::Restored);
        // An account request now carries the restored cookies; status 1 shows that the server took
        // the session.
        VLKUrlRequest::sharedManager()->GetUserAccountIndex();
        QVERIFY(settle(phone));
        QCOMPARE(getUserAccountInformation::sharedManager()->status(), 1);
        QVERIFY(VLKUser::shareUser()->isLoad());
        QCOMPARE(VLKUser::shareUser()->phone(), QJsonValue(kNewUser));
    }

    // The registration trade password: an empty field does nothing, two
    // different entries alert, equal ones are sent; success opens the
    // referrer screen with the screen's dictionary.
    void registrationTradePassword()
    {
        AppFixture phone;
        // A new user: the registration leaves its session and no trade
        // password.
        QVERIFY(registerNewUser(phone));
        // The registration's toasts have gone.
        phone.clock().advance(11 * 1000);
        auto *screen = new VLKTransactionPasswordViewController;
        // The dictionary that a successful trade password must hand on unchanged to the referrer
        // screen.
        const QVariantMap dic{{QStringLiteral("userName"), kNewUser}, {QStringLiteral("userPassword"), kNewPassword}};
        screen->setUserDic(dic);
        phone.pushOnTab(kHomeTab, screen);
        QCOMPARE(screen->title(), QStringLiteral("设置交易密码"));
        QVERIFY(screen->transactionPasswordTextField()->echoMode() == QLineEdit::Password);

        screen->transactionPasswordTextField()->setText(QStringLiteral("112233"));
        // The repeat field is still empty, so the action does nothing: no alert and no request.
        screen->registButton();
        QVERIFY(alertTexts().isEmpty());
        screen->reconfirmTransactionPSWTextField()->setText(QStringLiteral("112234"));
        screen->registButton();
        QCOMPARE(alertTexts(), QStringList{QStringLiteral("错误提示|您输入的两次交易密码不一致")});
        kit::AlertPresenter::instance().dismissAll();
        QVERIFY(settle(phone));
        QCOMPARE(requestCount(phone, "Sso/setPayPassword"), 0);

        // Status 0 refuses the password with a server text.
        phone.fx.server().override(QStringLiteral("Sso/setPayPassword"),
                                   devserver::Reply::envelope(0, test_support::text("交易密码过于简单")));
        screen->reconfirmTransactionPSWTextField()->setText(QStringLiteral("112233"));
        screen->registButton();
        // The waiting toast shows while the request is out and is gone once the refusal's alert
        // appears.
        QCOMPARE(toastTexts(phone), QStringList{QStringLiteral("请稍后")});
        QVERIFY(settle(phone));
        QCOMPARE(alertTexts(), QStringList{QStringLiteral("错误提示|交易密码过于简单")});
        QVERIFY(toastTexts(phone).isEmpty());
        kit::AlertPresenter::instance().dismissAll();

        // With the overrides gone the same equal entries are accepted.
        phone.fx.server().clearOverrides();
        phone.fx.server().clearLog();
        screen->registButton();
        QVERIFY(settle(phone));
        QCOMPARE(phone.fx.server().requestsTo(QStringLiteral("Sso/setPayPassword")).value(0).param(
                     QStringLiteral("pay_password")),
                 QStringLiteral("112233"));
        auto *referrer = topOf<VLKReferrerViewController>(phone, kHomeTab);
        QVERIFY(referrer);
        // Success opens the referrer screen with the exact dictionary given to this screen.
        QCOMPARE(referrer->userDic(), dic);
    }

    // Recovery: the form check, the code check's parameters, the number the
    // second screen sets the password for, its own checks and the success
    // that returns to the root.
    void passwordRecovery()
    {
        AppFixture phone;
        // Starts from the account tab's root, so recovery is reached the way a user reaches it:
        // personal information, then sign-in, then forgot password.
        phone.showRoot()->setSelectedIndex(kAccountTab);
        topOf<VLKPersonalInformationTableViewController>(phone, kAccountTab)->login(nullptr);
        topOf<VLKLoginTableViewController>(phone, kAccountTab)->fogotPasswordButton();
        auto *screen = topOf<VLKFindBackViewController>(phone, kAccountTab);
        QVERIFY(screen);
        QCOMPARE(screen->title(), QStringLiteral("登录密码找回"));

        screen->phoneNumberTextField()->setText(kSeedUser);
        // A phone with no code is refused locally with one alert.
        screen->confirm();
        QCOMPARE(alertTexts(), QStringList{QStringLiteral("温馨提示|请输入手机号或验证码")});
        kit::AlertPresenter::instance().dismissAll();

        forms::FilledButton *button = screen->identifyButton();
        // An 11-digit number enables the code button.
        QVERIFY(button->isEnabled());
        screen->identifyCode(button);
        QVERIFY(settle(phone));
        QCOMPARE(phone.fx.server().requestsTo(QStringLiteral("Sso/sendUpdatePwdSms")).value(0).param(
                     QStringLiteral("username")),
                 kSeedUser);
        QCOMPARE(kit::buttonTitle(button), QStringLiteral("59秒"));

        // A wrong code is refused by the server as a toast, and the recovery screen stays.
        screen->identifyCodeTextField()->setText(QStringLiteral("000000"));
        screen->confirm();
        QVERIFY(settle(phone));
        // last() is used because other toasts, such as the waiting one, may come before it in the
        // list.
        QCOMPARE(toastTexts(phone).last(), QStringLiteral("验证码错误"));
        QCOMPARE(topOf<VLKFindBackViewController>(phone, kAccountTab), screen);

        screen->identifyCodeTextField()->setText(kSmsCode);
        screen->confirm();
        // Checked before settle: the check's waiting toast is shown while the request is out.
        QVERIFY(toastTexts(phone).contains(QStringLiteral("正在验证,请稍后")));
        QVERIFY(settle(phone));
        const devserver::Request check = test_support::lastRequestTo(QStringLiteral("Sso/checkUpdatePwdSms"));
        QCOMPARE(check.param(QStringLiteral("username")), kSeedUser);
        QCOMPARE(check.param(QStringLiteral("code")), kSmsCode);
        auto *second = topOf<VLKSetNewPSWViewController>(phone, kAccountTab);
        QVERIFY(second);
        // The new-password screen is given the number that was checked.
        QCOMPARE(second->userName(), kSeedUser);
        QVERIFY(second->passwordTextField()->echoMode() == QLineEdit::Password);

        second->passwordTextField()->setText(QStringLiteral("newpass1"));
        // Only one field filled, then two different ones: two local alerts, compared in that
        // order, and no request.
        second->confirm();
        second->confirmPasswordTextField()->setText(QStringLiteral("newpass2"));
        second->confirm();
        QCOMPARE(alertTexts(), (QStringList{QStringLiteral("错误提示|请输入新密码并再次确认"),
                                            QStringLiteral("错误提示|您两次输入的密码不一致")}));
        kit::AlertPresenter::instance().dismissAll();
        QVERIFY(settle(phone));
        QCOMPARE(requestCount(phone, "Sso/updatePassword"), 0);

        second->confirmPasswordTextField()->setText(QStringLiteral("newpass1"));
        second->confirm();
        QVERIFY(settle(phone));
        const devserver::Request update = phone.fx.server().requestsTo(QStringLiteral("Sso/updatePassword")).value(0);
        QCOMPARE(update.param(QStringLiteral("username")), kSeedUser);
        QCOMPARE(update.param(QStringLiteral("password")), QStringLiteral("newpass1"));
        // Success alerts and returns the tab to its root, the personal information screen.
        QCOMPARE(alertTexts(), QStringList{QStringLiteral("温馨提示|密码修改成功")});
        QVERIFY(topOf<VLKPersonalInformationTableViewController>(phone, kAccountTab));
    }

    // A code check confirmed twice (the waiting toast had ended) opens the
    // new-password screen once; the second answer finds the recovery screen
    // below it and shows nothing there.
    void recoveryCheckAnsweredTwice()
    {
        AppFixture phone;
        auto *screen = new VLKFindBackViewController;
        phone.pushOnTab(kHomeTab, screen);
        kit::NavigationController *stack = phone.tab(kHomeTab);
        // The depth before recovery pushes anything; one new-password screen must add exactly one
        // to it.
        const qsizetype depth = stack->viewControllers().size();
        screen->phoneNumberTextField()->setText(kSeedUser);
        screen->identifyCode(screen->identifyButton());
        QVERIFY(settle(phone));
        // Lets the code request's toast go.
        phone.clock().advance(1000);
        screen->identifyCodeTextField()->setText(kSmsCode);
        screen->confirm();
        // The first check's waiting toast has run out, so the second confirm is sent too.
        phone.clock().advance(11 * 1000);
        screen->confirm();
        QVERIFY(settle(phone));
        QCOMPARE(requestCount(phone, "Sso/checkUpdatePwdSms"), 2);
        // Two answers, one push; the second answer finds the recovery screen covered, and no toast
        // is left.
        QCOMPARE(stack->viewControllers().size(), depth + 1);
        QVERIFY(topOf<VLKSetNewPSWViewController>(phone, kHomeTab));
        QVERIFY(toastTexts(phone).isEmpty());
    }

    // Recovery's code button: the phone rule while no countdown runs, a
    // refusal's message with the button ready again in the common red, and
    // the same red when an accepted countdown ends.
    void recoveryCodeButton()
    {
        AppFixture phone;
        auto *screen = new VLKFindBackViewController;
        phone.pushOnTab(kHomeTab, screen);
        forms::FilledButton *button = screen->identifyButton();
        QVERIFY(!button->isEnabled());
        // Ten digits keep the button disabled in kInactive.
        screen->phoneNumberTextField()->setText(QStringLiteral("1380013800"));
        QVERIFY(!button->isEnabled());
        QCOMPARE(button->backgroundColor(), kit::theme::kInactive);
        screen->phoneNumberTextField()->setText(kSeedUser);
        QVERIFY(button->isEnabled());
        QCOMPARE(button->backgroundColor(), kit::theme::kCodeButtonReady);

        phone.fx.server().override(QStringLiteral("Sso/sendUpdatePwdSms"),
                                   devserver::Reply::envelope(0, test_support::text("该手机号未注册")));
        // The button is disabled as soon as the request goes out, and enabled again by the
        // refusal.
        screen->identifyCode(button);
        QVERIFY(!button->isEnabled());
        QVERIFY(settle(phone));
        QCOMPARE(toastTexts(phone), QStringList{QStringLiteral("该手机号未注册")});
        QVERIFY(button->isEnabled());
        // After a refusal the title returns to "获取验证码" and no countdown starts.
        QCOMPARE(kit::buttonTitle(button), QStringLiteral("获取验证码"));
        QCOMPARE(button->backgroundColor(), kit::theme::kCodeButtonReady);

        phone.fx.server().clearOverrides();
        // Lets the refusal's toast go before asking again.
        phone.clock().advance(1000);
        screen->identifyCode(button);
        QVERIFY(settle(phone));
        QCOMPARE(kit::buttonTitle(button), QStringLiteral("59秒"));
        // Edits during the countdown leave the button alone.
        screen->phoneNumberTextField()->setText(QStringLiteral("12"));
        QCOMPARE(kit::buttonTitle(button), QStringLiteral("59秒"));
        QCOMPARE(button->backgroundColor(), kit::theme::kInactive);
        // After the 59 s countdown the button is ready again in kCodeButtonReady, whatever the
        // field holds.
        phone.clock().advance(59 * 1000);
        QVERIFY(button->isEnabled());
        QCOMPARE(kit::buttonTitle(button), QStringLiteral("获取验证码"));
        QCOMPARE(button->backgroundColor(), kit::theme::kCodeButtonReady);
    }

    // A new password for a number whose code was never checked is refused
    // by the server; the second screen stays with its message.
    void refusedNewPassword()
    {
        AppFixture phone;
        auto *second = new VLKSetNewPSWViewController;
        // The number is set before the push, with no code check behind it.
        second->setUserName(kSeedUser);
        phone.pushOnTab(kHomeTab, second);
        second->passwordTextField()->setText(QStringLiteral("newpass1"));
        second->confirmPasswordTextField()->setText(QStringLiteral("newpass1"));
        second->confirm();
        QVERIFY(settle(phone));
        // The server refuses the update, and the screen stays with its alert.
        QCOMPARE(alertTexts(), QStringList{QStringLiteral("错误提示|请先验证手机验证码")});
        QCOMPARE(topOf<VLKSetNewPSWViewController>(phone, kHomeTab), second);
    }

    // The number edited while the code check is under way is not the one
    // the new password is set for.
    void recoveryKeepsTheCheckedNumber()
    {
        AppFixture phone;
        auto *screen = new VLKFindBackViewController;
        phone.pushOnTab(kHomeTab, screen);
        devserver::Reply late = devserver::Reply::envelope(1, test_support::text("验证成功"));
        // The check is answered 300 ms late, leaving time to change the number while it is out.
        late.delayMs = 300;
        phone.fx.server().override(QStringLiteral("Sso/checkUpdatePwdSms"), late);
        screen->phoneNumberTextField()->setText(kSeedUser);
        screen->identifyCodeTextField()->setText(kSmsCode);
        screen->confirm();
        // Changed before settle, so the edit lands while the check is still unanswered.
        screen->phoneNumberTextField()->setText(QStringLiteral("13999999999"));
        QVERIFY(settle(phone));
        auto *second = topOf<VLKSetNewPSWViewController>(phone, kHomeTab);
        QVERIFY(second);
        // The new-password screen is given the number that went into the check, not the edited
        // one.
        QCOMPARE(second->userName(), kSeedUser);
    }
};

// QTEST_MAIN builds the application and runs each private slot in turn; the moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestAccountRegistration)
#include "tst_account_registration.moc"
