#pragma once
// A phone for the invest screens: the shared app fixture with the root tab
// bar shown, products the fake server answers with exactly the figures a
// case needs, the session user signed in at a chosen account step, and the
// product page opened as its openers open it (look-up, then the scene
// "touzixiangqing" with its inputs).

#include "app/shell/vlk_tabbar_view_controller.h"
#include "invest/product/amount_text_field.h"
#include "invest/product/invest_helper_table_view_cell.h"
#include "invest/product/invest_record_detail_table_view_cell.h"
#include "invest/product/three_pages_control_table_view_cell.h"
#include "invest/product/ui_invest_product_view_controller.h"
#include "platform/core/notification_center.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/progress_hud.h"
#include "platform/kit/storyboard.h"
#include "platform/kit/window.h"
#include "server/vlk_url_request.h"
#include "server/vlk_user.h"
#include "tests/support/app_fixture.h"

#include <QJsonArray>
#include <QMap>
#include <QPointer>
#include <QTest>
#include <optional>

struct ProductFigures
{
    const char *total = "100000";
    const char *raised = "25000";
    const char *minimum = "100";
    QJsonValue limitTime = QStringLiteral("3");
    // "total_money" as sent in place of `total` (absent: no such key); the
    // figures still reckon with `total`.
    std::optional<QJsonValue> totalSent = std::nullopt;
};

class InvestPhone final
{
    Q_DISABLE_COPY_MOVE(InvestPhone)
public:
    explicit InvestPhone(QSize screen = QSize(375, 667)) : phone(screen) { phone.showRoot(); }

    // The product the fake server answers for `pid` from now on.
    void serve(const QString &pid, ProductFigures figures, const QJsonArray &logs = {})
    {
        QJsonObject info{{"pid", pid},
                         {"product_name", QStringLiteral("测试产品%1").arg(pid)},
                         {"rate", "0.12"},
                         {"limit_time", figures.limitTime},
                         {"min_money", figures.minimum},
                         {"total_money", figures.total},
                         {"total_money_yes", figures.raised},
                         {"add_date", "2016-06-01 09:05:00"},
                         {"product_type", "1"},
                         {"earn_type", "2"},
                         {"product_description", QStringLiteral("产品%1的描述").arg(pid)},
                         {"product_safe", QStringLiteral("产品%1的保障").arg(pid)},
                         {"full_status", "0"}};
        if (figures.totalSent) {
            info.remove(QStringLiteral("total_money"));
            if (!figures.totalSent->isUndefined())
                info.insert(QStringLiteral("total_money"), *figures.totalSent);
        }
        m_products.insert(pid, QJsonObject{{"info", info}, {"logs", logs}});
        const QMap<QString, QJsonObject> products = m_products;
        phone.fx.server().override(QStringLiteral("product/productLook"),
                                   [products](const devserver::Request &request, devserver::DevServer &) {
                                       const QJsonObject data = products.value(request.param(QStringLiteral("pid")));
                                       if (data.isEmpty())
                                           return devserver::Reply::envelope(0, QStringLiteral("产品不存在"));
                                       return devserver::Reply::json(
                                           QJsonObject{{"status", 1}, {"content", QStringLiteral("成功")}, {"data", data}});
                                   });
    }

    // A server session and a local sign-in at `step`; the balance comes
    // from the account summary the page asks for (12580.50 in the seed).
    void signIn(int step = 3)
    {
        phone.signIn(QString::fromLatin1(test_support::kSeedUid), step);
    }

    // Looks the product up, then opens its page on the home tab; null when
    // the page has left again (it leaves when its product does not arrive).
    UIInvestProductViewController *open(const QString &pid, const QString &fullStatus = QStringLiteral("0"))
    {
        VLKUrlRequest::sharedManager()->productLook(pid);
        QPointer<UIInvestProductViewController> page = pageNamed(pid, fullStatus);
        phone.pushOnTab(0, page);
        settle();
        return page;
    }

    // A page made as the push router makes it, not yet shown.
    [[nodiscard]] static UIInvestProductViewController *pageNamed(const QString &pid, const QString &fullStatus)
    {
        auto *page = qobject_cast<UIInvestProductViewController *>(
            kit::Storyboard::instantiateViewControllerWithIdentifier(QStringLiteral("touzixiangqing")));
        page->setProductID(pid);
        page->setProductName(QStringLiteral("测试产品%1").arg(pid));
        page->setProductRate(QStringLiteral("0.12"));
        page->setFull_status(fullStatus);
        return page;
    }

    // Every request answered, and what the answers queued has run.
    void settle()
    {
        QVERIFY(phone.fx.waitIdle());
        kit::test::advance(0);
    }

    [[nodiscard]] kit::NavigationController *home() const { return phone.tab(0); }
    [[nodiscard]] kit::ViewController *top() const { return home()->topViewController(); }

    [[nodiscard]] static invest::InvestHelperTableViewCell *amountCell(UIInvestProductViewController *page)
    {
        return page ? qobject_cast<invest::InvestHelperTableViewCell *>(page->vlkTableView->cellForRowAtIndexPath({0, 0}))
                    : nullptr;
    }
    [[nodiscard]] static invest::ThreePagesControlTableViewCell *tabCell(UIInvestProductViewController *page)
    {
        if (!page)
            return nullptr;
        page->vlkTableView->scrollToRowAtIndexPath({1, 0});
        return qobject_cast<invest::ThreePagesControlTableViewCell *>(page->vlkTableView->cellForRowAtIndexPath({1, 0}));
    }

    // Types an amount as the user does and ends editing with Return (fails
    // the case when the page has no amount row).
    static void typeAmount(UIInvestProductViewController *page, const QString &amount)
    {
        invest::InvestHelperTableViewCell *cell = amountCell(page);
        QVERIFY(cell);
        invest::AmountTextField *field = cell->investAmountTextField;
        field->clear();
        kit::test::typeText(field, amount);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // The texts of the toasts on screen, the earliest first.
    [[nodiscard]] QStringList toasts()
    {
        QStringList texts;
        for (kit::ProgressHud *hud : kit::ProgressHud::allHUDsForView(&phone.kit.window())) {
            if (hud->isShowing())
                texts.append(hud->labelText());
        }
        return texts;
    }

    // The parameter `key` of each request the fake server got on `path`.
    [[nodiscard]] QStringList sent(const QString &path, const QString &key) const
    {
        QStringList values;
        for (const devserver::Request &request : phone.fx.server().requestsTo(path))
            values.append(request.param(key));
        return values;
    }

    test_support::AppFixture phone;

private:
    QMap<QString, QJsonObject> m_products;
};
