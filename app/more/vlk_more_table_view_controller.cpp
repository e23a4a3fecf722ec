/*
 * Runs the More tab: a plain table of three rows, plus an update row while the server's last
 * parsed status is 1, under a header showing the app icon and version. Each appearance resets the
 * update model, asks the server, and reloads when the reply arrives. hasNewerVersion compares the
 * running version with the model's; the update row's text and whether a tap on it acts both follow
 * that comparison. The feedback row opens a chat from whichever CustomerServiceChat is installed,
 * and the alert delegate sends the second button to the store page.
 */
#include "app/more/vlk_more_table_view_controller.h"

#include "app/more/customer_service_chat.h"
#include "app/more/more_names.h"
#include "app/more/vlk_menu_table_view_cell.h"
#include "app/shell/shell_names.h"
#include "app/version/app_version.h"
#include "app/version/version_check.h"
#include "app/version/version_compare.h"
#include "platform/core/notification_center.h"
#include "platform/kit/application.h"
#include "platform/kit/image_named.h"
#include "platform/kit/label.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"
#include "platform/ui/image_view.h"
#include "server/vlk_safe_center_request.h"

#include <QLabel>
#include <QPointer>

namespace {
struct MenuRow
{
    const char *icon;
    const char *title;
};
// Indexed by row; the fourth row is shown only while m_status is 1.
constexpr MenuRow kRows[] = {
    {"information", "岚舟汇资讯"},
    {"aboutVLK", "关于岚舟汇"},
    {"contactUs", "意见反馈"},
    {"information", "检查更新"},
};
// Must stay the last index of kRows, since cellForRow clamps to it.
constexpr int kVersionRow = 3;
} // namespace

VLKMoreTableViewController::VLKMoreTableViewController(QObject *parent)
    : views::TableViewController(platform::TableView::Style::Plain, parent)
{
    // Set in the constructor as well, so the title exists before the view first appears.
    setTitle(QString::fromUtf8(kTitle));
}

void VLKMoreTableViewController::viewDidLoad()
{
    views::setBackTitle(this);
    tableView()->setTableFooterView(new QWidget);
}

void VLKMoreTableViewController::viewWillAppear(bool)
{
    setTitle(QString::fromUtf8(kTitle));
    platform::NotificationCenter::defaultCenter().post(QString::fromUtf8(shell::kShowNavigationBarNotification),
                                                       QStringLiteral("4"));
    // The check empties the model first: until its reply the version row
    // reads "已是最新版本", never the previous answer.
    checkVersion();
    tableView()->reloadData();
}

void VLKMoreTableViewController::checkVersion()
{
    // Read on every check, so the comparison is always against the running version.
    m_baseVersion = version::appShortVersion();
    m_model = AppUpdateDetail();
    QPointer<VLKMoreTableViewController> self(this);
    VLKSafeCenterRequest().updateApp_complete(
        {{QString::fromUtf8(version::kVersionTypeKey), QString::fromUtf8(version::kVersionTypeValue)}},
        [self](bool ok, const QJsonValue &reply) {
            // A failed request or a page that is already gone leaves the emptied model and the
            // previous status in place.
            if (!self || !ok)
                return;
            const std::optional<version::VersionReply> parsed = version::parseVersionReply(reply);
            if (!parsed)
                return;
            // m_status changes only on a parsed reply, so the row count keeps the last answer's
            // status. Only status 1 also supplies a new detail.
            self->m_status = parsed->status;
            if (parsed->status == 1)
                self->m_model = parsed->detail;
            self->tableView()->reloadData();
        });
}

qint64 VLKMoreTableViewController::getversion(const QString &version)
{
    return version::getversion(version);
}

bool VLKMoreTableViewController::hasNewerVersion() const
{
    return version::isNewerVersion(m_baseVersion, m_model.version);
}

int VLKMoreTableViewController::tableView_numberOfRowsInSection(platform::TableView *, int)
{
    // Status 1 adds kVersionRow as the fourth row.
    return m_status == 1 ? 4 : 3;
}

platform::TableViewCell *VLKMoreTableViewController::tableView_cellForRowAtIndexPath(
    platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    auto *cell = qobject_cast<VLKMenuTableViewCell *>(
        tableView->dequeueReusableCellWithIdentifier(QString::fromLatin1(VLKMenuTableViewCell::kReuseIdentifier)));
    if (!cell)
        cell = new VLKMenuTableViewCell;
    // qBound clamps the row to 0 to 3, so kRows is never read past its end.
    const MenuRow &row = kRows[qBound(0, indexPath.row, kVersionRow)];
    cell->setIconName(QString::fromLatin1(row.icon));
    kit::setPlainText(cell->tittle, QString::fromUtf8(row.title));
    if (indexPath.row == kVersionRow) {
        cell->containLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont font = cell->containLabel->font();
        font.setPixelSize(14);
        cell->containLabel->setFont(font);
        QPalette palette = cell->containLabel->palette();
        palette.setColor(QPalette::WindowText, kit::theme::kHintText);
        cell->containLabel->setPalette(palette);
        kit::setPlainText(cell->containLabel, hasNewerVersion() ? QStringLiteral("发现新版本")
                                                                : QStringLiteral("已是最新版本"));
    } else {
        // Other rows clear the value, so a reused cell does not keep the version text.
        kit::setPlainText(cell->containLabel, {});
    }
    return cell;
}

QWidget *VLKMoreTableViewController::tableView_viewForHeaderInSection(platform::TableView *, int)
{
    const int width = kit::Application::shared().screenSize().width();
    auto *header = new QWidget;
    // Each section gets a new 150-high header. The 80-square icon spans y 25 to 105, and the
    // version label starts at y 110, centred under it with the same width.
    header->resize(width, 150);
    kit::setBackgroundColor(header, kit::theme::kSeparator);
    auto *icon = new platform::ImageView(kit::imageNamed(QStringLiteral("icon")).toImage(), header);
    icon->setGeometry(width / 2 - 40, 25, 80, 80);
    kit::makeLabel({.parent = header, .name = "versionLabel", .text = QStringLiteral("v") + version::appShortVersion(),
                    .color = kit::theme::kNoticeText, .alignment = Qt::AlignCenter,
                    .geometry = QRect(width / 2 - 40, 25 + 85, 80, 30)});
    return header;
}

bool VLKMoreTableViewController::tableView_tapActsOnRowAtIndexPath(platform::TableView *,
                                                                   const platform::IndexPath &indexPath)
{
    // The version row acts only when there is a newer version to offer.
    return indexPath.row != kVersionRow || hasNewerVersion();
}

void VLKMoreTableViewController::tableView_didSelectRowAtIndexPath(platform::TableView *tableView,
                                                                   const platform::IndexPath &indexPath)
{
    // The cases follow kRows: rows 0 and 1 segue, and row 2 opens the chat.
    switch (indexPath.row) {
    case 0:
        performSegueWithIdentifier_sender(QString::fromLatin1(more::kInformationSegue));
        break;
    case 1:
        performSegueWithIdentifier_sender(QString::fromLatin1(more::kAboutVLKSegue));
        break;
    case 2:
        openChat();
        break;
    case kVersionRow:
        // The More tab never offers the compulsory form: "force" is not read.
        if (hasNewerVersion())
            version::showUpdateAlert(m_model, false, this);
        break;
    default:
        break;
    }
    tableView->reloadData();
}

void VLKMoreTableViewController::openChat()
{
    // Taken at tap time. With nothing installed, sign-in does nothing and the placeholder returns
    // an empty screen.
    CustomerServiceChat &chat = CustomerServiceChat::instance();
    chat.loginParleoSDK();
    // cname() names the account; the placeholder leaves it empty.
    kit::ViewController *screen = chat.initWithChatter_type(chat.cname(), 0);
    screen->setTitle(QString::fromUtf8(more::kChatTitle));
    screen->setHidesBottomBarWhenPushed(true);
    // Without a navigation controller the new screen has no owner, so it is deleted here.
    if (kit::NavigationController *navigation = navigationController())
        navigation->pushViewController_animated(screen, true);
    else
        delete screen;
}

void VLKMoreTableViewController::alertView_clickedButtonAtIndex(const kit::AlertView &, int buttonIndex)
{
    // The only alert this page shows is the update alert; its second button opens the store, and
    // any other index does nothing.
    if (buttonIndex == 1)
        version::openStorePage();
}
