// The keys of a desktop on the forms of every area, entering at the window:
// Enter in a form's first field presses the form's main button (what the
// button says or sends is the outcome), once also when held down; Esc and
// Alt+Left leave a pushed screen and do nothing on a tab root, even one with
// a left button of its own; a click on "获取验证码" hands the keys to the
// form's code field.

#include "account/findback/vlk_find_back_view_controller.h"
#include "account/findback/vlk_set_new_psw_view_controller.h"
#include "account/login/login_rules.h"
#include "account/login/vlk_login_table_view_controller.h"
#include "account/personal/vlk_personal_information_table_view_controller.h"
#include "account/regist/vlk_referrer_view_controller.h"
#include "account/regist/vlk_regist_table_view_controller.h"
#include "account/regist/vlk_transaction_password_view_controller.h"
#include "account/security/security_names.h"
#include "account/security/vlk_change_password_table_view_controller.h"
#include "account/security/vlk_change_phone_number_table_view_controller.h"
#include "account/security/vlk_id_authentication_table_view_controller.h"
#include "account/security/vlk_set_trade_password_table_view_controller.h"
#include "app/shell/vlk_tabbar_view_controller.h"
#include "funds/cards/vlk_add_bank_card_view_controller.h"
#include "funds/recharge/vlk_recharge_view_controller.h"
#include "funds/recharge/vlk_withdraw_view_controller.h"
#include "platform/core/settings_store.h"
#include "platform/kit/key_navigation.h"
#include "platform/kit/kit_test_support.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/window.h"
#include "tests/support/app_fixture.h"
#include "tests/support/screen_probes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <functional>

using test_support::AppFixture;

namespace {

// These are tab indexes in the root tab bar, as passed to setSelectedIndex and pushOnTab.
constexpr int kHomeTab = 0;
constexpr int kAccountTab = 2;

using Opener = std::function<kit::ViewController *()>;

// One screen class serves three rows; setFrom picks which form it shows, from the
// account::security names.
kit::ViewController *changePassword(const char *from)
{
    auto *screen = new VLKChangePasswordTableViewController;
    screen->setFrom(QString::fromUtf8(from));
    return screen;
}

// The screens of the table, made afresh for each row.
const QMap<QString, Opener> &openers()
{
    // The map is built once, but each lambda makes a new screen on every call. A name missing from
    // the map gives an empty Opener, and calling it throws std::bad_function_call.
    static const QMap<QString, Opener> made{
        {QStringLiteral("sign-in"), [] { return new VLKLoginTableViewController; }},
        {QStringLiteral("registration"), [] { return new VLKRegistTableViewController; }},
        {QStringLiteral("referrer"), [] { return new VLKReferrerViewController; }},
        {QStringLiteral("registration trade password"), [] { return new VLKTransactionPasswordViewController; }},
        {QStringLiteral("recovery"), [] { return new VLKFindBackViewController; }},
        {QStringLiteral("new password"), [] { return new VLKSetNewPSWViewController; }},
        {QStringLiteral("change login password"),
         [] { return changePassword(account::security::kChangeLoginPassword); }},
        {QStringLiteral("change trade password"),
         [] { return changePassword(account::security::kChangeTradePassword); }},
        {QStringLiteral("reset trade password"), [] { return changePassword(account::security::kResetTradePassword); }},
        {QStringLiteral("real-name verification"), [] { return new VLKIDAuthenticationTableViewController; }},
        {QStringLiteral("trade password step"), [] { return new VLKSetTradePasswordTableViewController; }},
        {QStringLiteral("phone number change"), [] { return new VLKChangePhoneNumberTableViewController; }},
        {QStringLiteral("card form"), [] { return new VLKAddBankCardViewController; }},
        {QStringLiteral("recharge"), [] { return new VLKRechargeViewController; }},
        {QStringLiteral("withdrawal"), [] { return new VLKWithdrawViewController; }},
    };
    return made;
}

// The fields of `screen` that take typing, in the order Tab reaches them.
QList<QLineEdit *> fieldsOf(kit::ViewController *screen)
{
    QList<QLineEdit *> fields;
    // The reading order of the whole window is walked so the order matches Tab; read-only fields
    // and fields outside this screen's view (tab bar, other screens) are dropped.
    for (QWidget *widget : kit::readingOrder(screen->view()->window())) {
        auto *field = qobject_cast<QLineEdit *>(widget);
        if (field && !field->isReadOnly() && screen->view()->isAncestorOf(field))
            fields.append(field);
    }
    return fields;
}

// What the phone shows and what the fake server was asked after its first
// `from` requests: "alert:<title>|<message>", "toast:<text>",
// "request:<path>".
QStringList outcome(AppFixture &phone, qsizetype from)
{
    // Entries come in a fixed order: alerts, then toasts, then requests. Expected lists must
    // follow it, as the referrer row puts its alert before its request.
    QStringList seen;
    for (const QString &alert : test_support::alertTexts())
        seen << QStringLiteral("alert:") + alert;
    for (const QString &toast : test_support::toastTexts(phone))
        seen << QStringLiteral("toast:") + toast;
    const QList<devserver::Request> requests = phone.fx.server().requests();
    // Only requests from index `from` on count. With from = 3 and five requests, only the paths of
    // the fourth and fifth are listed.
    for (qsizetype i = from; i < requests.size(); ++i)
        seen << QStringLiteral("request:") + requests.at(i).path;
    return seen;
}

} // namespace

class TestFormKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each form with its first fields typed (or left empty), Enter held
    // down in a field (the first unless named): its main button's outcome,
    // once.
    void enterPressesTheMainButton_data()
    {
        // Columns: the opener name, whether to sign in first, the texts typed into the first
        // fields by position, the objectName of the field Enter is held in (empty means the first
        // field), and the outcome lines.
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("expected");
        const QStringList none;
        QTest::newRow("registration") << "registration" << false << none << QString()
                                      << QStringList{"alert:温馨提示|请先获取验证码"};
        // Not registered just now: the server refuses the referrer.
        QTest::newRow("referrer") << "referrer" << false << none << QString()
                                  << QStringList{"alert:错误提示|请先登录", "request:Sso/setRegisterInvite"};
        // Two different six-digit values go into the two password fields, so the button reaches
        // its mismatch check rather than an empty-field message.
        QTest::newRow("registration trade password")
            << "registration trade password" << true << QStringList{"123456", "654321"} << QString()
            << QStringList{"alert:错误提示|您输入的两次交易密码不一致"};
        QTest::newRow("recovery") << "recovery" << false << none << QString()
                                  << QStringList{"alert:温馨提示|请输入手机号或验证码"};
        QTest::newRow("new password") << "new password" << false << none << QString()
                                      << QStringList{"alert:错误提示|请输入新密码并再次确认"};
        // These four forms share one expected toast when submitted empty, so one row is made per
        // name.
        for (const char *change : {"change login password", "change trade password", "reset trade password",
                                   "phone number change"}) {
            QTest::newRow(change) << change << true << none << QString() << QStringList{"toast:信息请输入完整"};
        }
        QTest::newRow("real-name verification") << "real-name verification" << true << none << QString()
                                                << QStringList{"alert:提示|输入信息不能为空"};
        QTest::newRow("trade password step") << "trade password step" << true << none << QString()
                                             << QStringList{"alert:提示|输入信息不能为空"};
        QTest::newRow("card form") << "card form" << true << none << QString()
                                   << QStringList{"alert:提示|请填写所有信息"};
        // Here Enter is held in the field named rechargeMoneyLabel, found by objectName, not in
        // the first field.
        QTest::newRow("recharge") << "recharge" << true << none << "rechargeMoneyLabel"
                                  << QStringList{"alert:结果|你输入的信息不完整"};
        QTest::newRow("withdrawal") << "withdrawal" << true << none << QString()
                                    << QStringList{"alert:温馨提示|【若您未进行投资，该次提现将收取0.5%的手续费】"};
    }
    void enterPressesTheMainButton()
    {
        QFETCH(QString, screen);
        QFETCH(bool, signedIn);
        QFETCH(QStringList, typed);
        QFETCH(QString, field);
        QFETCH(QStringList, expected);
        AppFixture phone;
        // The account tab is selected before signing in, and the form is later pushed onto that
        // tab's stack.
        phone.showRoot()->setSelectedIndex(kAccountTab);
        if (signedIn)
            phone.signIn();
        QVERIFY(test_support::settle(phone));
        kit::ViewController *form = phone.pushOnTab(kAccountTab, openers().value(screen)());
        QVERIFY(test_support::settle(phone));
        // No alert may be showing before the keys are pressed, so every alert in the outcome comes
        // from Enter.
        QVERIFY(test_support::alertTexts().isEmpty());

        const QList<QLineEdit *> fields = fieldsOf(form);
        // There must be at least one field, plus one field for each typed text.
        QVERIFY(fields.size() >= qMax<qsizetype>(1, typed.size()));
        // Field i gets typed.at(i), filled from the last index down. In the trade password row,
        // field 1 gets 654321 and then field 0 gets 123456.
        for (qsizetype i = typed.size() - 1; i >= 0; --i) {
            QVERIFY(kit::test::clickThroughWindow(fields.at(i)));
            kit::test::typeThroughWindow(typed.at(i));
        }
        // A named field that does not exist gives null here, and the click below then fails the
        // test.
        QWidget *enterIn = field.isEmpty() ? fields.first() : form->view()->findChild<QLineEdit *>(field);
        QVERIFY(kit::test::clickThroughWindow(enterIn));
        // Enter is only sent once focus is known to be in the chosen field, so the outcome is that
        // field's Enter handling.
        QCOMPARE(QApplication::focusWidget(), enterIn);
        const qsizetype before = phone.fx.server().requests().size();
        // The key is held rather than tapped, and expected lists a single outcome, so repeated
        // Enter events must not press the button again.
        kit::test::holdKeyThroughWindow(Qt::Key_Return, 4);
        QVERIFY(test_support::settle(phone));
        // Lines are joined so a mismatch shows both whole lists in the failure message.
        QCOMPARE(outcome(phone, before).join(QLatin1Char('\n')), expected.join(QLatin1Char('\n')));
    }

    // Each form with a code button, filled as far as the button asks (typed
    // into the fields of those placeholders), a field clicked, then
    // "获取验证码" clicked through the window: the keys are in the form's code
    // field, and the code typed at once lands there.
    void codeButtonClickHandsKeysToTheCodeField_data()
    {
        using Typed = QMap<QString, QString>;
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("signedIn");
        // Typed maps a field's placeholder text to what is typed into it; fields whose placeholder
        // is not a key are left alone.
        QTest::addColumn<Typed>("typed");
        // Both change-password rows and the reset row fill the two new-password fields alike, then
        // add their own extra field.
        const Typed newPassword{{"必须由6-20位字母或数字组合", "abc1234"}, {"请再次输入新密码", "abc1234"}};
        // The code row shows after five failed sign-ins.
        QTest::newRow("sign-in") << "sign-in" << false << Typed{{"请输入手机号", "13800138000"}};
        QTest::newRow("registration") << "registration" << false
                                      << Typed{{"请输入手机号", "13912345678"},
                                               {"请输入密码", "abc123"},
                                               {"请再次输入密码", "abc123"}};
        QTest::newRow("recovery") << "recovery" << false << Typed{{"请输入注册手机号", "13800138000"}};
        QTest::newRow("phone number change") << "phone number change" << true
                                             << Typed{{"请输入新手机号", "13912345678"}};
        for (const char *change : {"change login password", "change trade password"}) {
            Typed typed = newPassword;
            typed.insert(QStringLiteral("请输入原密码"), QStringLiteral("abc123"));
            QTest::newRow(change) << change << true << typed;
        }
        Typed reset = newPassword;
        reset.insert(QStringLiteral("请输入身份证号"), QStringLiteral("110101199003071234"));
        QTest::newRow("reset trade password") << "reset trade password" << true << reset;
        QTest::newRow("withdrawal") << "withdrawal" << true << Typed{{"请输入提现金额(元)", "100"}};
    }
    void codeButtonClickHandsKeysToTheCodeField()
    {
        using Typed = QMap<QString, QString>;
        QFETCH(QString, screen);
        QFETCH(bool, signedIn);
        QFETCH(Typed, typed);
        AppFixture phone;
        phone.showRoot()->setSelectedIndex(kAccountTab);
        if (signedIn)
            phone.signIn();
        QVERIFY(test_support::settle(phone));
        // Five failures are stored before the form is pushed, so the sign-in form is built with
        // its code row, as its row requires.
        account::storeFaulse(platform::SettingsStore::standard(), 5);
        kit::ViewController *form = phone.pushOnTab(kAccountTab, openers().value(screen)());
        QVERIFY(test_support::settle(phone));

        QLineEdit *first = nullptr;
        // Fields are filled in Tab order, and the first one filled is kept to take focus back
        // before the button click.
        for (QLineEdit *field : fieldsOf(form)) {
            if (!typed.contains(field->placeholderText()))
                continue;
            QVERIFY(kit::test::clickThroughWindow(field));
            kit::test::typeThroughWindow(typed.value(field->placeholderText()));
            if (!first)
                first = field;
        }
        QVERIFY(first);
        QAbstractButton *button = nullptr;
        // Only a reachable button with that title counts; if several match, the last one found is
        // used.
        for (QAbstractButton *candidate : form->view()->findChildren<QAbstractButton *>()) {
            if (kit::buttonTitle(candidate) == QStringLiteral("获取验证码") && kit::isReachable(candidate))
                button = candidate;
        }
        QVERIFY(button);
        QLineEdit *code = nullptr;
        for (QLineEdit *field : fieldsOf(form)) {
            if (field->placeholderText() == QStringLiteral("请输入验证码"))
                code = field;
        }
        QVERIFY(code);

        // Focus is first put on a field other than the code field, so focus landing in the code
        // field afterwards is due to the button click.
        QVERIFY(kit::test::clickThroughWindow(first));
        QVERIFY(kit::test::clickThroughWindow(button));
        QCOMPARE(QApplication::focusWidget(), code);
        kit::test::typeThroughWindow(QStringLiteral("123456"));
        QCOMPARE(code->text(), QStringLiteral("123456"));
        QVERIFY(test_support::settle(phone));
        // Any alert still open is closed before the fixture goes away.
        kit::AlertPresenter::instance().dismissAll();
    }

    // Esc and Alt+Left leave a pushed screen through its back button; on a
    // tab root they do nothing, also where the root has a left button of its
    // own (the home page's messages).
    void backKeysLeavePushedScreensOnly_data()
    {
        // The key and modifiers are stored as ints and cast back to Qt::Key and
        // Qt::KeyboardModifiers in the press lambda.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("Alt+Left") << int(Qt::Key_Left) << int(Qt::AltModifier);
    }
    void backKeysLeavePushedScreensOnly()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        const auto press = [&] { kit::test::keyThroughWindow(Qt::Key(key), Qt::KeyboardModifiers(modifiers)); };
        AppFixture phone;
        VLKTabbarViewController *root = phone.showRoot();
        QVERIFY(test_support::settle(phone));
        // Keys go through the window, so it must be active before the first press.
        QVERIFY(QTest::qWaitForWindowActive(&phone.kit.window()));
        press();
        // On the home root, which has a left button of its own, the key leaves the stack at one
        // screen.
        QCOMPARE(phone.tab(kHomeTab)->viewControllers().size(), 1);

        root->setSelectedIndex(kAccountTab);
        QVERIFY(test_support::settle(phone));
        auto *tab = test_support::topOf<VLKPersonalInformationTableViewController>(phone, kAccountTab);
        QVERIFY(tab);
        // The sign-in screen is pushed from the account root, and the next line checks that it is
        // on top.
        tab->login(nullptr);
        auto *signIn = test_support::topOf<VLKLoginTableViewController>(phone, kAccountTab);
        QVERIFY(signIn);
        // Focus sits in a text field, so the back key must still leave the screen even though it
        // is typed into an editor.
        QVERIFY(kit::test::clickThroughWindow(signIn->userNameTextField()));
        press();
        // The first press pops the sign-in screen back to the account root.
        QCOMPARE(phone.tab(kAccountTab)->topViewController(), tab);
        press();
        // A second press on the root changes nothing: the same root stays on top and the account
        // tab stays selected.
        QCOMPARE(phone.tab(kAccountTab)->topViewController(), tab);
        QCOMPARE(root->selectedIndex(), kAccountTab);
    }
};

// QTEST_MAIN supplies main, which builds the application object and runs every private slot of
// TestFormKeys.
QTEST_MAIN(TestFormKeys)
#include "tst_form_keys.moc"
