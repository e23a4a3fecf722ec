// Opens and closes each main screen of the application many times against
// the fake server, signed in, and prints how much the heap grows per visit
// once the first visits are over. A visit pushes the screen on its tab,
// waits for its requests and pictures, paints the window, pops the screen
// and lets it be deleted. What may stay is what Qt's pixmap cache holds (at
// most its limit, 10 MiB); anything beyond that piles up with every visit.
//   visit_memory [visits]      (default 500; 20 warm-up visits each first)
// VISIT_ONLY=<screen name> visits that screen alone (for a heap profile).
// Prints one line per screen and the total; exits 1 when the heap grew by
// more than the pixmap cache's limit after the warm-up.
#include "account/cash/vlk_cash_detail_view_controller.h"
#include "account/personal/vlk_personal_information_table_view_controller.h"
#include "bench/tabs_fixture.h"
#include "app/more/about_pages.h"
#include "app/more/vlk_more_table_view_controller.h"
#include "app/news/vlk_information_table_view_controller.h"
#include "app/shell/vlk_tabbar_view_controller.h"
#include "devserver/dev_server.h"
#include "funds/cards/cards_rules.h"
#include "funds/cards/vlk_recharge_record_table_view_controller.h"
#include "invest/browse/list/vlk_invest_view_controller.h"
#include "invest/browse/records/vlk_investment_view_controller.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/window.h"
#include "platform/net/cookie_store.h"
#include "rewards/coupons/vouchers/vouchers_view_controller.h"
#include "rewards/invite/share_view_controller.h"
#include "server/vlk_user.h"

#include <QApplication>
#include <QNetworkCookie>
#include <QPixmapCache>
#include <QUrl>
#include <cstdio>
#include <functional>
#include <malloc.h>

namespace {

constexpr int kWarmUpVisits = 20;

struct Screen
{
    const char *name;
    int tab;
    std::function<kit::ViewController *()> make;
};

qint64 heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

// Until every request and picture in flight has been answered and handled.
void visit(devserver::DevServer &server, kit::Window &window, VLKTabbarViewController &root, const Screen &screen)
{
    // The fake server's request log is the fixture's memory, not the application's.
    server.clearLog();
    root.setSelectedIndex(screen.tab);
    auto *stack = qobject_cast<kit::NavigationController *>(root.viewControllers().value(screen.tab));
    if (!stack)
        return;
    stack->pushViewController_animated(screen.make(), false);
    bench::settle();
    window.grab();
    stack->popToRootViewControllerAnimated(false);
    bench::settle();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int visits = argc > 1 ? std::max(1, QString::fromLatin1(argv[1]).toInt()) : 500;

    devserver::DevServer server;
    if (!bench::startServer(server, "visit_memory"))
        return 2;
    // Signed in as the seed user, on the server and in the session.
    for (QNetworkCookie cookie : QNetworkCookie::parseCookies(server.startSession(QStringLiteral("1001")))) {
        cookie.normalize(QUrl(server.baseUrl()));
        platform::NetCookie session;
        session.name = cookie.name();
        session.value = cookie.value();
        session.domain = cookie.domain();
        session.path = cookie.path();
        session.httpOnly = cookie.isHttpOnly();
        platform::CookieStore::shared().setCookie(session);
    }
    VLKUser::shareUser()->setIsLoad(true);
    VLKUser::shareUser()->setUser_id(QStringLiteral("1001"));

    const auto [window, root] = bench::openTabs(QSize(375, 667));

    const auto about = [](const char *from) {
        return [from]() -> kit::ViewController * {
            auto *page = new aboutViewController;
            page->from = QString::fromUtf8(from);
            return page;
        };
    };
    const Screen screens[] = {
        {"product list", 0, [] { return new VLKInvestViewController; }},
        {"investment records", 0, [] { return new VLKInvestmentViewController; }},
        {"account", 0, [] { return new VLKPersonalInformationTableViewController; }},
        {"fund details", 0, [] { return new VLKCashDetailViewController; }},
        {"recharge records", 0,
         [] {
             auto *records = new VLKRechargeRecordTableViewController;
             records->setFrom(QString::fromUtf8(funds::cards::kRechargeRecords));
             return records;
         }},
        {"vouchers", 0, [] { return new VouchersViewController; }},
        {"invite friends", 0, [] { return new ShareViewController; }},
        {"more", 0, [] { return new VLKMoreTableViewController; }},
        {"news", 0, [] { return new VLKInformationTableViewController; }},
        {"about: 关于我们", 0, about("关于我们")},
        {"about: 安全保障", 0, about("安全保障")},
        {"platform introduction", 0, [] { return new VLKAboutVLKDetailViewController; }},
    };

    const QString only = qEnvironmentVariable("VISIT_ONLY");
    const auto visited = [&only](const Screen &screen) {
        return only.isEmpty() || only == QString::fromUtf8(screen.name);
    };
    for (const Screen &screen : screens) {
        for (int i = 0; visited(screen) && i < kWarmUpVisits; ++i)
            visit(server, *window, *root, screen);
    }
    const qint64 start = heapInUse();
    std::printf("visit_memory: %d visits of each screen after %d warm-up visits; heap %.1f MiB\n", visits,
                kWarmUpVisits, double(start) / (1024.0 * 1024.0));
    for (const Screen &screen : screens) {
        if (!visited(screen))
            continue;
        const qint64 before = heapInUse();
        for (int i = 0; i < visits; ++i)
            visit(server, *window, *root, screen);
        const qint64 grown = heapInUse() - before;
        std::printf("  %-24s %+9.1f KiB in all, %+7.2f KiB a visit\n", screen.name, double(grown) / 1024.0,
                    double(grown) / 1024.0 / visits);
        std::fflush(stdout);
    }
    const qint64 grown = heapInUse() - start;
    const qint64 bound = qint64(QPixmapCache::cacheLimit()) * 1024;
    const bool ok = grown <= bound;
    std::printf("  %-24s %+9.1f KiB (bound: the pixmap cache's %d KiB): %s\n", "all screens", double(grown) / 1024.0,
                QPixmapCache::cacheLimit(), ok ? "ok" : "GROWS");
    delete window;
    return ok ? 0 : 1;
}
