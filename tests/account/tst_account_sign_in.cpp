// Sign-in, the account tab and the fund overview against the fake server:
// what is sent, what the screens show and where they lead.

#include "account_test_support.h"

#include "account/cash/vlk_account_cells.h"
#include "account/cash/vlk_cash_detail_view_controller.h"
#include "account/login/vlk_login_table_view_controller.h"
#include "account/personal/vlk_function_cell.h"
#include "account/personal/vlk_personal_information_table_view_controller.h"
#include "account/regist/vlk_regist_table_view_controller.h"
#include "app/forms/filled_button.h"
#include "app/shell/vlk_tabbar_view_controller.h"
#include "platform/core/notification_center.h"
#include "platform/core/settings_store.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/storyboard.h"
#include "platform/kit/theme.h"
#include "platform/net/cookie_store.h"
#include "platform/ui/refresh_control.h"
#include "server/api_base_url.h"
#include "server/notification_names.h"
#include "server/vlk_url_request.h"
#include "server/vlk_user.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QUrl>

using account_test::alertTexts;
using account_test::requestCount;
using account_test::settle;
using account_test::toastTexts;
using account_test::topOf;
using test_support::AppFixture;

namespace {

constexpr int kAccountTab = 2;
const QString kSeedUser = QStringLiteral("13800138000");
const QString kSeedPassword = QStringLiteral("abc123");

platform::SettingsStore &settings()
{
    return platform::SettingsStore::standard();
}

VLKPersonalInformationTableViewController *showAccountTab(AppFixture &phone)
{
    phone.showRoot()->setSelectedIndex(kAccountTab);
    // The table lays its rows out once the view has its size.
    kit::test::processEvents();
    return topOf<VLKPersonalInformationTableViewController>(phone, kAccountTab);
}

VLKLoginTableViewController *openSignIn(AppFixture &phone)
{
    VLKPersonalInformationTableViewController *tab = showAccountTab(phone);
    if (!tab)
        return nullptr;
    tab->login(nullptr);
    return topOf<VLKLoginTableViewController>(phone, kAccountTab);
}

void typeAccount(VLKLoginTableViewController *screen, const QString &name, const QString &password)
{
    screen->userNameTextField()->setText(name);
    screen->userPasswordTextField()->setText(password);
}

// A session user as the sign-in reply leaves it, with the server's session.
void signInLocally(AppFixture &phone, int step = 3)
{
    phone.fx.signIn(QStringLiteral("1001"));
    VLKUser *user = VLKUser::shareUser();
    user->initUserByDic_sender(test_support::json("{'userId':'1001','userName':'13800138000'}"), true);
    user->setStep(step);
}

// One sign-in went out, with the seed user's name and password as typed,
// and the session is signed in.
void signedInOnceAsTyped(AppFixture &phone)
{
    const QList<devserver::Request> logins = phone.fx.server().requestsTo(QStringLiteral("Sso/doLogin"));
    QCOMPARE(logins.size(), 1);
    QCOMPARE(logins.first().param(QStringLiteral("username")), kSeedUser);
    QCOMPARE(logins.first().param(QStringLiteral("password")), kSeedPassword);
    QVERIFY(VLKUser::shareUser()->isLoad());
}

QString className(kit::ViewController *screen)
{
    return screen ? screen->className() : QString();
}

} // namespace

class TestAccountSignIn : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A refused sign-in stores the server's count; from 5 on the code row
    // shows (3 sections) and the toast comes before the alert.
    void signInFailures_data()
    {
        QTest::addColumn<int>("num");
        QTest::addColumn<bool>("codeRow");
        QTest::newRow("third failure: the alert only") << 3 << false;
        QTest::newRow("fifth failure: toast, row and alert") << 5 << true;
    }
    void signInFailures()
    {
        QFETCH(int, num);
        QFETCH(bool, codeRow);
        AppFixture phone;
        phone.fx.server().override(
            QStringLiteral("Sso/doLogin"),
            devserver::Reply::json(QJsonObject{{QStringLiteral("status"), 0},
                                               {QStringLiteral("content"), test_support::text("用户名或密码错误")},
                                               {QStringLiteral("data"), QJsonObject{{QStringLiteral("num"), num}}}}));
        VLKLoginTableViewController *screen = openSignIn(phone);
        QVERIFY(screen);
        QStringList toastsAtAlert;
        connect(&kit::AlertPresenter::instance(), &kit::AlertPresenter::alertShown, screen,
                [&](int) { toastsAtAlert = toastTexts(phone); });
        typeAccount(screen, kSeedUser, QStringLiteral("wrong"));
        screen->loginNow(screen->loginButton());
        QCOMPARE(toastTexts(phone), QStringList{QStringLiteral("正在登录,请稍后")});
        QVERIFY(settle(phone));

        QCOMPARE(settings().stringForKey(QStringLiteral("faulse")), QString::number(num));
        QCOMPARE(screen->faulse(), num);
        QCOMPARE(screen->isCodeRowShown(), codeRow);
        QCOMPARE(screen->tableView()->numberOfSections(), codeRow ? 3 : 2);
        QCOMPARE(alertTexts(), QStringList{QStringLiteral("温馨提示|用户名或密码错误")});
        const QStringList expectedToasts = codeRow ? QStringList{QStringLiteral("错误次数过多，请输入验证码")}
                                                   : QStringList{};
        QCOMPARE(toastsAtAlert, expectedToasts);
        QCOMPARE(toastTexts(phone), expectedToasts);

        // A later failure with a lower count leaves a shown row in place.
        kit::AlertPresenter::instance().dismissAll();
        phone.fx.server().override(
            QStringLiteral("Sso/doLogin"),
            test_support::jsonReply("{'status':0,'content':'用户名或密码错误','data':{'num':1}}"));
        screen->identifyCodeTextField()->setText(QStringLiteral("123456"));
        screen->loginNow(screen->loginButton());
        QVERIFY(settle(phone));
        QCOMPARE(screen->isCodeRowShown(), codeRow);
    }

    // Nothing is sent while the form lacks the account or a shown row's code;
    // "code" goes out exactly while the row shows.
    void signInForm()
    {
        AppFixture phone;
        VLKLoginTableViewController *screen = openSignIn(phone);
        typeAccount(screen, kSeedUser, QString());
        screen->identifyCodeTextField()->setText(QStringLiteral("999999"));
        screen->loginNow(screen->loginButton());
        QCOMPARE(alertTexts(), QStringList{QStringLiteral("温馨提示|请输入账号或密码")});
        kit::AlertPresenter::instance().dismissAll();

        typeAccount(screen, kSeedUser, QStringLiteral("wrong"));
        screen->loginNow(screen->loginButton());
        QVERIFY(settle(phone));
        const devserver::Request hidden = phone.fx.server().requestsTo(QStringLiteral("Sso/doLogin")).value(0);
        QCOMPARE(hidden.param(QStringLiteral("username")), kSeedUser);
        QCOMPARE(hidden.param(QStringLiteral("password")), QStringLiteral("wrong"));
        QVERIFY(!hidden.has(QStringLiteral("code")));
        kit::AlertPresenter::instance().dismissAll();

        settings().setObject(QStringLiteral("5"), QStringLiteral("faulse"));
        screen->viewWillAppear(false);
        QVERIFY(screen->isCodeRowShown());
        screen->identifyCodeTextField()->clear();
        phone.fx.server().clearLog();
        screen->loginNow(screen->loginButton());
        QCOMPARE(toastTexts(phone), QStringList{QStringLiteral("请填写验证码")});
        QVERIFY(settle(phone));
        QCOMPARE(requestCount(phone, "Sso/doLogin"), 0);

        screen->identifyCodeTextField()->setText(QStringLiteral("123456"));
        screen->loginNow(screen->loginButton());
        QVERIFY(settle(phone));
        QCOMPARE(phone.fx.server().requestsTo(QStringLiteral("Sso/doLogin")).value(0).param(QStringLiteral("code")),
                 QStringLiteral("123456"));
    }

    // The stored count decides the code row when the screen appears, also
    // in a new process.
    void storedCountShowsCodeRow_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("codeRow");
        QTest::newRow("5") << "5" << true;
        QTest::newRow("4") << "4" << false;
        QTest::newRow("absent") << "" << false;
    }
    void storedCountShowsCodeRow()
    {
        QFETCH(QString, stored);
        QFETCH(bool, codeRow);
        AppFixture phone;
        if (!stored.isEmpty())
            settings().setObject(stored, QStringLiteral("faulse"));
        VLKLoginTableViewController *screen = openSignIn(phone);
        QCOMPARE(screen->isCodeRowShown(), codeRow);
        QCOMPARE(screen->tableView()->numberOfSections(), codeRow ? 3 : 2);
        QCOMPARE(screen->identifyCodeCell()->isVisible(), codeRow);
    }

    // Success forgets the count and asks for the summary once; the waiting
    // toast stays and the screen stays until "用户信息", then it pops and
    // archives the session cookies.
    void signInSuccess()
    {
        AppFixture phone;
        settings().setObject(QStringLiteral("3"), QStringLiteral("faulse"));
        VLKLoginTableViewController *screen = openSignIn(phone);
        devserver::Reply late = devserver::Reply::json(test_support::json(
            "{'status':1,'content':{'use_money':'1.00','total':'2.00','earned':'0','red_package':'0','phone':'13800138000','vouchers':'0'}}"));
        late.delayMs = 500;
        phone.fx.server().override(QStringLiteral("MyAccountApi/showMyAccount"), late);
        phone.fx.server().clearLog();
        typeAccount(screen, kSeedUser, kSeedPassword);
        screen->loginNow(screen->loginButton());
        QTRY_VERIFY(VLKUser::shareUser()->isLoad());
        QVERIFY(!settings().contains(QStringLiteral("faulse")));
        QTRY_COMPARE(requestCount(phone, "MyAccountApi/showMyAccount"), 1);
        QCOMPARE(toastTexts(phone), QStringList{QStringLiteral("正在登录,请稍后")});
        QCOMPARE(topOf<VLKLoginTableViewController>(phone, kAccountTab), screen);
        QVERIFY(!settings().contains(QStringLiteral("cookies")));
        QVERIFY(!phone.root()->isTabBarShown());

        QVERIFY(settle(phone));
        // The tab bar hidden by the sign-in screen comes back with the tab.
        QVERIFY(phone.root()->isTabBarShown());
        QVERIFY(toastTexts(phone).isEmpty());
        VLKPersonalInformationTableViewController *tab = topOf<VLKPersonalInformationTableViewController>(phone, kAccountTab);
        QVERIFY(tab);
        QVERIFY(!settings().dataForKey(QStringLiteral("cookies")).isEmpty());
        QVERIFY(alertTexts().isEmpty());
        // Back on the tab: no placeholder, the header again and its refresh.
        QVERIFY(!tab->isPlaceholderShown());
        QVERIFY(tab->tableView()->refreshHeader());
        QVERIFY(settings().boolForKey(QStringLiteral("isSetupRefresh")));
        QCOMPARE(requestCount(phone, "MyAccountApi/showMyAccount"), 2);
    }

    // Typed by keys and sent by a click, no Return in between: the request
    // carries what is on screen.
    void clickSendsWhatIsTyped()
    {
        AppFixture phone;
        VLKLoginTableViewController *screen = openSignIn(phone);
        QVERIFY(screen);
        kit::test::typeText(screen->userNameTextField(), kSeedUser);
        kit::test::typeText(screen->userPasswordTextField(), kSeedPassword);
        QVERIFY(screen->userPasswordTextField()->hasFocus());
        QTest::mouseClick(screen->loginButton(), Qt::LeftButton);
        QVERIFY(settle(phone));
        signedInOnceAsTyped(phone);
    }

    // Enter in the form presses "登录" as a click does: one sign-in with
    // what was typed, also when the key is held down and repeats.
    void enterSignsInOnce_data()
    {
        QTest::addColumn<int>("repeats");
        QTest::newRow("pressed") << 0;
        QTest::newRow("held down") << 8;
    }
    // The password and code fields' edit actions write the text back into
    // their own field: typing in the middle keeps its place, and the field
    // holds what the action was given.
    void passwordAndCodeEditsStayAsTyped()
    {
        AppFixture phone;
        VLKLoginTableViewController *screen = openSignIn(phone);
        QVERIFY(screen);
        QVERIFY(kit::test::clickThroughWindow(screen->userPasswordTextField()));
        kit::test::typeThroughWindow(QStringLiteral("abc123"));
        kit::test::keyThroughWindow(Qt::Key_Left);
        kit::test::keyThroughWindow(Qt::Key_Left);
        kit::test::typeThroughWindow(QStringLiteral("X"));
        QCOMPARE(screen->userPasswordTextField()->text(), QStringLiteral("abc1X23"));
        screen->userPasswordTextView(QStringLiteral("other"));
        QCOMPARE(screen->userPasswordTextField()->text(), QStringLiteral("other"));
        screen->identifyCodeTextField(QStringLiteral("123456"));
        QCOMPARE(screen->identifyCodeTextField()->text(), QStringLiteral("123456"));
        QVERIFY(phone.fx.server().requestsTo(QStringLiteral("Sso/doLogin")).isEmpty());
    }

    void enterSignsInOnce()
    {
        QFETCH(int, repeats);
        AppFixture phone;
        VLKLoginTableViewController *screen = openSignIn(phone);
        QVERIFY(screen);
        QVERIFY(kit::test::clickThroughWindow(screen->userNameTextField()));
        kit::test::typeThroughWindow(kSeedUser);
        QVERIFY(kit::test::clickThroughWindow(screen->userPasswordTextField()));
        kit::test::typeThroughWindow(kSeedPassword);
        kit::test::holdKeyThroughWindow(Qt::Key_Return, repeats);
        QVERIFY(settle(phone));
        signedInOnceAsTyped(phone);
    }

    // Enter presses "登录" only where a click could: not while the button is
    // switched off, and not under the waiting toast of a sign-in under way.
    void enterNeedsAButtonAClickCouldReach()
    {
        AppFixture phone;
        devserver::Reply late = devserver::Reply::envelope(0, test_support::text("用户名或密码错误"));
        late.delayMs = 1500;
        phone.fx.server().override(QStringLiteral("Sso/doLogin"), late);
        VLKLoginTableViewController *screen = openSignIn(phone);
        QVERIFY(screen);
        QVERIFY(kit::test::clickThroughWindow(screen->userNameTextField()));
        kit::test::typeThroughWindow(kSeedUser);
        QVERIFY(kit::test::clickThroughWindow(screen->userPasswordTextField()));
        kit::test::typeThroughWindow(QStringLiteral("wrong"));

        screen->loginButton()->setEnabled(false);
        kit::test::keyThroughWindow(Qt::Key_Return);
        QVERIFY(settle(phone));
        QCOMPARE(requestCount(phone, "Sso/doLogin"), 0);
        QVERIFY(toastTexts(phone).isEmpty());

        screen->loginButton()->setEnabled(true);
        kit::test::keyThroughWindow(Qt::Key_Return);
        QCOMPARE(toastTexts(phone), QStringList{QStringLiteral("正在登录,请稍后")});
        kit::test::keyThroughWindow(Qt::Key_Return);
        QVERIFY(settle(phone));
        QCOMPARE(requestCount(phone, "Sso/doLogin"), 1);
        QCOMPARE(alertTexts(), QStringList{QStringLiteral("温馨提示|用户名或密码错误")});
    }

    // Tab walks the screen in reading order, the bar's buttons first, and
    // reaches "登录" and both links; no button has the keys when the screen
    // appears, and "登录" shows the focus mark only while the keyboard gave
    // it the focus. Enter on a link Tab reached follows that link.
    void tabWalksTheSignInScreen()
    {
        AppFixture phone;
        VLKLoginTableViewController *screen = openSignIn(phone);
        QVERIFY(screen);
        QVERIFY(!qobject_cast<QAbstractButton *>(QApplication::focusWidget()));
        QWidget *link = kit::test::findByObjectName(QStringLiteral("fogotPasswordButton"));
        QVERIFY(link);
        const QImage unmarked = screen->loginButton()->grab().toImage();
        // The window draws the mark over a link.
        QWidget *window = &phone.kit.window();
        const auto linkShown = [window, link] {
            return window->grab(QRect(link->mapTo(window, QPoint()), link->size())).toImage();
        };
        const QImage linkUnmarked = linkShown();
        const QStringList expected{"navigationLeftButton", "navigationRightButton", "userNameTextField",
                                   "userPasswordTextField", "loginButton", "fogotPasswordButton",
                                   "registNow", "navigationLeftButton"};
        QStringList walked;
        QImage marked;
        QImage linkMarked;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            kit::test::keyThroughWindow(Qt::Key_Tab);
            QWidget *focus = QApplication::focusWidget();
            walked << (focus ? focus->objectName() : QString());
            if (focus == screen->loginButton())
                marked = screen->loginButton()->grab().toImage();
            if (focus == link)
                linkMarked = linkShown();
        }
        QCOMPARE(walked, expected);
        QVERIFY(!marked.isNull() && marked != unmarked);
        QVERIFY(!linkMarked.isNull() && linkMarked != linkUnmarked);
        QVERIFY(kit::test::clickThroughWindow(screen->userNameTextField()));
        QCOMPARE(screen->loginButton()->grab().toImage(), unmarked);
        QCOMPARE(linkShown(), linkUnmarked);

        // Shift+Tab from the name, past the bar's buttons, round to the
        // link, whose Enter opens recovery.
        for (int i = 0; i < 4; ++i)
            kit::test::keyThroughWindow(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("fogotPasswordButton"));
        kit::test::keyThroughWindow(Qt::Key_Return);
        QCOMPARE(className(phone.tab(kAccountTab)->topViewController()), QStringLiteral("VLKFindBackViewController"));
        QCOMPARE(requestCount(phone, "Sso/doLogin"), 0);
    }

    // Every way into sign-in and registration from the other areas opens
    // the real screens, whatever those areas registered as stand-ins.
    void entryPoints_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("target");
        const QString login = QStringLiteral("VLKLoginTableViewController");
        const QString regist = QStringLiteral("VLKRegistTableViewController");
        QTest::newRow("activity page, hotLogin") << "VLKHotActivityViewController" << "hotLogin" << login;
        QTest::newRow("news page, hotLogin") << "NewsShowViewController" << "hotLogin" << login;
        QTest::newRow("activity page, hotRegister") << "VLKHotActivityViewController" << "hotRegister" << regist;
        QTest::newRow("news page, hotRegister") << "NewsShowViewController" << "hotRegister" << regist;
        QTest::newRow("product page") << "UIInvestProductViewController" << "login" << login;
        QTest::newRow("home page, login") << "VLKMainPageTableViewController" << "login" << login;
        QTest::newRow("home page, regist") << "VLKMainPageTableViewController" << "regist" << regist;
        QTest::newRow("home advert") << "VLKMainPageTableViewController" << "homepagetohotRegister" << regist;
        QTest::newRow("invest result, login") << "AchieveViewController" << "touzitohotLogin" << login;
        QTest::newRow("invest result, register") << "AchieveViewController" << "touzitohotRegister" << regist;
        QTest::newRow("account tab") << "VLKPersonalInformationTableViewController" << "login" << login;
    }
    void entryPoints()
    {
        QFETCH(QString, source);
        QFETCH(QString, identifier);
        QFETCH(QString, target);
        AppFixture phone;
        const std::optional<kit::SegueDefinition> segue = kit::Storyboard::segue(source, identifier);
        QVERIFY(segue);
        QVERIFY(!segue->placeholder);
        std::unique_ptr<kit::ViewController> screen(segue->factory());
        QCOMPARE(screen->className(), target);
    }

    // A refused summary keeps the screen with the server's message.
    void refusedSummaryKeepsTheScreen()
    {
        AppFixture phone;
        VLKLoginTableViewController *screen = openSignIn(phone);
        phone.fx.server().override(QStringLiteral("MyAccountApi/showMyAccount"),
                                   devserver::Reply::envelope(0, test_support::text("系统维护中")));
        typeAccount(screen, kSeedUser, kSeedPassword);
        screen->loginNow(screen->loginButton());
        QVERIFY(settle(phone));
        QCOMPARE(topOf<VLKLoginTableViewController>(phone, kAccountTab), screen);
        QVERIFY(alertTexts().contains(QStringLiteral("温馨提示|系统维护中")));
        QVERIFY(VLKUser::shareUser()->isLoad());
    }

    // A summary that arrives while another screen lies above the sign-in
    // screen leaves that screen alone (the account tab further down fills
    // its balances); the automatic sign-in after a registration does not
    // reach the sign-in screen either.
    void foreignRepliesLeaveTheStack()
    {
        AppFixture phone;
        VLKLoginTableViewController *screen = openSignIn(phone);
        auto *tab = qobject_cast<VLKPersonalInformationTableViewController *>(
            phone.tab(kAccountTab)->viewControllers().value(0));
        QVERIFY(tab);
        screen->registNow();
        auto *regist = topOf<VLKRegistTableViewController>(phone, kAccountTab);
        QVERIFY(regist);
        signInLocally(phone);
        VLKUrlRequest::sharedManager()->GetUserAccountIndex();
        QVERIFY(settle(phone));
        QCOMPARE(className(phone.tab(kAccountTab)->topViewController()), QStringLiteral("VLKRegistTableViewController"));
        QCOMPARE(tab->availableCashLabel()->text(), QStringLiteral("12580.50"));

        VLKUrlRequest::sharedManager()->LoginUserName_password_code_sender(kSeedUser, QStringLiteral("wrong"),
                                                                          std::nullopt, 1);
        QVERIFY(settle(phone));
        QCOMPARE(phone.fx.postedCount(QString::fromUtf8(kAutoLoginAfterRegisterNotification)), 1);
        QVERIFY(alertTexts().isEmpty());
        QVERIFY(!settings().contains(QStringLiteral("faulse")));
    }

    // Both registration buttons and the recovery button lead on.
    void leadsToRegistrationAndRecovery()
    {
        AppFixture phone;
        VLKLoginTableViewController *screen = openSignIn(phone);
        const QList<std::pair<std::function<void()>, QString>> taps = {
            {[screen] { screen->registNow(); }, QStringLiteral("VLKRegistTableViewController")},
            {[screen] { screen->navigationItem()->rightBarButtonItem()->action(); },
             QStringLiteral("VLKRegistTableViewController")},
            {[screen] { screen->fogotPasswordButton(); }, QStringLiteral("VLKFindBackViewController")},
        };
        for (const auto &[tap, target] : taps) {
            tap();
            QCOMPARE(className(phone.tab(kAccountTab)->topViewController()), target);
            phone.tab(kAccountTab)->popViewControllerAnimated(false);
            QCOMPARE(phone.tab(kAccountTab)->topViewController(), screen);
        }
    }

    // The code button follows the name while no countdown runs, sends the
    // name, counts down after acceptance and ends in the sign-in red; a
    // refusal makes it usable at once in that red.
    void signInCodeButton()
    {
        AppFixture phone;
        settings().setObject(QStringLiteral("5"), QStringLiteral("faulse"));
        VLKLoginTableViewController *screen = openSignIn(phone);
        forms::FilledButton *button = screen->identifyCodeButton();
        QVERIFY(!button->isEnabled());
        QCOMPARE(button->backgroundColor(), kit::theme::kInactive);
        screen->userNameTextField()->setText(QStringLiteral("1380013800"));
        QVERIFY(!button->isEnabled());
        screen->userNameTextField()->setText(kSeedUser);
        QVERIFY(button->isEnabled());
        QCOMPARE(button->backgroundColor(), kit::theme::kCodeButtonReady);

        screen->identifyCodeButton(button);
        QVERIFY(!button->isEnabled());
        QCOMPARE(button->backgroundColor(), kit::theme::kInactive);
        QVERIFY(settle(phone));
        QCOMPARE(phone.fx.server().requestsTo(QStringLiteral("Sso/sendLoginSms")).value(0).param(QStringLiteral("username")),
                 kSeedUser);
        QCOMPARE(kit::buttonTitle(button), QStringLiteral("59秒"));
        QCOMPARE(toastTexts(phone), QStringList{QStringLiteral("验证码已发送")});
        QVERIFY(!screen->ButtonClickIsOK());
        screen->userNameTextField()->setText(QStringLiteral("13800138001"));
        QVERIFY(!button->isEnabled());
        phone.clock().advance(59 * 1000);
        QCOMPARE(kit::buttonTitle(button), QStringLiteral("获取验证码"));
        QVERIFY(button->isEnabled());
        QCOMPARE(button->backgroundColor(), kit::theme::kSignInCodeButtonReady);
        QVERIFY(screen->ButtonClickIsOK());

        phone.fx.server().override(QStringLiteral("Sso/sendLoginSms"),
                                   devserver::Reply::envelope(0, test_support::text("发送过于频繁")));
        screen->identifyCodeButton(button);
        QVERIFY(settle(phone));
        QVERIFY(button->isEnabled());
        QCOMPARE(button->backgroundColor(), kit::theme::kSignInCodeButtonReady);
        QCOMPARE(toastTexts(phone), QStringList{QStringLiteral("发送过于频繁")});
    }

    // Ten failures at the server lock the account for 15 minutes of its
    // clock: the screen, its code row asked for and filled, shows the
    // server's message, for the right password too, until the lock ends.
    void lockedAccountIsTold()
    {
        AppFixture phone;
        VLKLoginTableViewController *screen = openSignIn(phone);
        QVERIFY(screen);
        const auto tryPassword = [&](const QString &password) {
            kit::AlertPresenter::instance().dismissAll();
            typeAccount(screen, kSeedUser, password);
            screen->loginNow(screen->loginButton());
            return settle(phone);
        };
        for (int i = 1; i <= 5; ++i)
            QVERIFY(tryPassword(QStringLiteral("wrong")));
        QVERIFY(screen->isCodeRowShown());
        phone.clock().advance(1000);
        screen->identifyCodeButton(screen->identifyCodeButton());
        QVERIFY(settle(phone));
        screen->identifyCodeTextField()->setText(QStringLiteral("123456"));
        for (int i = 6; i <= 9; ++i)
            QVERIFY(tryPassword(QStringLiteral("wrong")));
        QCOMPARE(alertTexts(), QStringList{QStringLiteral("温馨提示|用户名或密码错误")});
        const QStringList locked{QStringLiteral("温馨提示|登录失败次数过多，账户已锁定，请15分钟后再试")};
        QVERIFY(tryPassword(QStringLiteral("wrong")));
        QCOMPARE(alertTexts(), locked);
        QVERIFY(tryPassword(kSeedPassword));
        QCOMPARE(alertTexts(), locked);
        QVERIFY(!VLKUser::shareUser()->isLoad());

        phone.fx.server().clock().advanceSecs(15 * 60);
        QVERIFY(tryPassword(kSeedPassword));
        QVERIFY(alertTexts().isEmpty());
        QVERIFY(VLKUser::shareUser()->isLoad());
    }

    // Signed out: the placeholder covers the balances, the invite code is
    // asked for at every appearance, and there is no refresh header.
    void signedOutTab()
    {
        AppFixture phone;
        VLKPersonalInformationTableViewController *tab = showAccountTab(phone);
        QVERIFY(tab);
        QVERIFY(settle(phone));
        QVERIFY(tab->isPlaceholderShown());
        QVERIFY(!tab->tableView()->refreshHeader());
        QVERIFY(!settings().boolForKey(QStringLiteral("isSetupRefresh")));
        QCOMPARE(requestCount(phone, "InviteFriendsInfoApi/getInviteCode"), 1);
        phone.root()->setSelectedIndex(0);
        phone.root()->setSelectedIndex(kAccountTab);
        QVERIFY(settle(phone));
        QCOMPARE(requestCount(phone, "InviteFriendsInfoApi/getInviteCode"), 2);
        QCOMPARE(requestCount(phone, "MyAccountApi/showMyAccount"), 0);
    }

    // Tapping any grid button while signed out opens the sign-in screen; the
    // voucher count does nothing.
    void signedOutGrid()
    {
        AppFixture phone;
        VLKPersonalInformationTableViewController *tab = showAccountTab(phone);
        VLKFunctionCell *grid = tab->functionCell();
        QVERIFY(grid);
        for (QToolButton *button : grid->buttons()) {
            button->click();
            QVERIFY2(topOf<VLKLoginTableViewController>(phone, kAccountTab), qPrintable(button->objectName()));
            phone.tab(kAccountTab)->popToRootViewControllerAnimated(false);
        }
        QVERIFY(alertTexts().isEmpty());
        tab->voucherButton()->click();
        QCOMPARE(phone.tab(kAccountTab)->topViewController(), tab);
    }

    // "isSetupRefresh" follows the header: YES from the load of a signed-in
    // tab, NO at the sign-out, and NO written by another screen brings the
    // header back with one refresh at the next appearance.
    void refreshHeaderRoundTrip()
    {
        AppFixture phone;
        signInLocally(phone);
        VLKPersonalInformationTableViewController *tab = showAccountTab(phone);
        QVERIFY(settle(phone));
        QVERIFY(tab->tableView()->refreshHeader());
        QVERIFY(settings().boolForKey(QStringLiteral("isSetupRefresh")));
        QVERIFY(!tab->isPlaceholderShown());
        QCOMPARE(requestCount(phone, "MyAccountApi/showMyAccount"), 1);
        QCOMPARE(tab->availableCashLabel()->text(), QStringLiteral("12580.50"));
        QCOMPARE(tab->totalAssetLabel()->text(), QStringLiteral("52580.50"));
        QCOMPARE(tab->AccumulateBbenefitLabel()->text(), QStringLiteral("1368.20"));
        QCOMPARE(tab->userNameLabel()->text(), kSeedUser);
        QCOMPARE(tab->voucher()->text(), QStringLiteral("88.00"));
        QCOMPARE(kit::buttonTitle(tab->voucherButton()), QStringLiteral("3"));
        QCOMPARE(tab->vouchersCount(), 3);

        // Appearing again while YES adds nothing.
        phone.root()->setSelectedIndex(0);
        phone.root()->setSelectedIndex(kAccountTab);
        QVERIFY(settle(phone));
        QCOMPARE(requestCount(phone, "MyAccountApi/showMyAccount"), 1);

        settings().setBool(false, QStringLiteral("isSetupRefresh"));
        phone.root()->setSelectedIndex(0);
        phone.root()->setSelectedIndex(kAccountTab);
        QVERIFY(settle(phone));
        QCOMPARE(requestCount(phone, "MyAccountApi/showMyAccount"), 2);
        QVERIFY(settings().boolForKey(QStringLiteral("isSetupRefresh")));
        QCOMPARE(tab->tableView()->refreshHeader()->state(), platform::RefreshHeader::State::Idle);

        tab->quiteButton();
        QVERIFY(tab->isPlaceholderShown());
        QVERIFY(!tab->tableView()->refreshHeader());
        QVERIFY(!settings().boolForKey(QStringLiteral("isSetupRefresh")));
        QVERIFY(settle(phone));
        QVERIFY(!VLKUser::shareUser()->isLoad());
        QCOMPARE(requestCount(phone, "Sso/doLogout"), 1);
    }

    // The sign-out ends the local session and drops the API host's cookies
    // whether or not its request reached the server.
    void balancesAsSent_data()
    {
        QTest::addColumn<QJsonValue>("sent");
        QTest::addColumn<QString>("shown");
        QTest::newRow("grouped digits") << QJsonValue(QStringLiteral("12,580.50")) << "12,580.50";
        QTest::newRow("with the unit") << QJsonValue(QStringLiteral("88.00元")) << "88.00元";
        QTest::newRow("a number") << QJsonValue(1368.2) << "1368.2";
        QTest::newRow("(null)") << QJsonValue(QStringLiteral("(null)")) << "0";
        QTest::newRow("raw JSON") << QJsonValue(QStringLiteral("{\"money\":1}")) << "0";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "0";
    }

    // The tab's four balances as the summary sent them; "0" for one no
    // screen may show.
    void balancesAsSent()
    {
        QFETCH(QJsonValue, sent);
        QFETCH(QString, shown);
        AppFixture phone;
        signInLocally(phone);
        phone.fx.server().override(
            QStringLiteral("MyAccountApi/showMyAccount"),
            devserver::Reply::envelope(1, QJsonObject{{"use_money", sent}, {"total", sent}, {"earned", sent},
                                                      {"red_package", sent}, {"vouchers", "3"},
                                                      {"phone", kSeedUser}}));
        VLKPersonalInformationTableViewController *tab = showAccountTab(phone);
        QVERIFY(settle(phone));
        QCOMPARE(tab->availableCashLabel()->text(), shown);
        QCOMPARE(tab->totalAssetLabel()->text(), shown);
        QCOMPARE(tab->AccumulateBbenefitLabel()->text(), shown);
        QCOMPARE(tab->voucher()->text(), shown);
    }

    void signOutEndsTheSession_data()
    {
        QTest::addColumn<bool>("transportFails");
        QTest::newRow("answered") << false;
        QTest::newRow("failed transport") << true;
    }
    void signOutEndsTheSession()
    {
        QFETCH(bool, transportFails);
        AppFixture phone;
        signInLocally(phone);
        VLKPersonalInformationTableViewController *tab = showAccountTab(phone);
        QVERIFY(settle(phone));
        if (transportFails)
            phone.fx.server().override(QStringLiteral("Sso/doLogout"), devserver::Reply::dropped());
        QVERIFY(!platform::CookieStore::shared().cookiesForUrl(QUrl(ApiBaseUrl())).isEmpty());
        tab->quiteButton();
        QVERIFY(settle(phone));
        QVERIFY(!VLKUser::shareUser()->isLoad());
        QVERIFY(!settings().boolForKey(QStringLiteral("load")));
        QVERIFY(platform::CookieStore::shared().cookiesForUrl(QUrl(ApiBaseUrl())).isEmpty());

        // The next appearance shows nobody signed in and refreshes nothing.
        phone.root()->setSelectedIndex(0);
        phone.root()->setSelectedIndex(kAccountTab);
        QVERIFY(settle(phone));
        QVERIFY(tab->isPlaceholderShown());
        QVERIFY(!tab->tableView()->refreshHeader());
    }

    // A sign-out whose answer comes after the user has signed in again from
    // the placeholder leaves the new session alone.
    void lateSignOutAnswer()
    {
        AppFixture phone;
        signInLocally(phone);
        VLKPersonalInformationTableViewController *tab = showAccountTab(phone);
        QVERIFY(settle(phone));
        devserver::Reply late = devserver::Reply::envelope(1, test_support::text("退出成功"));
        late.delayMs = 1500;
        phone.fx.server().override(QStringLiteral("Sso/doLogout"), late);
        tab->quiteButton();
        // Typing the account takes the user a few seconds.
        phone.clock().advance(5000);
        tab->login(nullptr);
        VLKLoginTableViewController *screen = topOf<VLKLoginTableViewController>(phone, kAccountTab);
        QVERIFY(screen);
        typeAccount(screen, kSeedUser, kSeedPassword);
        screen->loginNow(screen->loginButton());
        QTRY_COMPARE(phone.fx.postedCount(QString::fromUtf8(kLoginNotification)), 1);
        QCOMPARE(requestCount(phone, "Sso/doLogout"), 1);
        QVERIFY(settle(phone));

        QVERIFY(VLKUser::shareUser()->isLoad());
        QVERIFY(settings().boolForKey(QStringLiteral("load")));
        QVERIFY(!platform::CookieStore::shared().cookiesForUrl(QUrl(ApiBaseUrl())).isEmpty());
        QVERIFY(!tab->isPlaceholderShown());
    }

    // A summary refused with "请先登录" signs the user out without a word;
    // the next appearance shows the placeholder. Any other refusal shows
    // the server's message.
    void refusedSummary_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("alert");
        QTest::newRow("no session") << QString::fromUtf8("请先登录") << false;
        QTest::newRow("other") << QString::fromUtf8("账户冻结") << true;
    }
    void refusedSummary()
    {
        QFETCH(QString, message);
        QFETCH(bool, alert);
        AppFixture phone;
        signInLocally(phone);
        phone.fx.server().override(QStringLiteral("MyAccountApi/showMyAccount"),
                                   devserver::Reply::envelope(0, message));
        VLKPersonalInformationTableViewController *tab = showAccountTab(phone);
        QVERIFY(settle(phone));
        QCOMPARE(alertTexts(), alert ? QStringList{QStringLiteral("温馨提示|") + message} : QStringList{});
        QCOMPARE(VLKUser::shareUser()->isLoad(), alert);
        QVERIFY(!tab->isPlaceholderShown());
        phone.root()->setSelectedIndex(0);
        phone.root()->setSelectedIndex(kAccountTab);
        QCOMPARE(tab->isPlaceholderShown(), !alert);
    }

    // The gated grid buttons and the fund overview's money buttons at each
    // step: the alert below step 3, whose "确定" opens the missing step's
    // screen, and the action itself at step 3.
    void completionGate_data()
    {
        QTest::addColumn<bool>("overview");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("target");
        const QStringList steps{"VLKIDAuthenticationTableViewController", "VLKAddBankCardViewController",
                                "VLKSetTradePasswordTableViewController"};
        for (int step = 0; step < 3; ++step) {
            QTest::addRow("account tab, step %d", step) << false << step << steps.at(step);
            QTest::addRow("fund overview, step %d", step) << true << step << steps.at(step);
        }
        QTest::newRow("account tab, step 3") << false << 3 << "VLKRechargeViewController";
        QTest::newRow("fund overview, step 3") << true << 3 << "VLKRechargeViewController";
    }
    void completionGate()
    {
        QFETCH(bool, overview);
        QFETCH(int, step);
        QFETCH(QString, target);
        AppFixture phone;
        signInLocally(phone, step);
        VLKPersonalInformationTableViewController *tab = showAccountTab(phone);
        QVERIFY(settle(phone));
        VLKUser::shareUser()->setStep(step);
        kit::ViewController *source = tab;
        std::function<void()> tap = [tab] { tab->functionCell()->rechargeButton->click(); };
        if (overview) {
            tab->functionCell()->investmentRecordButton->click();
            auto *screen = topOf<VLKCashDetailViewController>(phone, kAccountTab);
            QVERIFY(screen);
            source = screen;
            tap = [screen] { screen->rechargeButton()->click(); };
        }
        tap();
        if (step == 3) {
            QVERIFY(alertTexts().isEmpty());
        } else {
            QCOMPARE(phone.tab(kAccountTab)->topViewController(), source);
            const std::optional<kit::ShownAlert> alert = kit::test::alertWithTag(20001);
            QVERIFY(alert);
            QCOMPARE(alert->title, QStringLiteral("提示"));
            QCOMPARE(alert->message, QStringLiteral("您的信息还未填写完整,现在去填写吧？"));
            QCOMPARE(alert->buttonTitles, (QStringList{QStringLiteral("取消"), QStringLiteral("确定")}));
            QVERIFY(kit::test::pressAlertButton(20001, 0));
            QCOMPARE(phone.tab(kAccountTab)->topViewController(), source);
            tap();
            QVERIFY(kit::test::pressAlertButton(20001, 1));
        }
        QCOMPARE(className(phone.tab(kAccountTab)->topViewController()), target);
    }

    // The other grid buttons open their screens once signed in.
    void signedInGrid()
    {
        AppFixture phone;
        signInLocally(phone);
        VLKPersonalInformationTableViewController *tab = showAccountTab(phone);
        QVERIFY(settle(phone));
        VLKFunctionCell *grid = tab->functionCell();
        const QList<std::pair<QAbstractButton *, QString>> buttons = {
            {grid->withDrawsButton, QStringLiteral("VLKWithdrawViewController")},
            {grid->cashDetailsButton, QStringLiteral("VLKBankCardTableViewController")},
            {grid->investmentRecordButton, QStringLiteral("VLKCashDetailViewController")},
            {grid->safeCenterButton, QStringLiteral("VLKInvestmentViewController")},
            {grid->addFriendsButton, QStringLiteral("VLKPersonalTableViewController")},
            {grid->bankCardButton, QStringLiteral("ShareViewController")},
            {grid->loanRecordButton, QStringLiteral("ExperienceGoldTableViewController")},
            {grid->InvitationButton, QStringLiteral("InvitationViewController")},
            {tab->voucherButton(), QStringLiteral("VouchersViewController")},
        };
        for (const auto &[button, target] : buttons) {
            button->click();
            QCOMPARE(className(phone.tab(kAccountTab)->topViewController()), target);
            phone.tab(kAccountTab)->popToRootViewControllerAnimated(false);
            kit::test::processEvents();
            QVERIFY(settle(phone));
        }
    }

    void fundOverviewAmountsAsSent_data()
    {
        QTest::addColumn<QString>("sent"); // JSON of every amount; "absent" for none
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("invested");
        QTest::addColumn<QString>("redPackets");
        QTest::addColumn<QString>("income");
        QTest::newRow("grouped digits") << R"("1,000.00")" << "1,000.00元" << "1,000.00元" << "1元" << "1,000.00";
        QTest::newRow("a range") << R"("1-3")" << "1-3元" << "1-3元" << "1元" << "1-3";
        QTest::newRow("a plain decimal") << R"("1000.50")" << "1000.50元" << "1000.50元" << "1000元" << "1000.50";
        QTest::newRow("a number") << "12.5" << "12.5元" << "12.5元" << "12元" << "12.5";
        QTest::newRow("absent") << "absent" << "0元" << "0.00元" << "0元" << "";
        QTest::newRow("null") << "null" << "0元" << "0.00元" << "0元" << "";
        QTest::newRow("nan") << R"("nan")" << "0元" << "0.00元" << "0元" << "";
        QTest::newRow("(null)") << "\"(null)\"" << "0元" << "0.00元" << "0元" << "";
        QTest::newRow("a list") << "[1]" << "0元" << "0.00元" << "0元" << "";
    }

    // The fund overview shows the amounts and the two incomes of its header
    // as the reply gives them; a value no screen may show leaves an amount
    // at "0" ("0.00" for the total invested) and a header label empty. The
    // red packets keep their integer value, the vouchers the count at load.
    void fundOverviewAmountsAsSent()
    {
        QFETCH(QString, sent);
        QFETCH(QString, amount);
        QFETCH(QString, invested);
        QFETCH(QString, redPackets);
        QFETCH(QString, income);
        QJsonObject content;
        if (sent != u"absent") {
            const QJsonValue value = QJsonDocument::fromJson("[" + sent.toUtf8() + "]").array().at(0);
            for (const char *key : {"total", "use_money", "no_use_money", "red_package", "total_invest", "earned",
                                    "earning", "taste_earning"})
                content.insert(QLatin1StringView(key), value);
        } else {
            content.insert(QStringLiteral("vouchers"), QStringLiteral("8"));
        }
        AppFixture phone;
        signInLocally(phone);
        phone.fx.server().override(QStringLiteral("MoneyDetailApi/showMoneyDetail"),
                                   devserver::Reply::json(QJsonObject{{"status", 1}, {"content", content}}));
        VLKPersonalInformationTableViewController *tab = showAccountTab(phone);
        QVERIFY(settle(phone));
        tab->functionCell()->investmentRecordButton->click();
        auto *screen = topOf<VLKCashDetailViewController>(phone, kAccountTab);
        QVERIFY(screen);
        QVERIFY(settle(phone));
        const auto rowText = [screen](int section, int row) {
            screen->VLKTableView()->scrollToRowAtIndexPath({section, row});
            auto *cell = qobject_cast<VLKAccountDetailTableViewCell *>(
                screen->VLKTableView()->cellForRowAtIndexPath({section, row}));
            return cell ? cell->vlkDetailTittleLabel->text() : QStringLiteral("(no cell)");
        };
        QCOMPARE(rowText(0, 1), amount);     // 账户总资产
        QCOMPARE(rowText(0, 2), amount);     // 可用现金
        QCOMPARE(rowText(0, 3), amount);     // 在投金额
        QCOMPARE(rowText(0, 4), redPackets); // 红包
        QCOMPARE(rowText(0, 5), QStringLiteral("3张"));
        QCOMPARE(rowText(1, 1), invested);   // 累计投资总计
        QCOMPARE(rowText(1, 2), amount);     // 已收收益总计
        QCOMPARE(rowText(1, 3), amount);     // 待收收益总计
        QCOMPARE(rowText(1, 4), amount);     // 体验金收益总计
        QCOMPARE(screen->incomeUnreceiveLabel()->text(), income);
        QCOMPARE(screen->incomeReceivedLabel()->text(), income);
    }

    // The fund overview: no rows before the reply, its rows after it, the
    // voucher count known when it opened, and "资金明细" handed to the
    // records.
    void fundOverview()
    {
        AppFixture phone;
        signInLocally(phone);
        VLKPersonalInformationTableViewController *tab = showAccountTab(phone);
        QVERIFY(settle(phone));
        tab->functionCell()->investmentRecordButton->click();
        auto *screen = topOf<VLKCashDetailViewController>(phone, kAccountTab);
        QVERIFY(screen);
        QCOMPARE(screen->VLKTableView()->numberOfSections(), 0);
        QCOMPARE(toastTexts(phone), QStringList{QStringLiteral("正在加载,请稍后")});
        QCOMPARE(screen->vouchersCount(), QJsonValue(QStringLiteral("3")));
        VLKUser::shareUser()->setVouchers(QStringLiteral("9"));
        QVERIFY(settle(phone));
        QVERIFY(toastTexts(phone).isEmpty());
        QCOMPARE(screen->VLKTableView()->numberOfSections(), 2);
        QCOMPARE(screen->VLKTableView()->numberOfRowsInSection(0), 6);
        QCOMPARE(screen->VLKTableView()->numberOfRowsInSection(1), 5);
        QCOMPARE(screen->incomeUnreceiveLabel()->text(), QStringLiteral("35.20"));
        QCOMPARE(screen->incomeReceivedLabel()->text(), QStringLiteral("1368.20"));
        auto *voucherRow = qobject_cast<VLKAccountDetailTableViewCell *>(
            screen->VLKTableView()->cellForRowAtIndexPath({0, 5}));
        QVERIFY(voucherRow);
        QCOMPARE(voucherRow->vlkDetailTittleLabel->text(), QStringLiteral("3张"));
        auto *redPackets = qobject_cast<VLKAccountDetailTableViewCell *>(
            screen->VLKTableView()->cellForRowAtIndexPath({0, 4}));
        QCOMPARE(redPackets->vlkDetailTittleLabel->text(), QStringLiteral("88元"));

        screen->cashDetailButton()->click();
        kit::ViewController *records = phone.tab(kAccountTab)->topViewController();
        QVERIFY(records && records != screen);
        QCOMPARE(records->className(), QStringLiteral("VLKRechargeRecordTableViewController"));
        QCOMPARE(records->property("from").toString(), QStringLiteral("资金明细"));
    }
};

QTEST_MAIN(TestAccountSignIn)
#include "tst_account_sign_in.moc"
