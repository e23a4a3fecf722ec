// Three list screens with 2,000 rows against the in-process fake server,
// signed in as the seed user, at 375x667 offscreen: the investment records
// ("进行中"), the fund details ("资金明细") and the invited friends. For each:
// - ready: from the moment the fake server hands its 2,000-row reply over
//   to the table laid out and the window painted (bound 33 ms), a fresh
//   screen each time; beside it the reply's own way to the client (the same
//   bytes fetched raw), and what is left: ready from the reply's arrival;
// - a wheel step: one notch on the table, then its repaint, against the same
//   on a plain QTableWidget of 2,000 rows of the texts the screen's cells
//   show, at the table's size and scrolling as far per notch (bound 1.12x).
// Medians of the runs; exits 1 when a figure is over its bound.
//   bench_screens [runs] [screen]   (default 15 screens and 15 x 20 wheel
//                                   steps; a screen's name, "fund details",
//                                   measures that one alone, for a profile)
#include "bench/tabs_fixture.h"
#include "app/shell/vlk_tabbar_view_controller.h"
#include "devserver/dev_server.h"
#include "funds/cards/cards_rules.h"
#include "funds/cards/vlk_recharge_record_table_view_controller.h"
#include "invest/browse/records/vlk_investment_view_controller.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/window.h"
#include "platform/net/http_client.h"
#include "platform/ui/table_view.h"
#include "rewards/invite/share_view_controller.h"
#include "server/vlk_url_request.h"
#include "server/vlk_user.h"

#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLoggingCategory>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimeZone>
#include <QWheelEvent>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

namespace {

constexpr int kRows = 2000;
constexpr int kWheelStepsPerRun = 20;
constexpr double kReadyBoundMs = 33.0;
constexpr double kWheelBound = 1.12;
const QSize kScreen(375, 667);

QElapsedTimer g_clock;
// When the fake server last handed over a list reply.
qint64 g_sentAtNs = -1;

struct Case
{
    const char *name;
    const char *path;
    QJsonArray rows;
    std::function<kit::ViewController *()> make;
    // The screen's list once it is on screen (null before).
    std::function<platform::TableView *(kit::ViewController *)> table;
};

int rowCount(const platform::TableView *table)
{
    int rows = 0;
    for (int section = 0; table && section < table->numberOfSections(); ++section)
        rows += table->numberOfRowsInSection(section);
    return rows;
}

// `seed` repeated to 2,000 rows, each with a number of its own in `idKey`.
QJsonArray repeated(const QJsonArray &seed, const QString &idKey, const std::function<void(QJsonObject &)> &adjust)
{
    QJsonArray rows;
    for (int i = 0; !seed.isEmpty() && i < kRows; ++i) {
        QJsonObject row = seed.at(i % seed.size()).toObject();
        if (!idKey.isEmpty())
            row.insert(idKey, QString::number(100000 + i));
        if (adjust)
            adjust(row);
        rows.append(row);
    }
    return rows;
}

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

struct Figures
{
    QList<double> values;
    [[nodiscard]] double median() const { return ::median(values); }
    [[nodiscard]] double low() const { return values.isEmpty() ? 0 : *std::min_element(values.begin(), values.end()); }
    [[nodiscard]] double high() const { return values.isEmpty() ? 0 : *std::max_element(values.begin(), values.end()); }
};

// Counts the paint events of the widgets of one window.
class PaintCounter final : public QObject
{
public:
    explicit PaintCounter(QWidget *window) : m_window(window) { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == m_window)
            ++paints;
        return false;
    }

private:
    QWidget *m_window;
};

// One notch of the wheel down on `area`, then the repaint it asks for, in
// milliseconds; none when nothing was painted.
std::optional<double> wheelStep(QAbstractScrollArea *area)
{
    QWidget *viewport = area->viewport();
    PaintCounter counter(viewport->window());
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -QWheelEvent::DefaultDeltasPerStep),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QElapsedTimer timer;
    timer.start();
    QCoreApplication::sendEvent(viewport, &wheel);
    // The scroll asks for a repaint of what it uncovered; the window paints
    // every dirty widget in one pass, inside one round of the event loop.
    for (int i = 0; counter.paints == 0 && i < 100; ++i)
        QCoreApplication::processEvents();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (counter.paints == 0)
        return std::nullopt;
    return ms;
}

// The texts of the table's visible cells, one list a row, in the order of
// the labels.
QList<QStringList> visibleTexts(platform::TableView *table)
{
    QList<QStringList> rows;
    for (platform::TableViewCell *cell : table->visibleCells()) {
        QStringList texts;
        for (QLabel *label : cell->findChildren<QLabel *>()) {
            if (!label->text().isEmpty())
                texts.append(label->text());
        }
        if (!texts.isEmpty())
            rows.append(texts);
    }
    return rows;
}

void print(const char *format, auto... values)
{
    std::printf(format, values...);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The fake server's and the client's request log would be measured too.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
    const int runs = argc > 1 ? std::max(1, QString::fromLatin1(argv[1]).toInt()) : 15;
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    g_clock.start();

    devserver::DevServer server;
    if (!bench::startServer(server, "bench_screens"))
        return 2;
    const auto [window, root] = bench::openTabs(kScreen);

    // Signed in as the seed user, as the sign-in screen does it.
    VLKUrlRequest::sharedManager()->LoginUserName_password_code_sender(QStringLiteral("13800138000"),
                                                                      QStringLiteral("abc123"), std::nullopt, 0);
    bench::settle();
    if (!VLKUser::shareUser()->isLoad()) {
        std::fprintf(stderr, "bench_screens: the seed user could not sign in\n");
        return 2;
    }

    const QJsonObject account = server.userRecord(QStringLiteral("1001"));
    const QTimeZone platformZone(8 * 3600);
    QList<Case> cases{
        {"investment records", "InvestDetailApi/getInvestDetailBoth",
         repeated(account.value(QStringLiteral("investments")).toArray(), QStringLiteral("trade_id"),
                  [&platformZone](QJsonObject &row) {
                      // All in progress: one tab shows them all, with the
                      // end day as the server words it.
                      row.insert(QStringLiteral("trade_status"), QStringLiteral("0"));
                      bool seconds = false;
                      const qint64 end = row.value(QStringLiteral("end_time")).toString().toLongLong(&seconds);
                      if (seconds)
                          row.insert(QStringLiteral("end_time"),
                                     QDateTime::fromSecsSinceEpoch(end, platformZone).toString(QStringLiteral("yyyy-MM-dd")));
                  }),
         [] { return new VLKInvestmentViewController; },
         [](kit::ViewController *screen) -> platform::TableView * {
             return static_cast<VLKInvestmentViewController *>(screen)->doingTabview.data();
         }},
        {"fund details", "MoneyMingxiApi/getMingxi",
         repeated(account.value(QStringLiteral("mingxi")).toArray(), QStringLiteral("id"), {}),
         [] {
             auto *records = new VLKRechargeRecordTableViewController;
             records->setFrom(QString::fromUtf8(funds::cards::kFundDetails));
             return records;
         },
         [](kit::ViewController *screen) -> platform::TableView * {
             return static_cast<VLKRechargeRecordTableViewController *>(screen)->tableView();
         }},
        {"friends", "InviteFriendsInfoApi/getInviteFriendsAward",
         repeated(account.value(QStringLiteral("invite")).toObject().value(QStringLiteral("friends")).toArray(),
                  QStringLiteral("userfriend_id"), {}),
         [] { return new ShareViewController; },
         [](kit::ViewController *screen) -> platform::TableView * {
             return static_cast<ShareViewController *>(screen)->inviteListTableView();
         }},
    };

    auto *stack = qobject_cast<kit::NavigationController *>(root->viewControllers().value(0));
    if (!stack) {
        std::fprintf(stderr, "bench_screens: no navigation on the home tab\n");
        return 2;
    }
    print("bench_screens: %d rows, %dx%d, %d screens and %d x %d wheel steps each\n", kRows, kScreen.width(),
          kScreen.height(), runs, runs, kWheelStepsPerRun);

    int status = 0;
    for (const Case &c : cases) {
        if (!only.isEmpty() && only != QLatin1StringView(c.name))
            continue;
        if (c.rows.size() != kRows) {
            std::fprintf(stderr, "bench_screens, %s: no seed rows to repeat\n", c.name);
            status = 1;
            continue;
        }
        const QByteArray body =
            QJsonDocument(QJsonObject{{QStringLiteral("status"), 1}, {QStringLiteral("content"), c.rows}})
                .toJson(QJsonDocument::Compact);
        server.override(QString::fromLatin1(c.path), [body](const devserver::Request &, devserver::DevServer &) {
            g_sentAtNs = g_clock.nsecsElapsed();
            return devserver::Reply::raw(200, "application/json", body);
        });

        Figures ready;
        Figures ours;
        Figures plain;
        QString plainShape;
        for (int run = 0; run < runs; ++run) {
            g_sentAtNs = -1;
            kit::ViewController *screen = c.make();
            stack->pushViewController_animated(screen, false);
            if (auto *share = qobject_cast<ShareViewController *>(screen))
                share->pressButton(share->tabButton(2001));
            // Until the list holds the reply's rows, then its layout and the
            // window's paint.
            QDeadlineTimer limit(10000);
            platform::TableView *table = nullptr;
            while (!limit.hasExpired() && (!(table = c.table(screen)) || rowCount(table) < kRows))
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            window->repaint();
            const qint64 readyAt = g_clock.nsecsElapsed();
            if (!table || rowCount(table) < kRows || g_sentAtNs < 0) {
                std::fprintf(stderr, "bench_screens, %s: the list did not fill (%d rows)\n", c.name, rowCount(table));
                status = 1;
                break;
            }
            ready.values.append(double(readyAt - g_sentAtNs) / 1e6);
            bench::settle();

            // The same texts in a plain table of the list's size, scrolling as
            // far per notch.
            const QList<QStringList> texts = visibleTexts(table);
            int columns = 1;
            for (const QStringList &row : texts)
                columns = std::max(columns, int(row.size()));
            const QList<platform::TableViewCell *> cells = table->visibleCells();
            const int rowHeight = cells.isEmpty() ? 44 : cells.first()->height();
            QWidget floor;
            floor.resize(window->size());
            auto *plainTable = new QTableWidget(kRows, columns, &floor);
            plainTable->setGeometry(table->mapTo(window, QPoint(0, 0)).x(), table->mapTo(window, QPoint(0, 0)).y(),
                                    table->width(), table->height());
            plainTable->horizontalHeader()->hide();
            plainTable->verticalHeader()->hide();
            plainTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
            plainTable->verticalHeader()->setDefaultSectionSize(rowHeight);
            plainTable->horizontalHeader()->setDefaultSectionSize(std::max(1, table->width() / columns));
            plainTable->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
            for (int row = 0; row < kRows && !texts.isEmpty(); ++row) {
                const QStringList &rowTexts = texts.at(row % texts.size());
                for (int column = 0; column < rowTexts.size(); ++column)
                    plainTable->setItem(row, column, new QTableWidgetItem(rowTexts.at(column)));
            }
            plainTable->verticalScrollBar()->setSingleStep(table->verticalScrollBar()->singleStep());
            plainShape = QStringLiteral("%1 columns, rows of %2 px, %3 px a notch, %4 x %5 px")
                             .arg(columns)
                             .arg(rowHeight)
                             .arg(table->verticalScrollBar()->singleStep() * QApplication::wheelScrollLines())
                             .arg(table->width())
                             .arg(table->height());
            floor.show();
            floor.repaint();
            bench::settle(100);

            for (int step = 0; step < kWheelStepsPerRun; ++step) {
                // Taking turns, so that a busy moment of the machine falls on both.
                const std::optional<double> screenStep = wheelStep(table);
                const std::optional<double> plainStep = wheelStep(plainTable);
                if (screenStep && plainStep) {
                    ours.values.append(*screenStep);
                    plain.values.append(*plainStep);
                }
            }
            floor.hide();
            stack->popToRootViewControllerAnimated(false);
            bench::settle();
        }
        // The reply's way from the fake server to the client alone: the same
        // bytes fetched raw, from the handler's return to the bytes handed over.
        Figures transport;
        for (int run = 0; run < runs && ready.values.size() == runs; ++run) {
            qint64 arrivedAt = -1;
            g_sentAtNs = -1;
            platform::HttpClient::shared().sendRaw(
                platform::HttpMethod::Get, server.baseUrl() + QString::fromLatin1(c.path), {},
                [&arrivedAt](const QByteArray &) { arrivedAt = g_clock.nsecsElapsed(); }, {});
            QDeadlineTimer limit(10000);
            while (arrivedAt < 0 && !limit.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            if (arrivedAt >= 0 && g_sentAtNs >= 0)
                transport.values.append(double(arrivedAt - g_sentAtNs) / 1e6);
        }
        server.clearOverrides();
        if (ready.values.size() < runs)
            continue;

        // Judged from the reply's arrival: the hand-over less its way to the client.
        const double way = transport.values.isEmpty() ? 0.0 : transport.median();
        const double fromArrival = ready.median() - way;
        const bool readyOk = fromArrival <= kReadyBoundMs;
        print("bench_screens, %s: ready %.1f ms from the reply's arrival (%.1f ms from the fake server's hand-over, "
              "median of %d, %.1f-%.1f, less the reply's way %.1f ms, the same bytes fetched raw), bound %.0f ms: %s\n",
              c.name, fromArrival, ready.median(), runs, ready.low(), ready.high(), way, kReadyBoundMs,
              readyOk ? "ok" : "OVER");
        if (ours.values.isEmpty()) {
            std::fprintf(stderr, "bench_screens, %s: a wheel step painted nothing\n", c.name);
            status = 1;
            continue;
        }
        const double ratio = ours.median() / std::max(1e-9, plain.median());
        const bool wheelOk = ratio <= kWheelBound;
        print("  wheel step %.3f ms against a plain QTableWidget %.3f ms (medians of %d), ratio %.2f, bound %.2f: %s\n",
              ours.median(), plain.median(), int(ours.values.size()), ratio, kWheelBound, wheelOk ? "ok" : "OVER");
        print("  (the plain table: %s)\n", qPrintable(plainShape));
        if (!readyOk || !wheelOk)
            status = 1;
    }
    delete window;
    return status;
}
