/*
 * Builds the records screen as two grouped tables stacked in one grid cell below a two-tab strip,
 * and shows one table or the other as the strip's selection changes. viewDidLoad creates the
 * request manager, the tables and the strip only when the session has a user id, then asks once
 * for the records. The reply splits them into two lists and reloads both tables. Every table
 * callback picks its list through arrayOf from the table's "tag" property. A tap stores the chosen
 * record so that prepareForSegue_sender can hand it to the detail controller.
 */
#include "invest/browse/records/vlk_investment_view_controller.h"

#include "app/shell/hud_toast.h"
#include "invest/browse/browse_names.h"
#include "invest/browse/browse_views.h"
#include "invest/browse/records/investment_record_cells.h"
#include "invest/browse/records/vlk_investment_item_detail_controller.h"
#include "platform/kit/label.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/storyboard.h"
#include "platform/kit/theme.h"
#include "server/vlk_user.h"

#include <QGridLayout>
#include <QJsonObject>
#include <QLabel>

VLKInvestmentViewController::VLKInvestmentViewController(QObject *parent) : kit::ViewController(parent)
{
    // The view starts below the top bar, so the strip placed at y 0 and the tables offset by
    // kStripHeight are not hidden behind the bar.
    setExtendsUnderTopBar(false);
}

VLKInvestmentViewController::~VLKInvestmentViewController()
{
    // The widgets may already be gone, so each QPointer is checked. Any table or strip still alive
    // is detached from this controller so it cannot call back into it during destruction.
    for (platform::TableView *table : {doingTabview.data(), didTabview.data()}) {
        if (table) {
            table->setDataSource(nullptr);
            table->setDelegate(nullptr);
        }
    }
    if (slip)
        slip->setDelegate(nullptr);
}

void VLKInvestmentViewController::viewDidLoad()
{
    setTitle(QString::fromUtf8(kTitle));
    const QJsonValue userId = VLKUser::shareUser()->user_id();
    // Returning here leaves m_manager unset, and requestData dereferences m_manager. requestData
    // must therefore only run once this check has passed.
    if (userId.isUndefined() || userId.isNull())
        return;
    m_manager = std::make_unique<VLKInvestmentModeManager>();
    initTabView();
    initSlipNavBar();
    requestData();
    navigationItem()->setBackBarButtonItem(kit::BarButtonItem::withTitle(QString::fromUtf8(invest::kBackTitle)));
}

void VLKInvestmentViewController::initTabView()
{
    // Both tables go into grid cell (0,0), so they cover the same area. The top margin of
    // kStripHeight keeps that area below the strip.
    auto *layout = new QGridLayout(view());
    layout->setContentsMargins(0, kStripHeight, 0, 0);
    layout->setSpacing(0);
    kit::setBackgroundColor(view(), kit::theme::kBackground);
    didTabview = new platform::TableView(platform::TableView::Style::Grouped, view());
    didTabview->setObjectName(QStringLiteral("didTabview"));
    // arrayOf and the cell callback read this "tag" property to tell the two tables apart.
    didTabview->setProperty("tag", kDidTag);
    doingTabview = new platform::TableView(platform::TableView::Style::Grouped, view());
    doingTabview->setObjectName(QStringLiteral("doingTabview"));
    doingTabview->setProperty("tag", kDoingTag);
    for (platform::TableView *table : {didTabview.data(), doingTabview.data()}) {
        table->setDataSource(this);
        table->setDelegate(this);
        table->setBackgroundColor(Qt::transparent);
        table->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
        layout->addWidget(table, 0, 0);
    }
    // The in-progress table is raised so it is the one on top while both are visible.
    doingTabview->raise();
}

void VLKInvestmentViewController::initSlipNavBar()
{
    const int w = invest::screenSize().width();
    slip = new SlipNavBar(QRect(0, 0, w, kStripHeight), nullptr, nullptr, view());
    slip->setObjectName(QStringLiteral("slip"));
    // The divider is 1 px wide and centred on the strip; with a width of 375, x = int(187.5 - 0.5)
    // = 187.
    invest::lineView(slip, QRect(int(w / 2.0 - 0.5), 15, 1, 20), kit::theme::kStrongSeparator);
    invest::lineView(slip, QRect(0, kStripHeight, w, 1), kit::theme::kSeparator);
    slip->setItemTitles({QStringLiteral("进行中"), QStringLiteral("已完成")});
    slip->setDelegate(this);
    slip->show();
    slip->raise();
    slip->selectAtIndex(0);
}

void VLKInvestmentViewController::itemDidSelectedWithIndex(int index)
{
    // The tables are QPointers and may already be destroyed when the strip reports a tap. Index 0
    // shows the in-progress table and every other index shows the finished one.
    if (!doingTabview || !didTabview)
        return;
    doingTabview->setVisible(index == 0);
    didTabview->setVisible(index != 0);
}

void VLKInvestmentViewController::requestData()
{
    // The toast is hidden only inside the reply handler. If the controller is gone by then, the
    // handler returns before hiding it.
    HudToast::showMessage(QString::fromUtf8(kLoadingText));
    QPointer<VLKInvestmentViewController> self(this);
    m_manager->getInvestDetailBothsuccess([self](const QJsonValue &reply) {
        if (!self)
            return;
        HudToast::hideHUD();
        const QJsonValue content = reply.toObject().value(QLatin1StringView("content"));
        // Each record goes into exactly one list. The lists are appended to, never cleared, so a
        // second request would add to the earlier records.
        for (InvestDetailMode *record : InvestDetailMode::listFromContent(content, self))
            (record->isInProgress() ? self->m_doingArray : self->m_didArray).append(record);
        // The empty-list text is a label placed over the table itself; it is added before the
        // reloads.
        if (self->m_didArray.isEmpty())
            self->showEmptyText(self->didTabview, QString::fromUtf8(kNoFinishedText));
        if (self->m_doingArray.isEmpty())
            self->showEmptyText(self->doingTabview, QString::fromUtf8(kNoDoingText));
        self->doingTabview->reloadData();
        self->didTabview->reloadData();
    });
}

void VLKInvestmentViewController::showEmptyText(platform::TableView *table, const QString &text)
{
    // The label is centred on the screen width and placed 100 px below the table's top. On a
    // 375-wide screen a 250-wide label lands at x 62.
    QLabel *label = kit::makeLabel({.parent = table, .name = "emptyLabel", .text = text, .size = 15, .color = Qt::black,
                                    .alignment = Qt::AlignCenter});
    label->adjustSize();
    label->move((invest::screenSize().width() - label->width()) / 2, 100);
    label->show();
}

const QList<InvestDetailMode *> &VLKInvestmentViewController::arrayOf(const platform::TableView *table) const
{
    // Only a table tagged kDoingTag maps to the in-progress list; any other table, including null,
    // maps to the finished list.
    return table && table->property("tag").toInt() == kDoingTag ? m_doingArray : m_didArray;
}

int VLKInvestmentViewController::tableView_numberOfRowsInSection(platform::TableView *tableView, int)
{
    return int(arrayOf(tableView).size());
}

platform::TableViewCell *VLKInvestmentViewController::tableView_cellForRowAtIndexPath(
    platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    // QList::value returns nullptr for a row outside the list, so the record passed to the cell
    // may be null.
    InvestDetailMode *record = arrayOf(tableView).value(indexPath.row);
    // The cell class follows the table's tag. A dequeued cell is reused only when it has the
    // matching class; otherwise a new cell is made.
    if (tableView->property("tag").toInt() == kDoingTag) {
        auto *cell = qobject_cast<VLKInverstmentDoingCell *>(tableView->dequeueReusableCellWithIdentifier(
            QString::fromLatin1(VLKInverstmentDoingCell::kReuseIdentifier)));
        if (!cell)
            cell = new VLKInverstmentDoingCell;
        cell->setMode(record);
        return cell;
    }
    auto *cell = qobject_cast<VLKInverstmentDidCell *>(
        tableView->dequeueReusableCellWithIdentifier(QString::fromLatin1(VLKInverstmentDidCell::kReuseIdentifier)));
    if (!cell)
        cell = new VLKInverstmentDidCell;
    cell->setMode(record);
    return cell;
}

bool VLKInvestmentViewController::tableView_tapActsOnRowAtIndexPath(platform::TableView *tableView,
                                                                    const platform::IndexPath &indexPath)
{
    // A row responds to taps only when it has a record behind it.
    return arrayOf(tableView).value(indexPath.row) != nullptr;
}

void VLKInvestmentViewController::tableView_didSelectRowAtIndexPath(platform::TableView *tableView,
                                                                    const platform::IndexPath &indexPath)
{
    InvestDetailMode *record = arrayOf(tableView).value(indexPath.row);
    if (!record)
        return;
    // Stored before the segue because prepareForSegue_sender reads it while the segue runs. As a
    // QPointer it turns null if the record is destroyed.
    m_selectionMode = record;
    performSegueWithIdentifier_sender(QString::fromLatin1(invest::kInvestmentItemDetailSegue));
    if (doingTabview)
        doingTabview->reloadData();
}

void VLKInvestmentViewController::prepareForSegue_sender(kit::StoryboardSegue &segue, const QVariant &)
{
    // Any destination other than the detail controller is ignored.
    if (auto *detail = qobject_cast<VLKInvestmentItemDetailController *>(segue.destinationViewController()))
        detail->setMode(m_selectionMode);
}
