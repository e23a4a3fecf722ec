// The news road against the fake server: the list, a tap to the article with
// its id, and the article that shows only its own text.

#include "app/more/vlk_more_table_view_controller.h"
#include "app/news/vlk_information_details_view_controller.h"
#include "app/news/vlk_information_table_view_cell.h"
#include "app/news/vlk_information_table_view_controller.h"
#include "app/shell/vlk_tabbar_view_controller.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/progress_hud.h"
#include "platform/kit/window.h"
#include "platform/ui/fake_web_view.h"
#include "server/vlk_url_request.h"
#include "tests/support/app_fixture.h"

// Tests the news screens of the app against the fixture's fake server. The helpers select tab 3,
// tap the first row of the More table to reach the news list, and read whichever screen is on top
// of tab 3's navigation stack. Each test builds its own fixture, shows the root, and calls
// waitIdle before reading anything a reply fills in, because rows, labels and article text appear
// only after the server answers. The tests cover the list request's paging, the list layout, the
// tap that carries the row's id into the detail request, an article whose own reply is dropped,
// and a failed list that shows its message in a progress HUD.
class TestAppNews : public QObject
{
    Q_OBJECT

    static VLKInformationTableViewController *openList(test_support::AppFixture &phone)
    {
        // Tab 3 must be selected first so that its stack's top is the More screen; if it is not,
        // nullptr makes the caller's QVERIFY fail instead of crashing.
        phone.root()->setSelectedIndex(3);
        auto *more = qobject_cast<VLKMoreTableViewController *>(phone.tab(3)->topViewController());
        if (!more)
            return nullptr;
        more->tableView()->tapRowAtIndexPath({0, 0});
        return qobject_cast<VLKInformationTableViewController *>(phone.tab(3)->topViewController());
    }

    // Null while the top of tab 3 is not a details screen, for example before a row is tapped or
    // after a pop.
    static VLKInformationDetailsViewController *article(test_support::AppFixture &phone)
    {
        return qobject_cast<VLKInformationDetailsViewController *>(phone.tab(3)->topViewController());
    }

    // The article's page; "(no page)" without the screen or its web view.
    static QString html(VLKInformationDetailsViewController *screen)
    {
        const auto *page = screen ? qobject_cast<platform::FakeWebView *>(screen->webView.data()) : nullptr;
        return page ? page->html() : QStringLiteral("(no page)");
    }

private Q_SLOTS:
    // From the More tab: the list of the server's articles without the tab
    // bar, then a tap opens the tapped article.
    void listAndArticle()
    {
        test_support::AppFixture phone;
        phone.showRoot();
        VLKInformationTableViewController *list = openList(phone);
        QVERIFY(list);
        QCOMPARE(list->title(), QStringLiteral("岚舟汇资讯"));
        QVERIFY(!phone.root()->isTabBarShown());
        // The list asks the server after it appears, so the request is recorded only once idle;
        // value(0) yields an empty Request when none was sent, and then the param comparisons
        // fail.
        QVERIFY(phone.fx.waitIdle());
        const devserver::Request sent = phone.fx.server().requestsTo(QStringLiteral("News/getNewsList")).value(0);
        QCOMPARE(sent.param(QStringLiteral("page")), QStringLiteral("1"));
        QCOMPARE(sent.param(QStringLiteral("limit")), QStringLiteral("10"));
        // No progress HUD may stay on the window after a successful list.
        QVERIFY(!kit::ProgressHud::HUDForView(&phone.kit.window()));
        QCOMPARE(list->tableView()->numberOfRowsInSection(0), 2);
        // The list ends at its last article: the header and two rows.
        QCOMPARE(list->tableView()->contentHeight(), 150 + 2 * 150);
        // QRect::bottom() is inclusive: rows of 150 after a 150 header put row 1 at 300 to 449,
        // and 449 + 1 = 450, so no blank space follows the last row.
        QCOMPARE(list->tableView()->rectForRowAtIndexPath({0, 1}).bottom() + 1, list->tableView()->contentHeight());
        auto *cell = qobject_cast<VLKInformationTableViewCell *>(list->tableView()->cellForRowAtIndexPath({0, 1}));
        QVERIFY(cell);
        QCOMPARE(cell->articleTittleLabel->text(), QStringLiteral("端午节放假通知"));
        QCOMPARE(cell->articleLabel->text(), QStringLiteral("端午节期间正常计息。"));
        QCOMPARE(cell->dateLabel->text(), QStringLiteral("2016-06-04"));
        QCOMPARE(cell->tittle->text(), QStringLiteral("岚舟汇资讯"));

        // The detail screen is pushed at once, so article() finds it before waitIdle; its title
        // and text come only with the reply.
        list->tableView()->tapRowAtIndexPath({0, 1});
        VLKInformationDetailsViewController *detail = article(phone);
        QVERIFY(detail);
        QCOMPARE(detail->newsId(), QStringLiteral("12"));
        QCOMPARE(detail->title(), QStringLiteral("资讯正文"));
        QVERIFY(phone.fx.waitIdle());
        QCOMPARE(phone.fx.server().requestsTo(QStringLiteral("News/getNewsDetail")).value(0).param(QStringLiteral("new_id")),
                 QStringLiteral("12"));
        QCOMPARE(detail->NewsTitle->text(), QStringLiteral("端午节放假通知"));
        QVERIFY(html(detail).contains(QStringLiteral("端午节期间正常计息，提现顺延。")));
    }

    // The second article opened never shows the first one's text, and a
    // reply for another article does not replace the open one.
    void articleShowsOnlyItsOwnText()
    {
        test_support::AppFixture phone;
        phone.showRoot();
        VLKInformationTableViewController *list = openList(phone);
        QVERIFY(list);
        QVERIFY(phone.fx.waitIdle());
        list->tableView()->tapRowAtIndexPath({0, 0});
        QVERIFY(phone.fx.waitIdle());
        QVERIFY(html(article(phone)).contains(QStringLiteral("平台正式上线")));
        // Popping without animation makes the list the top again before the next tap.
        phone.tab(3)->popViewControllerAnimated(false);

        // With its reply dropped, the second article has nothing of its own, so an empty page and
        // title show that the first article's text did not carry over.
        phone.fx.server().override(QStringLiteral("News/getNewsDetail"), devserver::Reply::dropped());
        list->tableView()->tapRowAtIndexPath({0, 1});
        VLKInformationDetailsViewController *second = article(phone);
        QVERIFY(second);
        QVERIFY(phone.fx.waitIdle());
        QCOMPARE(second->newsId(), QStringLiteral("12"));
        QCOMPARE(html(second), QString());
        QCOMPARE(second->NewsTitle->text(), QString());

        phone.fx.server().clearOverrides();
        // This reply for article "11" arrives while "12" is open; the open screen must ignore it
        // and keep its page empty.
        VLKUrlRequest::sharedManager()->getInfromation(QStringLiteral("11"));
        QVERIFY(phone.fx.waitIdle());
        QCOMPARE(html(second), QString());
    }

    // A failed list shows the server's message and no rows.
    void failedList()
    {
        test_support::AppFixture phone;
        // Set before showRoot so that the list's first request already gets the status-0 envelope.
        phone.fx.server().override(QStringLiteral("News/getNewsList"),
                                   devserver::Reply::envelope(0, QStringLiteral("暂无资讯")));
        phone.showRoot();
        VLKInformationTableViewController *list = openList(phone);
        QVERIFY(list);
        QVERIFY(phone.fx.waitIdle());
        QCOMPARE(list->tableView()->numberOfRowsInSection(0), 0);
        kit::ProgressHud *toast = kit::ProgressHud::HUDForView(&phone.kit.window());
        QVERIFY(toast);
        QCOMPARE(toast->labelText(), QStringLiteral("暂无资讯"));
    }
};

QTEST_MAIN(TestAppNews)
#include "tst_app_news.moc"
