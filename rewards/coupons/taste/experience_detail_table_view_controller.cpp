/*
 * Lists the records that getTasteCashUsedInfo_complete returns for the current user, one table row
 * each. ExperuenceDetailTableViewControllerCell is a hand-placed row: a grey date column on the
 * left, then an icon, an amount and a description. The controller registers that cell for reuse
 * and fetches the rows once in viewDidLoad into m_dataModels. In cellForRow it turns each model
 * into an ExperienceUsedRow, whose kind picks the amount's colour and icon. Until a reply succeeds
 * the table has no rows; a failed reply adds an empty-state label over the table instead.
 */
#include "rewards/coupons/taste/experience_detail_table_view_controller.h"

#include "app/shell/hud_toast.h"
#include "platform/core/values.h"
#include "platform/kit/application.h"
#include "platform/kit/label.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"
#include "platform/ui/image_view.h"
#include "rewards/coupons/views/rewards_images.h"
#include "server/vlk_safe_center_request.h"
#include "server/vlk_user.h"

namespace {

} // namespace

ExperuenceDetailTableViewControllerCell::ExperuenceDetailTableViewControllerCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    setSelectionStyle(SelectionStyle::None);
    QWidget *content = contentView();
    grayView = new QWidget(content);
    kit::setBackgroundColor(grayView, kit::theme::kHeaderBackground);
    dayLabel = kit::makeLabel({.parent = grayView, .name = "dayLabel", .size = 13, .color = kit::theme::kLedgerText,
                               .alignment = Qt::AlignCenter});
    timeLabel = kit::makeLabel({.parent = grayView, .name = "timeLabel", .size = 12, .color = kit::theme::kTertiaryText,
                                .alignment = Qt::AlignCenter});
    RMBImageView = new platform::ImageView(content);
    RMBImageView->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    changeCashCount = kit::makeLabel({.parent = content, .name = "changeCashCount", .size = 17,
                                      .color = kit::theme::kText, .alignment = Qt::AlignLeft | Qt::AlignVCenter});
    useCashDescription = kit::makeLabel({.parent = content, .name = "useCashDescription", .size = 13,
                                         .color = kit::theme::kLedgerText, .alignment = Qt::AlignLeft | Qt::AlignVCenter});
}

void ExperuenceDetailTableViewControllerCell::resizeEvent(QResizeEvent *event)
{
    platform::TableViewCell::resizeEvent(event);
    const int h = height();
    grayView->setGeometry(0, 0, 80, h);
    dayLabel->setGeometry(0, h / 2 - 20, 80, 20);
    // In a 60-tall row the day label sits at y 10 to 30 and the time at y 32 to 50 inside the
    // 80-wide grey column, and the 24-pixel icon starts at y 18.
    timeLabel->setGeometry(0, h / 2 + 2, 80, 18);
    RMBImageView->setGeometry(92, h / 2 - 12, 24, 24);
    changeCashCount->setGeometry(126, h / 2 - 26, width() - 140, 24);
    useCashDescription->setGeometry(126, h / 2 + 4, width() - 140, 20);
}

ExperienceDetailTableViewController::ExperienceDetailTableViewController(QObject *parent)
    : views::TableViewController(platform::TableView::Style::Plain, parent)
{
    setHidesBottomBarWhenPushed(true);
    setExtendsUnderTopBar(false);
}

void ExperienceDetailTableViewController::viewDidLoad()
{
    setTitle(QString::fromUtf8(kTitle));
    platform::TableView *table = tableView();
    table->setSeparatorStyle(platform::TableView::SeparatorStyle::SingleLine);
    table->setSeparatorColor(kit::theme::kLedgerRule);
    table->registerClass_forCellReuseIdentifier([](const QString &) { return new ExperuenceDetailTableViewControllerCell; },
                                               QString::fromLatin1(ExperuenceDetailTableViewControllerCell::kReuseIdentifier));
    // The loading HUD is shown only while no rows are held; the reply hides it whether or not it
    // succeeds.
    if (!m_dataModels)
        HudToast::showMessage(QStringLiteral("正在加载..."));
    QPointer<ExperienceDetailTableViewController> self(this);
    VLKSafeCenterRequest::sharedManager().getTasteCashUsedInfo_complete(
        {{QStringLiteral("user_id"), platform::textValue(VLKUser::shareUser()->user_id())}},
        ExperienceCashUsedInfoModel::emptyRows(), [self](bool ok, ReplyRows rows) {
            // Hidden before the pointer check because the HUD does not belong to this screen.
            HudToast::hideHUD();
            if (!self)
                return;
            platform::TableView *table = self->tableView();
            if (ok) {
                // A successful reply replaces any rows held before.
                self->m_dataModels = ExperienceCashUsedList(std::move(rows));
                table->reloadData();
                return;
            }
            // If a label already exists, no second one is added.
            if (self->m_emptyLabel)
                return;
            QLabel *empty = kit::makeLabel({.parent = table, .text = QString::fromUtf8(kEmptyText)});
            empty->setObjectName(QStringLiteral("emptyLabel"));
            empty->setAlignment(Qt::AlignCenter);
            kit::setTextColor(empty, kit::theme::kTertiaryText);
            // Child of the table, 50 down and as wide as the screen.
            empty->setGeometry(0, 50, kit::Application::shared().screenSize().width(), 30);
            empty->show();
            self->m_emptyLabel = empty;
        });
}

int ExperienceDetailTableViewController::tableView_numberOfRowsInSection(platform::TableView *, int)
{
    // Zero rows until a successful reply sets m_dataModels; an empty reply also gives zero.
    return m_dataModels ? int(m_dataModels->size()) : 0;
}

platform::TableViewCell *ExperienceDetailTableViewController::tableView_cellForRowAtIndexPath(
    platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    // The cast relies on the registered factory, which only makes this cell class.
    auto *cell = qobject_cast<ExperuenceDetailTableViewControllerCell *>(tableView->dequeueReusableCellWithIdentifier(
        QString::fromLatin1(ExperuenceDetailTableViewControllerCell::kReuseIdentifier)));
    // The row count comes from m_dataModels, so here it is set and the row is within it.
    const ExperienceUsedRow row = ExperienceUsedRow::of(m_dataModels->at(indexPath.row));
    kit::setPlainText(cell->dayLabel, row.dayLabel);
    kit::setPlainText(cell->timeLabel, row.timeLabel);
    kit::setPlainText(cell->useCashDescription, row.useCashDescription);
    kit::setPlainText(cell->changeCashCount, row.changeCashCount);
    // Every kind sets the colour, the icon and rmbImageName, so a reused cell carries nothing over
    // from its last row; Other clears the icon.
    switch (row.kind) {
    case ExperienceUsedRow::Kind::Received:
        kit::setTextColor(cell->changeCashCount, kit::theme::kGained);
        cell->RMBImageView->setImage(rewardsImage(QStringLiteral("getexperience")));
        cell->rmbImageName = QStringLiteral("getexperience");
        break;
    case ExperienceUsedRow::Kind::Used:
        kit::setTextColor(cell->changeCashCount, kit::theme::kSpent);
        cell->RMBImageView->setImage(rewardsImage(QStringLiteral("overexperience")));
        cell->rmbImageName = QStringLiteral("overexperience");
        break;
    case ExperienceUsedRow::Kind::Other:
        kit::setTextColor(cell->changeCashCount, kit::theme::kText);
        cell->RMBImageView->setImage({});
        cell->rmbImageName.clear();
        break;
    }
    return cell;
}
