/*
 * Shows the fund overview: a coloured panel with pending and received income, a grouped table of
 * asset and income rows, and a bar of three buttons. loadView builds all three and wires the table
 * to this controller. viewDidLoad takes the voucher count and requests the details. When the reply
 * comes, it stores the content, fills the panel and reloads the table. Row contents come from
 * cash_detail_rows, which yields no sections until the content is non-empty. Recharge and withdraw
 * go through the account step gate for the fund-overview site, whose alerts are answered here. The
 * records segue tells its destination where it was opened from.
 */
#include "account/cash/vlk_cash_detail_view_controller.h"

#include "account/account_names.h"
#include "account/cash/cash_detail_rows.h"
#include "account/cash/vlk_account_cells.h"
#include "app/forms/account_step_gate.h"
#include "app/forms/field_row.h"
#include "app/forms/filled_button.h"
#include "app/forms/styled_label.h"
#include "app/shell/hud_toast.h"
#include "app/shell/screen_inputs.h"
#include "app/shell/shell_names.h"
#include "app/views/table_view_controller.h"
#include "platform/core/notification_center.h"
#include "platform/core/sent_text.h"
#include "platform/kit/application.h"
#include "platform/kit/image_named.h"
#include "platform/kit/label.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/storyboard.h"
#include "platform/kit/theme.h"
#include "platform/ui/image_view.h"
#include "server/vlk_user.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

} // namespace

VLKCashDetailViewController::VLKCashDetailViewController(QObject *parent) : kit::ViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
    setExtendsUnderTopBar(false);
}

VLKCashDetailViewController::~VLKCashDetailViewController()
{
    // The table outlives this part of the object during the base destructor.
    if (m_table) {
        // Clearing both links keeps the table from calling back into a controller that is being
        // torn down.
        m_table->setDataSource(nullptr);
        m_table->setDelegate(nullptr);
    }
}

QWidget *VLKCashDetailViewController::loadView()
{
    QWidget *view = forms::makeGreyPage();
    // Kept in m_table so the reply handler can reload it and the destructor can unhook it.
    m_table = new platform::TableView(platform::TableView::Style::Grouped, view);
    m_table->setObjectName(QStringLiteral("VLKTableView"));
    m_table->setBackgroundColor(kit::theme::kBackground);
    m_table->setSeparatorColor(kit::theme::kSeparator);
    m_table->setDataSource(this);
    m_table->setDelegate(this);

    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Top to bottom: income panel, then the table taking the remaining height, then the button
    // bar.
    column->addWidget(makeIncomePanel());
    column->addWidget(m_table, 1);
    column->addWidget(makeButtonBar());
    return view;
}

QWidget *VLKCashDetailViewController::makeIncomePanel()
{
    auto *panel = new QWidget;
    panel->setFixedHeight(96);
    kit::setBackgroundColor(panel, kit::theme::kAccent);
    // Held as members because the reply handler fills them later.
    m_incomeUnreceive = kit::makeLabel({.parent = panel, .name = "incomeUnreceiveLabel", .size = 24, .color = Qt::white,
                                        .alignment = Qt::AlignCenter});
    m_incomeReceived = kit::makeLabel({.parent = panel, .name = "incomeReceivedLabel", .size = 24, .color = Qt::white,
                                       .alignment = Qt::AlignCenter});
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 14, 0, 14);
    grid->addWidget(kit::makeLabel({.parent = panel, .text = QStringLiteral("待收收益(元)"), .size = 13, .color = Qt::white,
                                    .alignment = Qt::AlignCenter}), 0, 0);
    grid->addWidget(kit::makeLabel({.parent = panel, .text = QStringLiteral("已收收益(元)"), .size = 13, .color = Qt::white,
                                    .alignment = Qt::AlignCenter}), 0, 1);
    grid->addWidget(m_incomeUnreceive, 1, 0);
    grid->addWidget(m_incomeReceived, 1, 1);
    return panel;
}

QWidget *VLKCashDetailViewController::makeButtonBar()
{
    auto *bar = new QWidget;
    bar->setFixedHeight(64);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    const struct
    {
        QPointer<forms::FilledButton> *slot;
        const char *title;
        const char *name;
        void (VLKCashDetailViewController::*action)();
    } buttons[] = {
        {&m_cashDetailButton, "资金明细", "cashDetailButton", &VLKCashDetailViewController::cashDetail},
        {&m_rechargeButton, "充值", "rechargeButton", &VLKCashDetailViewController::recharge},
        {&m_withDrawButton, "提现", "withDrawButton", &VLKCashDetailViewController::withdraw},
    };
    // Each button is created, named, connected to its action and stored through its slot pointer,
    // so the colour changes below and in viewDidLoad can reach it.
    for (const auto &b : buttons) {
        auto *button = forms::makeMainButton(QString::fromUtf8(b.title), bar);
        button->setObjectName(QString::fromLatin1(b.name));
        connect(button, &QPushButton::clicked, this, b.action);
        row->addWidget(button, 1);
        *b.slot = button;
    }
    // The records button is inverted, white with an accent title, to set it apart from the two
    // money buttons.
    m_cashDetailButton->setBackgroundColor(Qt::white);
    m_cashDetailButton->setTitleColor(kit::theme::kAccent);
    m_withDrawButton->setBackgroundColor(kit::theme::kWithdrawButton);
    return bar;
}

void VLKCashDetailViewController::viewDidLoad()
{
    // Uses the button that makeButtonBar stored during loadView.
    m_rechargeButton->setBackgroundColor(kit::theme::kAccent);
    setTitle(QString::fromUtf8(kTitle));
    HudToast::showMessage(QString::fromUtf8(kLoadingText));
    // Taken once here; cells show this stored count.
    m_vouchersCount = VLKUser::shareUser()->vouchers();
    // The reply may arrive after the screen is gone, so the handler holds a guarded pointer and
    // returns early if the screen was destroyed.
    QPointer<VLKCashDetailViewController> self(this);
    m_manager.getshowMoneyDetailsuccess([self](const QJsonValue &content) {
        if (!self)
            return;
        HudToast::hideHUD();
        // A reply that is not an object becomes an empty object, which keeps the table at zero
        // sections.
        self->m_dataDic = content.toObject();
        // The two incomes as the reply gives them; nothing for a value no
        // screen may show.
        const QString none;
        kit::setPlainText(self->m_incomeUnreceive,
                          platform::asSentText(self->m_dataDic.value(QLatin1StringView("earning")), none));
        kit::setPlainText(self->m_incomeReceived,
                          platform::asSentText(self->m_dataDic.value(QLatin1StringView("earned")), none));
        // Reloading after m_dataDic is set makes the section count go from 0 to 2.
        self->m_table->reloadData();
    });
    views::setBackTitle(this);
}

void VLKCashDetailViewController::viewWillAppear(bool)
{
    // Posted each time the screen is about to appear.
    platform::NotificationCenter::defaultCenter().post(QString::fromUtf8(shell::kHideNavigationBarNotification),
                                                       QStringLiteral("3"));
}

int VLKCashDetailViewController::numberOfSectionsInTableView(platform::TableView *)
{
    return account::cashDetailSectionCount(m_dataDic);
}

int VLKCashDetailViewController::tableView_numberOfRowsInSection(platform::TableView *, int section)
{
    // Rows are fixed per section, 6 and 5, but while the section count is zero no rows are shown.
    return account::cashDetailRowCount(section);
}

platform::TableViewCell *VLKCashDetailViewController::tableView_cellForRowAtIndexPath(
    platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    const account::CashDetailRow row =
        account::cashDetailRow(indexPath.section, indexPath.row, m_dataDic, m_vouchersCount);
    // Header rows get an image and a title; value rows get a title and the formatted value. Cells
    // are reused by identifier, and a new one is made when none is free.
    if (row.header) {
        auto *cell = qobject_cast<VLKAccountHeaderTableViewCell *>(tableView->dequeueReusableCellWithIdentifier(
            QString::fromLatin1(VLKAccountHeaderTableViewCell::kReuseIdentifier)));
        if (!cell)
            cell = new VLKAccountHeaderTableViewCell;
        cell->headerImageView->setImage(kit::imageNamed(row.image).toImage());
        kit::setPlainText(cell->headerTittleLabel, row.title);
        return cell;
    }
    auto *cell = qobject_cast<VLKAccountDetailTableViewCell *>(tableView->dequeueReusableCellWithIdentifier(
        QString::fromLatin1(VLKAccountDetailTableViewCell::kReuseIdentifier)));
    if (!cell)
        cell = new VLKAccountDetailTableViewCell;
    kit::setPlainText(cell->vlkTittleLabel, row.title);
    kit::setPlainText(cell->vlkDetailTittleLabel, row.value);
    return cell;
}

void VLKCashDetailViewController::cashDetail()
{
    // Opens the fund records; prepareForSegue_sender sets where they were opened from.
    performSegueWithIdentifier_sender(QString::fromLatin1(account::kCashDetailSegue));
}

void VLKCashDetailViewController::recharge()
{
    // Goes through the account step gate for the fund-overview site rather than segueing directly.
    // The gate's alerts come back through alertView_clickedButtonAtIndex; withdraw takes the same
    // path.
    forms::AccountStepGate::performGated(forms::GateSite::FundOverview, this, this,
                                           QString::fromLatin1(account::kOverviewRechargeSegue));
}

void VLKCashDetailViewController::withdraw()
{
    forms::AccountStepGate::performGated(forms::GateSite::FundOverview, this, this,
                                           QString::fromLatin1(account::kOverviewWithdrawSegue));
}

void VLKCashDetailViewController::alertView_clickedButtonAtIndex(const kit::AlertView &alertView, int buttonIndex)
{
    // Hands the alert answer back to the gate with this controller and the same site that recharge
    // and withdraw used.
    forms::AccountStepGate::answer(forms::GateSite::FundOverview, alertView, buttonIndex, this);
}

void VLKCashDetailViewController::prepareForSegue_sender(kit::StoryboardSegue &segue, const QVariant &)
{
    // Only the records segue needs setup; other segues pass through untouched.
    if (segue.identifier() != QLatin1String(account::kCashDetailSegue))
        return;
    // The cast yields null when the destination is not a records input, and then nothing is set.
    if (auto *records = qobject_cast<screens::FundRecordsInput *>(segue.destinationViewController()))
        records->setFrom(QString::fromUtf8(kRecordsFrom));
}
