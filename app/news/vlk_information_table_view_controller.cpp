/*
 * Shows the news list from the shared list store. viewDidLoad shows a loading message, requests
 * page 1 with 10 items and observes the list notification, and InformationIsOk then hides the
 * message and either reloads the table or shows the store's error text. Each row reads the store's
 * parallel columns at the same index. Selecting a row requests that article's detail and pushes a
 * detail screen bound to the row's id.
 */
#include "app/news/vlk_information_table_view_controller.h"

#include "app/news/vlk_information_details_view_controller.h"
#include "app/news/vlk_information_table_view_cell.h"
#include "app/shell/hud_toast.h"
#include "app/shell/shell_names.h"
#include "platform/core/notification_center.h"
#include "platform/core/values.h"
#include "platform/kit/application.h"
#include "platform/kit/image_named.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/plain_text.h"
#include "platform/ui/image_loader.h"
#include "platform/ui/image_view.h"
#include "server/notification_names.h"
#include "server/reply_stores.h"
#include "server/vlk_url_request.h"

namespace {
// Each field of an article lives in its own column of the store, indexed by row number.
QString columnText(const ReplyColumn &column, int row)
{
    return platform::textValue(column.value(row));
}
} // namespace

VLKInformationTableViewController::VLKInformationTableViewController(QObject *parent)
    : views::TableViewController(platform::TableView::Style::Plain, parent)
{
    setHidesBottomBarWhenPushed(true);
}

void VLKInformationTableViewController::viewDidLoad()
{
    HudToast::showMessage(QString::fromUtf8(kLoadingText));
    VLKUrlRequest::sharedManager()->getInfromationList_and(QStringLiteral("1"), QStringLiteral("10"));
    platform::NotificationCenter::defaultCenter().addObserver(
        this, QString::fromUtf8(kNewsListNotification), [this](const platform::Notification &) { InformationIsOk(); });
    platform::TableView *table = tableView();
    table->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    table->setTableFooterView(new QWidget);
    table->reloadData();
    views::setBackTitle(this);
}

void VLKInformationTableViewController::viewWillAppear(bool)
{
    setTitle(QString::fromUtf8(kTitle));
    // On every appearance, the shell is asked through the notification centre to hide the
    // navigation bar.
    platform::NotificationCenter::defaultCenter().post(QString::fromUtf8(shell::kHideNavigationBarNotification));
}

void VLKInformationTableViewController::InformationIsOk()
{
    HudToast::hideHUD();
    const VLKInfromation *store = VLKInfromation::sharedManager();
    // Status 0 marks a failed reply: its content text is shown as the error and the table is not
    // reloaded.
    if (store->status() != 0)
        tableView()->reloadData();
    else
        HudToast::showError(platform::textValue(store->content()));
}

int VLKInformationTableViewController::tableView_numberOfRowsInSection(platform::TableView *, int)
{
    const VLKInfromation *store = VLKInfromation::sharedManager();
    // Rows are counted by the picture column alone, and the other columns are read at the same row
    // index.
    return store->status() == 0 ? 0 : int(store->title_picture().size());
}

platform::TableViewCell *VLKInformationTableViewController::tableView_cellForRowAtIndexPath(
    platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    auto *cell = qobject_cast<VLKInformationTableViewCell *>(
        tableView->dequeueReusableCellWithIdentifier(QString::fromLatin1(VLKInformationTableViewCell::kReuseIdentifier)));
    if (!cell)
        cell = new VLKInformationTableViewCell;
    const VLKInfromation *store = VLKInfromation::sharedManager();
    const int row = indexPath.row;
    // Cells are reused, so every field, including the corner radius, is set again for each row.
    // The bundled informationTittle image stands in while the picture URL loads.
    cell->tittleImageView->setCornerRadius(3);
    platform::ImageLoader::shared().setImageWithURL(cell->tittleImageView, columnText(store->title_picture(), row),
                                                    kit::imageNamed(QStringLiteral("informationTittle")).toImage());
    // The small heading is the same fixed list title on every row.
    kit::setPlainText(cell->tittle, QString::fromUtf8(kTitle));
    kit::setPlainText(cell->articleLabel, columnText(store->introduction(), row));
    kit::setPlainText(cell->dateLabel, columnText(store->addTime(), row));
    kit::setPlainText(cell->articleTittleLabel, columnText(store->tittle(), row));
    return cell;
}

QWidget *VLKInformationTableViewController::tableView_viewForHeaderInSection(platform::TableView *tableView, int)
{
    const int width = kit::Application::shared().screenSize().width();
    auto *header = new QWidget;
    // The header is built anew on each call, and its 150-point height matches
    // tableView_heightForHeaderInSection.
    header->resize(tableView->viewport()->width(), 150);
    auto *background = new platform::ImageView(kit::imageNamed(QStringLiteral("moreHeader")).toImage(), header);
    background->setGeometry(0, 0, header->width(), 151);
    auto *logo = new platform::ImageView(kit::imageNamed(QStringLiteral("moreLogin")).toImage(), background);
    // The logo is centred on the screen width, not the viewport. With a 320-wide screen, x = 160 −
    // 37 = 123 (75 / 2 is the integer 37) and y = 25.
    logo->setGeometry(width / 2 - 75 / 2, 75 - 50, 75, 100);
    return header;
}

bool VLKInformationTableViewController::tableView_tapActsOnRowAtIndexPath(platform::TableView *,
                                                                          const platform::IndexPath &)
{
    // Every row acts on a tap.
    return true;
}

void VLKInformationTableViewController::tableView_didSelectRowAtIndexPath(platform::TableView *tableView,
                                                                          const platform::IndexPath &indexPath)
{
    // The article is told which id it shows, so it never passes off the
    // previously read article as the one tapped.
    const QString newsId = columnText(VLKInfromation::sharedManager()->newsId(), indexPath.row);
    // The detail request goes out before the screen is pushed; the screen shows the reply only
    // when its id matches newsId.
    VLKUrlRequest::sharedManager()->getInfromation(newsId);
    auto *detail = new VLKInformationDetailsViewController(newsId);
    tableView->deselectRowAtIndexPath_animated(indexPath, false);
    if (kit::NavigationController *navigation = navigationController())
        navigation->pushViewController_animated(detail, true);
    else
        delete detail;
    tableView->reloadData();
}
