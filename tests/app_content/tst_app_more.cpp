// The More tab, the about page, the contact page and the certificate and
// picture pages.

#include "app/more/about_pages.h"
#include "app/more/ce_view_controller.h"
#include "app/more/customer_service_chat.h"
#include "app/more/more_names.h"
#include "app/more/vlk_about_vlk_table_view_controller.h"
#include "app/more/vlk_menu_table_view_cell.h"
#include "app/more/vlk_more_table_view_controller.h"
#include "app/shell/vlk_tabbar_view_controller.h"
#include "app/version/app_version.h"
#include "app/version/version_check.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/window.h"
#include "tests/support/app_fixture.h"

#include "platform/kit/application.h"
#include "platform/ui/image_view.h"
#include "platform/ui/paging_scroll_view.h"

#include <QTest>
#include <QCoreApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWindow>

namespace {
// Records the chat calls the More tab makes: it counts logins, keeps every chatter and type it is
// asked to open, and returns a plain screen named "chat" that rowTargets finds by its object name.
class RecordingChat final : public CustomerServiceChat
{
public:
    void loginParleoSDK() override { ++logins; }
    // rowTargets expects this name to come back as the chatter.
    [[nodiscard]] QString cname() const override { return QStringLiteral("kefu01"); }
    kit::ViewController *initWithChatter_type(const QString &chatter, int type) override
    {
        chatters.append(chatter);
        types.append(type);
        auto *screen = new kit::ViewController;
        screen->setObjectName(QStringLiteral("chat"));
        return screen;
    }
    int logins = 0;
    QStringList chatters;
    QList<int> types;
};

// Returns null for a null screen or for a row with no cell, so the helpers below give "(no row)"
// instead of crashing.
VLKMenuTableViewCell *menuCell(views::TableViewController *screen, int section, int row)
{
    return screen ? qobject_cast<VLKMenuTableViewCell *>(screen->tableView()->cellForRowAtIndexPath({section, row}))
                  : nullptr;
}

// A menu row's title, right-hand text and icon; "(no row)" when the row is
// not there.
QString menuTitle(views::TableViewController *screen, int section, int row)
{
    const VLKMenuTableViewCell *cell = menuCell(screen, section, row);
    return cell ? cell->tittle->text() : QStringLiteral("(no row)");
}
QString menuValue(views::TableViewController *screen, int section, int row)
{
    const VLKMenuTableViewCell *cell = menuCell(screen, section, row);
    return cell ? cell->containLabel->text() : QStringLiteral("(no row)");
}
QString menuIcon(views::TableViewController *screen, int section, int row)
{
    const VLKMenuTableViewCell *cell = menuCell(screen, section, row);
    return cell ? cell->iconName() : QStringLiteral("(no row)");
}

// Builds the appVersion reply: a status, and content with the version, the force flag and the
// alert's title and message; versionRow's last row passes a status other than 1.
devserver::Reply versionReply(const char *version, const char *force, int status = 1)
{
    QJsonObject content{{"version", version}, {"force", force}, {"title", "发现新版本"}, {"content", "修复已知问题"}};
    return devserver::Reply::json(QJsonObject{{"status", status}, {"content", content}});
}
} // namespace

class TestAppMore : public QObject
{
    Q_OBJECT

    // Selects the More tab (its root appears and checks the version).
    static VLKMoreTableViewController *showMore(test_support::AppFixture &phone)
    {
        // Index 3 is the More tab; selecting it makes its root appear, which sends the version
        // request.
        phone.root()->setSelectedIndex(3);
        return qobject_cast<VLKMoreTableViewController *>(phone.tab(3)->topViewController());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Sets the running version to 1.2.0, so the version rows compare the server's versions
        // with a known value.
        QCoreApplication::setApplicationVersion(QStringLiteral("1.2.0"));
    }

    void telUrlIsEncoded_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("url");
        QTest::newRow("plain") << "400-800-6688" << "tel:400-800-6688";
        // A space becomes %20, while '+' and the parentheses stay as they are.
        QTest::newRow("international") << "+86 (21) 6888" << "tel:+86%20(21)%206888";
        // '@', '/', '#' and '?' are all percent-encoded, so no number can make a host, a path, a
        // fragment or a query.
        QTest::newRow("no host, path or fragment") << "1@evil.example/x#y?z" << "tel:1%40evil.example%2Fx%23y%3Fz";
    }
    void telUrlIsEncoded()
    {
        QFETCH(QString, number);
        QFETCH(QString, url);
        const QUrl tel = more::telUrl(number);
        QVERIFY(tel.isValid());
        QCOMPARE(tel.scheme(), QStringLiteral("tel"));
        QCOMPARE(QString::fromLatin1(tel.toEncoded()), url);
        QVERIFY(tel.host().isEmpty());
        QVERIFY(!tel.hasFragment() && !tel.hasQuery());
    }

    void versionRow_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("force");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("text");
        QTest::newRow("same version") << "1.2.0" << "0" << 1 << 4 << "已是最新版本";
        // Compared part by part as integers, 1.10 is above 1.2.0 because 10 > 2, although as text
        // it would sort below it.
        QTest::newRow("older by integers") << "1.10" << "0" << 1 << 4 << "发现新版本";
        QTest::newRow("newer, forced") << "2.0" << "1" << 1 << 4 << "发现新版本";
        // With status 0 the version row never appears, so there are still 3 rows after the reply.
        QTest::newRow("status 0") << "9.0" << "0" << 0 << 3 << "";
    }

    // Three rows before the reply; the version row with status 1; its tap
    // offers only the optional update, and "升级" opens the store page.
    void versionRow()
    {
        QFETCH(QString, version);
        QFETCH(QString, force);
        QFETCH(int, status);
        QFETCH(int, rows);
        QFETCH(QString, text);
        test_support::AppFixture phone;
        phone.fx.server().override(QStringLiteral("appVersion/appVersion"),
                                   versionReply(version.toUtf8().constData(), force.toUtf8().constData(), status));
        phone.showRoot();
        VLKMoreTableViewController *more = showMore(phone);
        QVERIFY(more);
        // Read before waitIdle, while the version request is still out.
        QCOMPARE(more->tableView()->numberOfRowsInSection(0), 3);
        QVERIFY(phone.fx.waitIdle());
        QCOMPARE(more->tableView()->numberOfRowsInSection(0), rows);
        // The menu ends at its last row: nothing is added below it.
        QCOMPARE(more->tableView()->contentHeight(), 150 + rows * 50);
        // A scroll maximum of 0 means the whole content fits, so the table cannot scroll.
        QCOMPARE(more->tableView()->verticalScrollBar()->maximum(), 0);
        if (rows < 4)
            return;
        QCOMPARE(menuTitle(more, 0, 3), QStringLiteral("检查更新"));
        QCOMPARE(menuValue(more, 0, 3), text);
        more->tableView()->tapRowAtIndexPath({0, 3});
        // An up-to-date answer opens no alert when the row is tapped.
        if (text == QStringLiteral("已是最新版本")) {
            QVERIFY(kit::test::alerts().isEmpty());
            return;
        }
        QVERIFY(!kit::test::alertWithTag(version::kForcedUpdateAlertTag));
        const std::optional<kit::ShownAlert> alert = kit::test::alertWithTag(version::kOptionalUpdateAlertTag);
        QVERIFY(alert);
        QCOMPARE(alert->buttonTitles, QStringList({"取消", "升级"}));
        // Button 1 is "升级"; the only URL opened must be the store page constant.
        QVERIFY(kit::test::pressAlertButton(version::kOptionalUpdateAlertTag, 1));
        QCOMPARE(phone.opener.openedUrls(), QList<QUrl>{QUrl(QString::fromLatin1(version::kAppStorePageUrl))});
    }

    void rowTargets_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("title");
        // Each row gives the index tapped, the screen expected on top (by class or object name)
        // and that screen's title; the icons are checked separately.
        QTest::newRow("news") << 0 << "VLKInformationTableViewController" << "岚舟汇资讯";
        QTest::newRow("about") << 1 << "VLKAboutVLKTableViewController" << "关于岚舟汇";
        QTest::newRow("chat") << 2 << "chat" << "移动客服";
    }
    void rowTargets()
    {
        QFETCH(int, row);
        QFETCH(QString, screen);
        QFETCH(QString, title);
        RecordingChat chat;
        // Installed before the fixture is built, so the More tab uses the recorder; it is cleared
        // before the first QVERIFY, which returns early on failure, so no pointer to this local
        // object is left behind.
        CustomerServiceChat::setInstance(&chat);
        test_support::AppFixture phone;
        phone.showRoot();
        VLKMoreTableViewController *more = showMore(phone);
        QVERIFY(more);
        QVERIFY(phone.fx.waitIdle());
        QCOMPARE(menuIcon(more, 0, row), QStringList({"information", "aboutVLK", "contactUs"}).at(row));
        more->tableView()->tapRowAtIndexPath({0, row});
        kit::ViewController *top = phone.tab(3)->topViewController();
        CustomerServiceChat::setInstance(nullptr);
        QVERIFY(top);
        // Screens with no object name are compared by class name; only the recorder's chat screen
        // has a name.
        QCOMPARE(top->objectName().isEmpty() ? top->className() : top->objectName(), screen);
        QCOMPARE(top->title(), title);
        // Only the about screen (row 1) keeps the tab bar; the news and chat screens hide it.
        QCOMPARE(phone.root()->isTabBarShown(), row == 1);
        // Only the chat row logs in, exactly once, and it opens the chat for "kefu01" with type 0.
        QCOMPARE(chat.logins, row == 2 ? 1 : 0);
        if (row == 2) {
            QCOMPARE(chat.chatters, QStringList{"kefu01"});
            QCOMPARE(chat.types, QList<int>{0});
        }
    }

    // The chat screen stands in as an empty screen until the chat exists.
    void chatPlaceholder()
    {
        // No chat recorder is installed here, yet the tap still pushes a screen with the chat
        // title and hides the tab bar.
        test_support::AppFixture phone;
        phone.showRoot();
        VLKMoreTableViewController *more = showMore(phone);
        more->tableView()->tapRowAtIndexPath({0, 2});
        QCOMPARE(phone.tab(3)->topViewController()->title(), QStringLiteral("移动客服"));
        QVERIFY(!phone.root()->isTabBarShown());
    }

    void aboutCallRows_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("number");
        // Row 1 shows the number from the fake server, while rows 2 and 3 show constants.
        QTest::newRow("number from the server") << 1 << "400-800-6688";
        QTest::newRow("second") << 2 << QString::fromUtf8(more::kSecondServiceNumber);
        QTest::newRow("third") << 3 << QString::fromUtf8(more::kThirdServiceNumber);
    }
    // Each number row asks before dialling the number the alert shows.
    void aboutCallRows()
    {
        QFETCH(int, row);
        QFETCH(QString, number);
        test_support::AppFixture phone;
        phone.showRoot();
        auto *about = new VLKAboutVLKTableViewController;
        phone.tab(0)->pushViewController_animated(about, false);
        QVERIFY(phone.fx.waitIdle());
        QCOMPARE(menuValue(about, 1, row), number);
        about->tableView()->tapRowAtIndexPath({1, row});
        const std::optional<kit::ShownAlert> alert = kit::test::alertWithTag(more::kCallAlertTag);
        QVERIFY(alert);
        QCOMPARE(alert->title, QStringLiteral("客服电话"));
        QCOMPARE(alert->message, number);
        QCOMPARE(alert->buttonTitles, QStringList({"取消", "拨打"}));
        // Pressing "取消" (button 0) must open nothing; the row is then tapped again, and button 1
        // dials the tel: URL from the same telUrl tested above.
        QVERIFY(kit::test::pressAlertButton(more::kCallAlertTag, 0));
        QVERIFY(phone.opener.openedUrls().isEmpty());
        about->tableView()->tapRowAtIndexPath({1, row});
        QVERIFY(kit::test::pressAlertButton(more::kCallAlertTag, 1));
        QCOMPARE(phone.opener.openedUrls(), QList<QUrl>{more::telUrl(number)});
    }

    // A failed phone reply's message is neither shown nor dialled.
    void failedPhoneReplyKeepsTheNumber()
    {
        test_support::AppFixture phone;
        // envelope(0, message) makes the phone-number request fail with a message; the checks show
        // that the message ends up neither in a page's number nor in the row.
        phone.fx.server().override(QStringLiteral("AboutRule/phoneNum"),
                                   devserver::Reply::envelope(0, QStringLiteral("系统繁忙")));
        phone.showRoot();
        auto *about = new VLKAboutVLKTableViewController;
        phone.tab(0)->pushViewController_animated(about, false);
        auto *contact = new VLKContactUsTableViewController;
        // Each push is followed by waitIdle, so both pages have handled the failed reply before
        // the checks.
        QVERIFY(phone.fx.waitIdle());
        phone.tab(0)->pushViewController_animated(contact, false);
        QVERIFY(phone.fx.waitIdle());
        QCOMPARE(about->telphoneNumber(), QString());
        QCOMPARE(contact->telphoneNumber(), QString());
        QCOMPARE(menuValue(about, 1, 1), QString());
    }

    // WeChat: the name is copied and "打开微信" opens WeChat; with no name
    // nothing is copied and the alert still shows.
    void weChatRow_data()
    {
        QTest::addColumn<bool>("named");
        QTest::newRow("name received") << true;
        QTest::newRow("no name") << false;
    }
    void weChatRow()
    {
        QFETCH(bool, named);
        test_support::AppFixture phone;
        // The replacement reply has only a qq field, so the name is absent while the qq number,
        // checked next, is the same in both rows.
        if (!named)
            phone.fx.server().override(QStringLiteral("Activity/wxqq"),
                                       test_support::jsonReply("{'status':1,'qq':'800800688'}"));
        phone.showRoot();
        auto *about = new VLKAboutVLKTableViewController;
        phone.tab(0)->pushViewController_animated(about, false);
        QVERIFY(phone.fx.waitIdle());
        QCOMPARE(about->qqNumber(), QStringLiteral("800800688"));
        QCOMPARE(menuValue(about, 1, 0), named ? QStringLiteral("vlicai_service") : QString());
        about->tableView()->tapRowAtIndexPath({1, 0});
        // The pasteboard records each copy; with no name its history stays empty.
        QCOMPARE(phone.pasteboard.history(), named ? QStringList{"vlicai_service"} : QStringList());
        const std::optional<kit::ShownAlert> alert = kit::test::alertWithTag(more::kWeChatCopiedAlertTag);
        QVERIFY(alert);
        QCOMPARE(alert->title, QStringLiteral("微信公众号"));
        QCOMPARE(alert->message, QStringLiteral("已复制，请到微信中进行搜索并关注"));
        // Here the alert button is found by its title instead of by tag and index.
        QVERIFY(kit::test::pressAlertButton(QStringLiteral("打开微信")));
        QCOMPARE(phone.opener.openedUrls(), QList<QUrl>{QUrl(QStringLiteral("weixin://"))});
    }

    void aboutSegues()
    {
        test_support::AppFixture phone;
        phone.showRoot();
        auto *about = new VLKAboutVLKTableViewController;
        phone.tab(0)->pushViewController_animated(about, false);
        // Section 0's rows open detail screens of the same class with different titles; the pop
        // returns to the about page before the second tap.
        about->tableView()->tapRowAtIndexPath({0, 0});
        QCOMPARE(phone.tab(0)->topViewController()->className(), QStringLiteral("VLKAboutVLKDetailViewController"));
        QCOMPARE(phone.tab(0)->topViewController()->title(), QStringLiteral("平台介绍"));
        phone.tab(0)->popViewControllerAnimated(false);
        about->tableView()->tapRowAtIndexPath({0, 1});
        QCOMPARE(phone.tab(0)->topViewController()->title(), QStringLiteral("公司资质"));
    }

    // The contact page dials its number after the confirmation.
    void contactPageCall()
    {
        test_support::AppFixture phone;
        phone.showRoot();
        auto *contact = new VLKContactUsTableViewController;
        phone.tab(0)->pushViewController_animated(contact, false);
        QVERIFY(phone.fx.waitIdle());
        QCOMPARE(contact->title(), QStringLiteral("联系我们"));
        // The number comes from the fake server's phone reply, as in aboutCallRows.
        QCOMPARE(contact->telNmuber->text(), QStringLiteral("400-800-6688"));
        QVERIFY(kit::test::tap(contact->callButton));
        const std::optional<kit::ShownAlert> alert = kit::test::topAlert();
        QVERIFY(alert);
        QCOMPARE(alert->title, QStringLiteral("联系客服"));
        // This alert lists the number itself as the first button, with cancel second, and pressing
        // the number dials it.
        QCOMPARE(alert->buttonTitles, QStringList({"400-800-6688", "取消"}));
        QVERIFY(kit::test::pressAlertButton(QStringLiteral("400-800-6688")));
        QCOMPARE(phone.opener.openedUrls(), QList<QUrl>{QUrl(QStringLiteral("tel:400-800-6688"))});
    }

    // The viewer opens on the tapped certificate, pages, and closes on a tap
    // on a picture or on the margin; it is reused.
    void certificateViewer()
    {
        test_support::AppFixture phone;
        phone.showRoot();
        auto *ce = new CeViewController;
        phone.tab(0)->pushViewController_animated(ce, false);
        // Seven certificates, so the pages run from 0 to 6.
        QCOMPARE(ce->pictures.size(), 7);
        ce->clickedCer(4);
        QVERIFY(ce->isViewerOpen());
        QCOMPARE(ce->currentPage(), 4);
        ce->scrollToPage(6);
        QCOMPARE(ce->currentPage(), 6);
        QVERIFY(kit::test::tap(ce->picScroller->widget()->findChild<QWidget *>(QStringLiteral("certificatePage7"))));
        QVERIFY(!ce->isViewerOpen());
        ce->clickedCer(0);
        QVERIFY(ce->isViewerOpen());
        QCOMPARE(ce->currentPage(), 0);
        // The point (5, 5) lies near the corner of the background button, outside the pictures, so
        // this is the margin tap.
        QVERIFY(kit::test::tap(ce->backgroundButton, QPoint(5, 5)));
        QVERIFY(!ce->isViewerOpen());
        // Esc closes it as a tap does.
        ce->clickedCer(1);
        QVERIFY(ce->isViewerOpen());
        // The key goes to the window, not to the viewer widget.
        QTest::keyClick(&phone.kit.window(), Qt::Key_Escape);
        QVERIFY(!ce->isViewerOpen());
    }

    // Between the appearance and the reply the version row reads
    // "已是最新版本", never the previous appearance's answer.
    void versionRowForgetsTheLastAnswer()
    {
        test_support::AppFixture phone;
        // The first appearance gets a newer version, so the row reads "发现新版本" before the slow
        // second request.
        phone.fx.server().override(QStringLiteral("appVersion/appVersion"), versionReply("2.0", "0"));
        phone.showRoot();
        VLKMoreTableViewController *more = showMore(phone);
        QVERIFY(phone.fx.waitIdle());
        QCOMPARE(menuValue(more, 0, 3), QStringLiteral("发现新版本"));

        devserver::Reply slow = versionReply("2.0", "0");
        // A 300 ms delay keeps the second reply pending while the row is read right after the tab
        // reappears.
        slow.delayMs = 300;
        phone.fx.server().override(QStringLiteral("appVersion/appVersion"), slow);
        // Switching away and back makes the More root appear again, which sends a new version
        // request.
        phone.root()->setSelectedIndex(0);
        phone.root()->setSelectedIndex(3);
        QCOMPARE(more->tableView()->numberOfRowsInSection(0), 4);
        QCOMPARE(menuValue(more, 0, 3), QStringLiteral("已是最新版本"));
        // While the reply is pending, a tap opens no alert, just as for an up-to-date answer.
        more->tableView()->tapRowAtIndexPath({0, 3});
        QVERIFY(kit::test::alerts().isEmpty());
        QVERIFY(phone.fx.waitIdle());
        QCOMPARE(menuValue(more, 0, 3), QStringLiteral("发现新版本"));
    }

    // A tapped row is not left grey: not after its alert, not after coming
    // back to the table, and a reload selects nothing again.
    void rowsDoNotStayHighlighted()
    {
        test_support::AppFixture phone;
        phone.showRoot();
        VLKMoreTableViewController *more = showMore(phone);
        QVERIFY(phone.fx.waitIdle());
        // kit::test::tap goes through the cell itself rather than tapRowAtIndexPath, so the row is
        // selected as it would be by a touch.
        QVERIFY(kit::test::tap(menuCell(more, 0, 1)));
        QCOMPARE(phone.tab(3)->topViewController()->className(), QStringLiteral("VLKAboutVLKTableViewController"));
        phone.tab(3)->popViewControllerAnimated(false);
        QVERIFY(menuCell(more, 0, 1));
        QVERIFY(!menuCell(more, 0, 1)->isSelected());
        QVERIFY(!more->tableView()->indexPathForSelectedRow(nullptr));

        phone.root()->setSelectedIndex(0);
        auto *about = new VLKAboutVLKTableViewController;
        phone.tab(0)->pushViewController_animated(about, false);
        QVERIFY(phone.fx.waitIdle());
        QVERIFY(kit::test::tap(menuCell(about, 1, 2)));
        // Cancelling the call alert must also leave the row unselected.
        QVERIFY(kit::test::pressAlertButton(more::kCallAlertTag, 0));
        QVERIFY(menuCell(about, 1, 2));
        QVERIFY(!menuCell(about, 1, 2)->isSelected());

        // A row still selected when another screen covers the table is
        // cleared when the table appears again (the news list does not
        // reload as it appears).
        phone.root()->setSelectedIndex(3);
        QVERIFY(kit::test::tap(menuCell(more, 0, 0)));
        auto *news = qobject_cast<views::TableViewController *>(phone.tab(3)->topViewController());
        QVERIFY(news);
        QVERIFY(phone.fx.waitIdle());
        // At least one news row is needed to select.
        QVERIFY(news->tableView()->numberOfRowsInSection(0) > 0);
        news->tableView()->selectRowAtIndexPath({0, 0});
        // Covering the news list with a blank screen and uncovering it makes the list appear again
        // without a reload, so only the appearance can clear the selection made directly.
        phone.tab(3)->pushViewController_animated(new kit::ViewController, false);
        phone.tab(3)->popViewControllerAnimated(false);
        QVERIFY(!news->tableView()->indexPathForSelectedRow(nullptr));
        QVERIFY(news->tableView()->cellForRowAtIndexPath({0, 0}));
        QVERIFY(!news->tableView()->cellForRowAtIndexPath({0, 0})->isSelected());
    }

    // A finger pages the viewer: a drag settles on the nearest certificate
    // (a short one turns the page in its direction), it stops at the ends,
    // and never closes the viewer; a tap without a drag closes it. A wheel
    // turns a page per notch; a touchpad settles when its scroll ends.
    void certificateViewerPagesByDrag()
    {
        test_support::AppFixture phone;
        phone.showRoot();
        // Sets the screen to 375 wide, so each page is 375 pixels and page n sits at scroll
        // position n * 375.
        kit::Application::shared().setScreenSize(kit::kScreen375x667);
        auto *ce = new CeViewController;
        phone.tab(0)->pushViewController_animated(ce, false);
        ce->clickedCer(2);
        QVERIFY(ce->isViewerOpen());
        QWindow *window = phone.kit.window().windowHandle();
        QVERIFY(window);
        const int y = 300;
        // Presses, moves in five equal steps and releases at the same height; for (300, 60) the
        // moves go to 252, 204, 156, 108 and 60.
        auto drag = [window, y](int fromX, int toX) {
            QTest::mousePress(window, Qt::LeftButton, {}, QPoint(fromX, y));
            for (int step = 1; step <= 5; ++step)
                QTest::mouseMove(window, QPoint(fromX + (toX - fromX) * step / 5, y));
            QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(toX, y));
        };

        drag(300, 60); // most of a page to the left: the next certificate
        QVERIFY(ce->isViewerOpen());
        QCOMPARE(ce->currentPage(), 3);
        QCOMPARE(ce->picScroller->horizontalScrollBar()->value(), 3 * 375);
        // 80 of 375 pixels is just over a fifth (75), which is enough to turn the page.
        drag(200, 120); // a fifth of a page and more: turned
        QCOMPARE(ce->currentPage(), 4);
        // 50 pixels is under a fifth (75), so the viewer settles back on page 4.
        drag(100, 150); // a little to the right: settles back
        QCOMPARE(ce->currentPage(), 4);
        QCOMPARE(ce->picScroller->horizontalScrollBar()->value(), 4 * 375);
        // 340 pixels to the right, most of a page, goes back to page 3.
        drag(20, 360); // back one
        QCOMPARE(ce->currentPage(), 3);
        // Five long drags from page 3 would go past the end; the page stops at 6 and the viewer
        // stays open.
        for (int i = 0; i < 5; ++i)
            drag(360, 10);
        QCOMPARE(ce->currentPage(), 6); // the last one: no further
        QVERIFY(ce->isViewerOpen());

        // Sends one wheel event to the centre of the scroller's viewport with the given pixel and
        // angle deltas and scroll phase: no phase acts as a mouse wheel, and the phases act as a
        // touchpad gesture.
        auto wheel = [ce](QPoint pixels, QPoint angle, Qt::ScrollPhase phase) {
            QWidget *viewport = ce->picScroller->viewport();
            const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
            QWheelEvent event(at, viewport->mapToGlobal(at), pixels, angle, Qt::NoButton, Qt::NoModifier, phase, false);
            QCoreApplication::sendEvent(viewport, &event);
        };
        // An angle delta of 120 is one standard notch, and a positive horizontal notch goes back
        // one page, from 6 to 5.
        wheel({}, {120, 0}, Qt::NoScrollPhase); // one notch to the left
        QCOMPARE(ce->currentPage(), 5);
        QCOMPARE(ce->picScroller->horizontalScrollBar()->value(), 5 * 375);
        wheel({100, 0}, {100, 0}, Qt::ScrollBegin);
        wheel({60, 0}, {60, 0}, Qt::ScrollUpdate); // 160 of 375: not half a page
        // During the gesture the view follows the deltas: 100 + 60 = 160 pixels, so the position
        // is 1875 - 160 = 1715; at ScrollEnd 160 is under half of 375, so it returns to 1875.
        QCOMPARE(ce->picScroller->horizontalScrollBar()->value(), 5 * 375 - 160);
        wheel({}, {}, Qt::ScrollEnd);
        QCOMPARE(ce->picScroller->horizontalScrollBar()->value(), 5 * 375);
        // A ScrollUpdate with no ScrollEnd: 250 pixels is past half a page, and once
        // kWheelSettleMs of test time has passed the view settles on page 6, at 2250.
        wheel({-250, 0}, {-250, 0}, Qt::ScrollUpdate); // past half a page, then a pause
        kit::test::advance(platform::PagingScrollView::kWheelSettleMs);
        QCOMPARE(ce->currentPage(), 6);
        QCOMPARE(ce->picScroller->horizontalScrollBar()->value(), 6 * 375);

        // A click with no drag, in the middle of the 375-wide screen, closes the viewer.
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(187, y));
        QVERIFY(!ce->isViewerOpen());
    }

    void picturePage_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("image");
        QTest::addColumn<int>("content");
        // The image is only built for these two kinds on 375- and 320-wide screens; in both image
        // rows the content is 50 pixels taller than the image, and without an image it is 109.
        QTest::newRow("safety 375") << kit::kScreen375x667 << "安全保障" << 2300 << 2350;
        QTest::newRow("about us 320") << kit::kScreen320x568 << "关于我们" << 1800 << 1850;
        QTest::newRow("other kind") << kit::kScreen375x667 << "其他" << 0 << 109;
        QTest::newRow("other screen") << QSize(400, 700) << "安全保障" << 0 << 109;
    }
    void picturePage()
    {
        QFETCH(QSize, screen);
        QFETCH(QString, from);
        QFETCH(int, image);
        QFETCH(int, content);
        test_support::AppFixture phone;
        phone.showRoot();
        kit::Application::shared().setScreenSize(screen);
        auto *page = new aboutViewController;
        page->from = from;
        phone.tab(0)->pushViewController_animated(page, false);
        QCOMPARE(page->title(), from);
        // A null imageView means no picture was built; an image column of 0 marks those rows.
        QCOMPARE(page->imageView.isNull(), image == 0);
        if (image)
            QCOMPARE(page->imageView->height(), image);
        QCOMPARE(page->scrollView->widget()->height(), content);
    }
};

// QTEST_MAIN builds a full application, which these tests need because they show windows and send
// input events.
QTEST_MAIN(TestAppMore)
#include "tst_app_more.moc"
