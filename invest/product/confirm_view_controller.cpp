/*
 * Shows a two-section table for one trade. Section 0 fills seven fact rows from the opener's info
 * map, and section 1 fills the confirmed figures from the "data" of a confirmTrade reply.
 * viewDidLoad builds the table and a footer holding a password field and a button, then posts pid,
 * money and moneys_0 and hands the body to takeReply, which stores m_dict and reloads. The button
 * opens the DetailGetPayViewController overlay, whose own button only removes the backdrop again.
 */
#include "invest/product/confirm_view_controller.h"

#include "invest/product/detail_get_pay_view_controller.h"
#include "invest/product/product_facts.h"
#include "invest/product/product_style.h"
#include "platform/core/scheduler.h"
#include "platform/core/values.h"
#include "platform/kit/alert.h"
#include "platform/kit/application.h"
#include "platform/kit/key_navigation.h"
#include "platform/kit/label.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"
#include "platform/net/http_client.h"
#include "server/api_base_url.h"

namespace {

// Vertical pitch of a caption/value row; each label is 4 px shorter, so rows are separated by a 4
// px gap.
constexpr int kRowHeight = 32;

// Caption and value rows from the top of a cell; the values are the outlets.
void addRows(QWidget *content, const QList<std::pair<const char *, QPointer<QLabel> *>> &rows, const char *const *names)
{
    // Width comes from the screen, not the content view, so a value label spanning x 135 with
    // width w - 150 ends 15 px short of a screen-wide cell.
    const int w = kit::Application::shared().screenSize().width();
    int i = 0;
    for (const auto &[caption, outlet] : rows) {
        QLabel *title = kit::makeLabel({.parent = content, .text = QString::fromUtf8(caption)});
        invest::setFontPixels(title, 14);
        invest::setTextColor(title, kit::theme::kHintText);
        // Row i starts at 10 + 32 i: the seventh row of the facts cell starts at 202 and ends at
        // 230, inside its 240 px table row.
        title->setGeometry(15, 10 + i * kRowHeight, 120, kRowHeight - 4);
        *outlet = kit::makeLabel({.parent = content, .name = names[i], .size = 14, .bold = false,
                                  .color = kit::theme::kText});
        (*outlet)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        (*outlet)->setGeometry(135, 10 + i * kRowHeight, w - 150, kRowHeight - 4);
        ++i;
    }
}

// A value of the opener's dictionary as shown: a text as it is, a number as
// "%@" prints it, anything else nothing.
QString variantText(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    // Maps and lists are excluded explicitly; anything else that fails canConvert<double>,
    // including the invalid QVariant of a missing key, falls to the empty text.
    if (value.canConvert<double>() && value.typeId() != QMetaType::QVariantMap && value.typeId() != QMetaType::QVariantList)
        return platform::describe(value);
    return {};
}

} // namespace

InvestTableViewCell::InvestTableViewCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    // Object names are matched by index to the rows below; addRows reads names[i] for each row, so
    // this array must be at least as long as the row list.
    static const char *const names[] = {"xiangmumingcheng", "xiangmuzongjine", "nianhuashouyi", "xiangmuqixian",
                                        "qitoujine",        "ketoujine",       "huankuanfangshi"};
    addRows(contentView(),
            {{"项目名称", &xiangmumingcheng},
             {"项目总额", &xiangmuzongjine},
             {"年化收益", &nianhuashouyi},
             {"项目期限", &xiangmuqixian},
             {"起投金额", &qitoujine},
             {"已投金额", &ketoujine},
             {"还款方式", &huankuanfangshi}},
            names);
    setSelectionStyle(SelectionStyle::None);
}

InvestTableViewCell2::InvestTableViewCell2(QWidget *parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    static const char *const names[] = {"touzijine", "daijinquan", "qixiriqi", "jiexiriqi",
                                        "touzidaoqikehuodezongshouyi"};
    addRows(contentView(),
            {{"投资金额", &touzijine},
             {"红包/代金券", &daijinquan},
             {"起息日期", &qixiriqi},
             {"结息日期", &jiexiriqi},
             {"到期可获总收益", &touzidaoqikehuodezongshouyi}},
            names);
    const int w = kit::Application::shared().screenSize().width();
    clickBtn = new QPushButton(QStringLiteral("查看详情"), contentView());
    clickBtn->setObjectName(QStringLiteral("clickBtn"));
    // The button sits 10 px below the fifth row: 10 + 5 * 32 + 10 = 180, ending at 216 inside the
    // 245 px table row.
    clickBtn->setGeometry(15, 10 + 5 * kRowHeight + 10, w - 30, 36);
    setSelectionStyle(SelectionStyle::None);
}

ConfirmViewController::ConfirmViewController(QObject *parent) : kit::ViewController(parent)
{
    setTitle(QStringLiteral("确认投资"));
    setHidesBottomBarWhenPushed(true);
}

ConfirmViewController::~ConfirmViewController()
{
    // The table is told to stop calling back into this controller in case it outlives it.
    if (tableview) {
        tableview->setDataSource(nullptr);
        tableview->setDelegate(nullptr);
    }
    // The overlay backdrop is deleted here so it does not stay on the window once the screen is
    // gone; a null pointer makes this a no-op.
    delete alertBackgroundButton.data();
}

void ConfirmViewController::viewDidLoad()
{
    tableview = new platform::TableView(platform::TableView::Style::Plain, view());
    tableview->setObjectName(QStringLiteral("tableview"));
    tableview->setGeometry(view()->rect());
    tableview->setAllowsSelection(false);
    tableview->setDataSource(this);
    tableview->setDelegate(this);
    tableview->show();
    navigationItem()->setLeftBarButtonItem(kit::BarButtonItem::withTitle(QStringLiteral("返回"), [this] { leftBarItem(); }));
    tableview->registerClass_forCellReuseIdentifier([](const QString &) { return new InvestTableViewCell; },
                                                    QString::fromLatin1(InvestTableViewCell::kReuseIdentifier));
    tableview->registerClass_forCellReuseIdentifier([](const QString &) { return new InvestTableViewCell2; },
                                                    QString::fromLatin1(InvestTableViewCell2::kReuseIdentifier));

    // Laid out for a 320-point screen, widths scaled to the screen.
    const double scale = kit::Application::shared().screenSize().width() / 320.0;
    auto *footer = new QWidget;
    footer->resize(int(320 * scale), 150);
    field = new QLineEdit(footer);
    field->setObjectName(QStringLiteral("field"));
    field->setEchoMode(QLineEdit::Password);
    field->setPlaceholderText(QStringLiteral("请输入交易密码"));
    field->setStyleSheet(QStringLiteral("QLineEdit{border:1px solid %1;}").arg(kit::css(kit::theme::kFieldBorder)));
    field->setGeometry(int(20 * scale), 20, int(140 * scale), 40);
    auto *button = new QPushButton(QStringLiteral("确认投资"), footer);
    button->setObjectName(QStringLiteral("btn"));
    invest::styleFilledButton(button, kit::theme::kAlert, Qt::white);
    button->setGeometry(int(180 * scale), 20, int(80 * scale), 40);
    connect(button, &QPushButton::clicked, this, [this] { btnAction(); });
    // Enter in the trade password orders, as the button does.
    kit::setDefaultButton(field, button);
    tableview->setTableFooterView(footer);
    tableview->reloadData();

    // Without both amounts no request is sent and section 1 stays empty; only a null string counts
    // as unset, so an empty but set string still sends.
    if (m_money.isNull() || m_moneys_0.isNull())
        return;
    // The reply may arrive after the screen is popped and deleted; the guarded pointer turns the
    // callback into a no-op then.
    QPointer<ConfirmViewController> self(this);
    platform::HttpClient::shared().sendRaw(
        platform::HttpMethod::Post, ApiBaseUrl() + QStringLiteral("product/confirmTrade"),
        {{QStringLiteral("pid"), m_pid}, {QStringLiteral("money"), m_money}, {QStringLiteral("moneys_0"), m_moneys_0}},
        [self](const QByteArray &body) {
            if (self)
                self->takeReply(body);
        },
        {});
}

void ConfirmViewController::takeReply(const QByteArray &body)
{
    const std::optional<QJsonValue> parsed = platform::parseJson(body);
    // A body that fails to parse or is not an object leaves reply empty, so m_dict is cleared and
    // section 1 shows empty figures after the reload.
    const QJsonObject reply = parsed ? parsed->toObject() : QJsonObject();
    m_dict = reply.value(QLatin1StringView("data")).toObject();
    // Only an object reply that has no "status" key raises the alert, with its "content" as the
    // message.
    if (parsed && parsed->isObject() && !reply.contains(QLatin1StringView("status"))) {
        kit::AlertView(QStringLiteral("温馨提示"), platform::alertMessage(reply.value(QLatin1StringView("content"))), nullptr,
                       QStringLiteral("返回"), {QStringLiteral("充值")})
            .show();
    }
    QPointer<ConfirmViewController> self(this);
    // The reload goes through the scheduler onto the main thread; the guard is checked again
    // because the controller may be destroyed before the queued call runs.
    platform::Scheduler::instance().runOnMain([self] {
        if (self && self->tableview)
            self->tableview->reloadData();
    });
}

platform::TableViewCell *ConfirmViewController::tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                                               const platform::IndexPath &indexPath)
{
    if (indexPath.section == 0) {
        // The static cast relies on the factory registered in viewDidLoad for this identifier.
        auto *cell = static_cast<InvestTableViewCell *>(
            tableView->dequeueReusableCellWithIdentifier(QString::fromLatin1(InvestTableViewCell::kReuseIdentifier)));
        const QPointer<QLabel> labels[] = {cell->xiangmumingcheng, cell->xiangmuzongjine, cell->nianhuashouyi,
                                           cell->xiangmuqixian,    cell->qitoujine,       cell->ketoujine,
                                           cell->huankuanfangshi};
        const char *keys[] = {"product_name", "total_money", "rate", "limit_time", "min_money", "total_money_yes",
                              "money_type"};
        // Labels and keys are paired by index; a key absent from m_info yields an invalid value
        // and so an empty label.
        for (int i = 0; i < 7; ++i)
            kit::setPlainText(labels[i], variantText(m_info.value(QString::fromLatin1(keys[i]))));
        return cell;
    }
    auto *cell = static_cast<InvestTableViewCell2 *>(
        tableView->dequeueReusableCellWithIdentifier(QString::fromLatin1(InvestTableViewCell2::kReuseIdentifier)));
    const auto value = [this](const char *key) { return platform::textValue(m_dict.value(QLatin1StringView(key))); };
    kit::setPlainText(cell->touzijine, value("useMoney"));
    // The coupon's value where the reply puts it, not the amount again.
    kit::setPlainText(cell->daijinquan, platform::textValue(m_dict.value(QLatin1StringView("virtualData"))
                                                              .toObject()
                                                              .value(QLatin1StringView("moneys_0"))));
    kit::setPlainText(cell->qixiriqi, value("first_day"));
    kit::setPlainText(cell->jiexiriqi, value("last_day"));
    kit::setPlainText(cell->touzidaoqikehuodezongshouyi, value("totalEarn"));
    // A reused cell keeps its earlier connections to this controller; dropping them first makes
    // one click call clickBtnAction once.
    cell->clickBtn->disconnect(this);
    connect(cell->clickBtn, &QPushButton::clicked, this, [this] { clickBtnAction(); });
    return cell;
}

void ConfirmViewController::btnAction()
{
    // An overlay that is still open is removed before the next one is built; showOverWindow itself
    // replaces detailVC.
    delete alertBackgroundButton.data();
    alertBackgroundButton = DetailGetPayViewController::showOverWindow(window(), this, detailVC, [this] { confirm(); });
}

void ConfirmViewController::confirm()
{
    // Deferred because this runs from the clicked signal of a button inside the backdrop, and
    // deleting it at once would destroy the sender mid-emission. Deleting the backdrop also
    // deletes the panel it parents.
    if (alertBackgroundButton)
        alertBackgroundButton->deleteLater();
}

void ConfirmViewController::leftBarItem()
{
    // Does nothing when the screen is not on a navigation stack.
    if (kit::NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
