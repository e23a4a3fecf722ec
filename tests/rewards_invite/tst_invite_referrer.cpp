// The referrer binding and the staff channel (registration path and bind
// path) against the fake server.

#include "invite_test_support.h"

#include "platform/kit/alert.h"
#include "platform/kit/plain_text.h"
#include "rewards/invite/invitation_view_controller.h"
#include "rewards/invite/invite_names.h"
#include "rewards/invite/invite_views.h"
#include "rewards/invite/share_view_controller.h"
#include "rewards/invite/staff_view_controllers.h"
#include "server/vlk_url_request.h"
#include "server/vlk_user.h"

#include <QTest>

using invite_test::kAccountTab;
using invite_test::requestCount;
using invite_test::settle;
using invite_test::toastTexts;
using invite_test::topOf;
using test_support::AppFixture;

namespace {

InvitationViewController *openReferrer(AppFixture &phone)
{
    // Only the opening steps run here, with no settle, so the caller still sees the screen while
    // its first request is out: check() reads the loading toast before the reply is handled.
    phone.showRoot();
    phone.root()->setSelectedIndex(kAccountTab);
    // The segue fires from whatever screen is on top of the account tab. The result is that tab's
    // top screen cast to InvitationViewController, and it is null if the segue did not push one.
    phone.tab(kAccountTab)->topViewController()->performSegueWithIdentifier_sender(
        QString::fromLatin1(rewards::invite::kInvitationSegue));
    return topOf<InvitationViewController>(phone);
}

// Title and message are joined with "|" so one comparison checks both. With no alert shown the
// result is an empty string, which can never equal an expected "温馨提示|…" line.
QString alertLine()
{
    const std::optional<kit::ShownAlert> alert = kit::test::topAlert();
    return alert ? alert->title + QLatin1Char('|') + alert->message : QString();
}

void type(QLineEdit *field, const QString &text)
{
    // Clearing first makes each call replace the field's text rather than add to it. bindsAFriend
    // types into the same field twice, and without the clear the second try would send "19991000".
    field->clear();
    kit::test::typeText(field, text);
}

} // namespace

class TestInviteReferrer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void check_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("shown");
        // The three rows cover invite_uid as the string '0', as a missing key, and as the number
        // 12345. Only the numeric one counts as a code already set, and it is shown as "12345".
        QTest::newRow("none") << QByteArray("{'status':1,'content':{'invite_uid':'0','invite_code':'A1B2C3'}}")
                              << QString();
        QTest::newRow("absent") << QByteArray("{'status':1,'content':{'invite_code':'A1B2C3'}}") << QString();
        QTest::newRow("set") << QByteArray("{'status':1,'content':{'invite_uid':12345,'invite_code':'A1B2C3'}}")
                             << "12345";
    }

    // The check reply decides whether the code already set is shown.
    void check()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, shown);
        AppFixture phone;
        invite_test::signIn(phone);
        phone.fx.server().override(QStringLiteral("InviteCheckApi/getUserInvite"),
                                   test_support::jsonReply(reply.constData()));
        InvitationViewController *screen = openReferrer(phone);
        QVERIFY(screen);
        // Read before settle: the check request is still unanswered, so the loading toast must be
        // up.
        QCOMPARE(toastTexts(phone), QStringList{QStringLiteral("正在加载,请稍后")});
        QVERIFY(settle(phone));
        QVERIFY(toastTexts(phone).isEmpty());
        // The view with the stored code and the entry field take turns. Exactly one of them is
        // visible, chosen by whether the reply carried a set referrer.
        QCOMPARE(screen->InvitationView->isVisible(), !shown.isEmpty());
        QCOMPARE(screen->InvitationTextField->isVisible(), shown.isEmpty());
        if (!shown.isEmpty()) {
            QCOMPARE(screen->InvitationTitle->text(), QStringLiteral("您已填写邀请码（邀请码不可更改）:"));
            QCOMPARE(screen->InvitationLabel->text(), shown);
        }
    }

    void submit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("message");
        // Both the seed user's own invite code (A1B2C3, as the check replies above give it) and
        // its own id 1001 are refused under the same alert tag and text.
        QTest::newRow("empty") << "" << rewards::invite::kEmptyInviteCodeAlertTag << "您还未输入邀请码";
        QTest::newRow("own invite code") << "A1B2C3" << rewards::invite::kOwnInviteCodeAlertTag
                                         << "您不能填写自己的邀请码";
        QTest::newRow("own user id") << "1001" << rewards::invite::kOwnInviteCodeAlertTag << "您不能填写自己的邀请码";
    }

    // Refused before anything is sent.
    void submit()
    {
        QFETCH(QString, typed);
        QFETCH(int, tag);
        QFETCH(QString, message);
        AppFixture phone;
        invite_test::signIn(phone);
        InvitationViewController *screen = openReferrer(phone);
        QVERIFY(settle(phone));
        type(screen->InvitationTextField, typed);
        QVERIFY(kit::test::tap(screen->submitButton));
        QVERIFY(settle(phone));
        const std::optional<kit::ShownAlert> alert = kit::test::alertWithTag(tag);
        QVERIFY(alert);
        QCOMPARE(alert->title, QStringLiteral("温馨提示"));
        QCOMPARE(alert->message, message);
        QCOMPARE(alert->buttonTitles, QStringList{QStringLiteral("确定")});
        // No request reached the server, so each of these refusals is made on the phone itself.
        QCOMPARE(requestCount(phone, "Sso/setRegisterInvite"), 0);
    }

    // A friend's code is bound and shown; a refusal shows the server's text
    // and leaves the entry as it was.
    void bindsAFriend()
    {
        AppFixture phone;
        invite_test::signIn(phone);
        InvitationViewController *screen = openReferrer(phone);
        QVERIFY(settle(phone));
        type(screen->InvitationTextField, QStringLiteral("1999"));
        QVERIFY(kit::test::tap(screen->submitButton));
        QVERIFY(settle(phone));
        QCOMPARE(toastTexts(phone), QStringList{QStringLiteral("推荐人不存在")});
        QVERIFY(!screen->InvitationView->isVisible());
        QVERIFY(screen->InvitationTextField->isVisible());

        // The test clock is moved on 1000 before the second try, and the next toast check then
        // expects only the new text.
        kit::test::advance(1000);
        type(screen->InvitationTextField, QStringLiteral("1000"));
        QVERIFY(kit::test::tap(screen->submitButton));
        QVERIFY(settle(phone));
        const QList<devserver::Request> sent = phone.fx.server().requestsTo(QStringLiteral("Sso/setRegisterInvite"));
        // Two requests are logged: the refused "1999" and then "1000". The last one is the one
        // that bound.
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.last().param(QStringLiteral("invite_uid")), QStringLiteral("1000"));
        QCOMPARE(toastTexts(phone), QStringList{QStringLiteral("推荐人设置成功")});
        QVERIFY(screen->InvitationView->isVisible());
        QCOMPARE(screen->InvitationLabel->text(), QStringLiteral("1000"));
        // The binding is checked on the fake server's record of user 1001 as well, not only on
        // screen.
        QCOMPARE(phone.fx.server().userRecord(QStringLiteral("1001")).value(QStringLiteral("invite_uid")).toString(),
                 QStringLiteral("1000"));
    }

    // The code shown is the one the answered request sent: the field
    // retyped while the reply is out changes nothing, and a reply to another
    // screen's request (the registration's referrer step posts the same
    // notification) shows nothing here.
    void showsTheCodeSent()
    {
        AppFixture phone;
        invite_test::signIn(phone);
        devserver::Reply late = devserver::Reply::envelope(1, QStringLiteral("推荐人设置成功"));
        // The 400 delay keeps the bind reply out while the field is edited below, so the screen
        // must show the code it sent rather than the field's text at reply time.
        late.delayMs = 400;
        phone.fx.server().override(QStringLiteral("Sso/setRegisterInvite"), late);
        InvitationViewController *screen = openReferrer(phone);
        QVERIFY(settle(phone));

        // Sends the same bind request from outside this screen. Its reply must leave this screen
        // untouched: no toast and the entry field still shown.
        VLKUrlRequest::sharedManager()->introducer(QStringLiteral("1000"));
        QVERIFY(settle(phone));
        QVERIFY(toastTexts(phone).isEmpty());
        QVERIFY(!screen->InvitationView->isVisible());
        QVERIFY(screen->InvitationTextField->isVisible());

        // Real clicks and keys through the window. The first submit sends "1000". Then three
        // backspaces leave "1", and typing "999" makes "1999", which is still in the field when
        // the reply lands.
        QVERIFY(kit::test::clickThroughWindow(screen->InvitationTextField));
        kit::test::typeThroughWindow(QStringLiteral("1000"));
        QVERIFY(kit::test::clickThroughWindow(screen->submitButton));
        QVERIFY(kit::test::clickThroughWindow(screen->InvitationTextField));
        kit::test::keyThroughWindow(Qt::Key_Backspace);
        kit::test::keyThroughWindow(Qt::Key_Backspace);
        kit::test::keyThroughWindow(Qt::Key_Backspace);
        kit::test::typeThroughWindow(QStringLiteral("999"));
        QCOMPARE(screen->InvitationTextField->text(), QStringLiteral("1999"));
        QVERIFY(settle(phone));
        const QList<devserver::Request> sent = phone.fx.server().requestsTo(QStringLiteral("Sso/setRegisterInvite"));
        // Two requests are logged: the one made through introducer() and the screen's own. Both
        // sent "1000", and the label must show that value, not the "1999" now in the field.
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.last().param(QStringLiteral("invite_uid")), QStringLiteral("1000"));
        QCOMPARE(toastTexts(phone), QStringList{QStringLiteral("推荐人设置成功")});
        QVERIFY(screen->InvitationView->isVisible());
        QCOMPARE(screen->InvitationLabel->text(), QStringLiteral("1000"));
    }

    // Registration path: an empty number, an unknown one, then a staff number
    // the server takes, which leads to the first completion step.
    void staffOnly()
    {
        AppFixture phone;
        invite_test::signIn(phone);
        phone.showRoot();
        phone.pushOnTab(kAccountTab, new VLKStaffOnlyViewController);
        auto *screen = topOf<VLKStaffOnlyViewController>(phone);
        // The empty entry is refused at once, with no settle needed and no staff lookup sent.
        QVERIFY(kit::test::tap(screen->comintButtonView));
        QCOMPARE(toastTexts(phone), QStringList{QStringLiteral("请输入员工编号")});
        QCOMPARE(requestCount(phone, "Staff/getStaff"), 0);
        kit::test::advance(1000);

        type(screen->userNumberTextField, QStringLiteral("S999"));
        QVERIFY(kit::test::tap(screen->comintButtonView));
        QVERIFY(settle(phone));
        QCOMPARE(toastTexts(phone), QStringList{QStringLiteral("员工编号不存在")});
        // An unknown number keeps the staff screen on top.
        QCOMPARE(topOf<VLKStaffOnlyViewController>(phone), screen);
        kit::test::advance(1000);

        type(screen->userNumberTextField, QStringLiteral("S001"));
        QVERIFY(kit::test::tap(screen->comintButtonView));
        QVERIFY(settle(phone));
        const devserver::Request sent = test_support::lastRequestTo(QStringLiteral("Staff/getStaff"));
        // The user_id sent comes from the signed-in seed user 1001, and staff_id is the number
        // typed.
        QCOMPARE(sent.param(QStringLiteral("user_id")), QStringLiteral("1001"));
        QCOMPARE(sent.param(QStringLiteral("staff_id")), QStringLiteral("S001"));
        // A number the server accepts leads on to the identity step, compared by class name.
        QCOMPARE(phone.tab(kAccountTab)->topViewController()->className(),
                 QStringLiteral("VLKIDAuthenticationTableViewController"));
    }

    void bind_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("bindRefused");
        QTest::addColumn<QString>("alert");
        QTest::addColumn<int>("binds");
        QTest::addColumn<QString>("code");
        // For "nobody" the lookup finds no employee, so no bind is sent and the code stays 1001.
        // For "bind refused" the bind is sent and fails, and the code also stays 1001. Only
        // "bound" changes the code, to S001, with the "更新" wording.
        QTest::newRow("nobody") << "王五" << "110101198501015678" << false << "您的邀请码为1001" << 0 << "1001";
        QTest::newRow("bind refused") << "李四" << "110101198501015678" << true << "您的邀请码为1001" << 1 << "1001";
        QTest::newRow("bound") << "李四" << "110101198501015678" << false << "您的邀请码更新为S001" << 1 << "S001";
    }

    // Lookup, bind and the new invite code; every result closes the bind
    // screen, and the invite-friends screen below shows the code then.
    void bind()
    {
        QFETCH(QString, name);
        QFETCH(QString, number);
        QFETCH(bool, bindRefused);
        QFETCH(QString, alert);
        QFETCH(int, binds);
        QFETCH(QString, code);
        AppFixture phone;
        invite_test::signIn(phone);
        // Only the refused row overrides the bind reply with status 0.
        if (bindRefused)
            phone.fx.server().override(QStringLiteral("Staff/getStaff"),
                                       test_support::jsonReply("{'status':0,'content':'绑定失败'}"));
        phone.showRoot();
        auto *invite = new ShareViewController;
        phone.pushOnTab(kAccountTab, invite);
        QVERIFY(settle(phone));
        invite->performSegueWithIdentifier_sender(QString::fromLatin1(rewards::invite::kGoToTieSegue));
        auto *screen = topOf<VLKTieUserViewController>(phone);
        QVERIFY(screen);
        QCOMPARE(kit::buttonTitle(screen->confirmButton), QStringLiteral("确认更新"));
        // The log is cleared after the invite-friends screen has loaded. The invite-code count
        // below then covers only what the bind flow set off.
        phone.fx.server().clearLog();
        type(screen->rowField(0), name);
        type(screen->rowField(1), number);
        QVERIFY(kit::test::tap(screen->confirmButton));
        QVERIFY(settle(phone));
        const devserver::Request lookup = phone.fx.server().requestsTo(QStringLiteral("Staff/getEmployeeNumber")).value(0);
        QCOMPARE(lookup.param(QStringLiteral("username")), name);
        QCOMPARE(lookup.param(QStringLiteral("number")), number);
        QCOMPARE(requestCount(phone, "Staff/getStaff"), binds);
        // Checked on every row that sent a bind, the refused one included.
        if (binds)
            QCOMPARE(staffNumber(), QStringLiteral("S001"));
        QCOMPARE(alertLine(), QStringLiteral("温馨提示|") + alert);
        // The invite code is fetched again only when the alert says it was updated. In the rows
        // above that is only "bound", where the text holds "更".
        QCOMPARE(requestCount(phone, "InviteFriendsInfoApi/getInviteCode"), alert.contains(u'更') ? 1 : 0);
        QVERIFY(kit::test::pressAlertButton(QStringLiteral("确定")));
        // Pressing "确定" closes the bind screen. Processing events lets the pop finish before the
        // top screen is compared.
        kit::test::processEvents();
        QCOMPARE(topOf<ShareViewController>(phone), invite);
        QVERIFY(settle(phone));
        // After settle the code button shows the code the alert announced, so 1001 or S001.
        QCOMPARE(kit::buttonTitle(invite->inviteView()->inviteNumberUIButton), code);
    }

    // A name typed and cleared again counts as missing.
    void bindNeedsBothFields()
    {
        AppFixture phone;
        invite_test::signIn(phone);
        phone.showRoot();
        phone.pushOnTab(kAccountTab, new VLKTieUserViewController);
        auto *screen = topOf<VLKTieUserViewController>(phone);
        type(screen->rowField(0), QStringLiteral("李四"));
        type(screen->rowField(1), QStringLiteral("110101198501015678"));
        // Both fields were filled, then the name was emptied. The check must read the field as it
        // stands now, and the screen's name() is already empty.
        screen->rowField(0)->clear();
        QCOMPARE(screen->name(), QString());
        QVERIFY(kit::test::tap(screen->confirmButton));
        QCOMPARE(toastTexts(phone), QStringList{QStringLiteral("请把信息填写完整")});
        // The refusal is a toast only, and no employee lookup goes out.
        QCOMPARE(requestCount(phone, "Staff/getEmployeeNumber"), 0);
    }

private:
    // Reads the staff id held by the session user, as a string.
    static QString staffNumber() { return VLKUser::shareUser()->staffID().toString(); }
};

QTEST_MAIN(TestInviteReferrer)
#include "tst_invite_referrer.moc"
