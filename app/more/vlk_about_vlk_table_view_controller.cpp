/*
 * Drives the about table: two grouped sections, the introductions (two rows that segue) and the
 * contacts (four rows that copy or offer to call). Each appearance reloads the table and sends two
 * requests, whose callbacks fill the phone and WeChat fields and reload again. Call rows open a
 * confirmation alert that carries the number as its message. The alert delegate dials that message
 * through a tel: URL, and passes the WeChat alert on to the web helpers.
 */
#include "app/more/vlk_about_vlk_table_view_controller.h"

#include "app/more/more_names.h"
#include "app/more/vlk_menu_table_view_cell.h"
#include "app/shell/shell_names.h"
#include "app/views/views_names.h"
#include "app/web/web_action.h"
#include "app/web/web_names.h"
#include "platform/core/log.h"
#include "platform/core/notification_center.h"
#include "platform/core/values.h"
#include "platform/kit/application.h"
#include "platform/kit/label.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"
#include "platform/services/url_opener.h"
#include "server/vlk_safe_center_request.h"

#include <QJsonObject>
#include <QLabel>
#include <QPointer>

namespace {
struct AboutRow
{
    const char *icon;
    const char *title;
};
// Row tables indexed by row. The last two contact rows have empty icon names, which setIconName
// turns into no image; value texts come separately from cellForRow.
constexpr AboutRow kIntroductionRows[] = {{"platformIntroduction", "平台介绍"}, {"qualification", "公司资质"}};
constexpr AboutRow kContactRows[] = {
    {"wechat1", "微信公众号"}, {"phoneNumberNew", "客服电话1"}, {"", "客服电话2"}, {"", "客服电话3"}};

// A whole reply as a JSON object (an object as it is, JSON text parsed).
QJsonObject replyObject(const QJsonValue &reply)
{
    // An object is used directly and a string is parsed as JSON. Anything else, or text that is
    // not an object, gives an empty object whose lookups are undefined.
    if (reply.isObject())
        return reply.toObject();
    if (reply.isString()) {
        const std::optional<QJsonValue> parsed = platform::parseJson(reply.toString().toUtf8());
        if (parsed && parsed->isObject())
            return parsed->toObject();
    }
    return {};
}

bool isTextOrNumber(const QJsonValue &value)
{
    // Only strings and numbers pass; null, booleans, arrays and objects are rejected.
    return value.isString() || value.isDouble();
}
} // namespace

VLKAboutVLKTableViewController::VLKAboutVLKTableViewController(QObject *parent)
    : views::TableViewController(platform::TableView::Style::Grouped, parent)
{
}

void VLKAboutVLKTableViewController::viewDidLoad()
{
    views::setBackTitle(this);
}

void VLKAboutVLKTableViewController::viewWillAppear(bool)
{
    setTitle(QString::fromUtf8(kTitle));
    platform::NotificationCenter::defaultCenter().post(QString::fromUtf8(shell::kHideNavigationBarNotification));
    tableView()->reloadData();
    // The callbacks can arrive after the page is gone; the QPointer makes them return instead of
    // touching a deleted controller.
    QPointer<VLKAboutVLKTableViewController> self(this);
    VLKSafeCenterRequest request;
    request.getphoneNum([self](bool ok, const QJsonValue &content) {
        // A failure's "content" is the server's message, not a number to
        // show or dial.
        if (!self || !ok || !isTextOrNumber(content))
            return;
        self->m_telphoneNumber = platform::describe(content);
        self->tableView()->reloadData();
    });
    // The ok flag is ignored here: whatever the outcome, only fields holding text or a number are
    // taken.
    request.getQQWechatNum([self](bool, const QJsonValue &reply) {
        if (!self)
            return;
        const QJsonObject object = replyObject(reply);
        const QJsonValue qq = object.value(QLatin1String("qq"));
        const QJsonValue weixin = object.value(QLatin1String("weixin"));
        // A missing name stays as it was rather than becoming "(null)".
        if (isTextOrNumber(qq))
            self->m_qqNumber = platform::describe(qq);
        if (isTextOrNumber(weixin))
            self->m_weichatNumber = platform::describe(weixin);
        self->tableView()->reloadData();
    });
}

int VLKAboutVLKTableViewController::tableView_numberOfRowsInSection(platform::TableView *, int section)
{
    // Section 0 has the two introductions; any other section is counted as the four contacts.
    return section == 0 ? 2 : 4;
}

platform::TableViewCell *VLKAboutVLKTableViewController::tableView_cellForRowAtIndexPath(
    platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    auto *cell = qobject_cast<VLKMenuTableViewCell *>(
        tableView->dequeueReusableCellWithIdentifier(QString::fromLatin1(VLKMenuTableViewCell::kReuseIdentifier)));
    if (!cell)
        cell = new VLKMenuTableViewCell;
    const bool contact = indexPath.section == 1;
    // qBound keeps any row index inside its table, so an out-of-range row repeats the last entry
    // instead of reading past the end.
    const AboutRow &row = contact ? kContactRows[qBound(0, indexPath.row, 3)] : kIntroductionRows[qBound(0, indexPath.row, 1)];
    cell->setIconName(QString::fromLatin1(row.icon));
    kit::setPlainText(cell->tittle, QString::fromUtf8(row.title));
    QString value;
    if (contact) {
        cell->containLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QPalette palette = cell->containLabel->palette();
        palette.setColor(QPalette::WindowText, kit::theme::kHintText);
        cell->containLabel->setPalette(palette);
        // Same order as kContactRows: WeChat, the fetched phone number, then the two fixed
        // numbers.
        const QString values[] = {m_weichatNumber, m_telphoneNumber, QString::fromUtf8(more::kSecondServiceNumber),
                                  QString::fromUtf8(more::kThirdServiceNumber)};
        value = values[qBound(0, indexPath.row, 3)];
    }
    // Introduction rows get an empty value, which clears whatever a reused cell showed.
    kit::setPlainText(cell->containLabel, value);
    return cell;
}

QWidget *VLKAboutVLKTableViewController::tableView_viewForFooterInSection(platform::TableView *, int section)
{
    // Only the contact section gets the opening-hours footer, 50 high to match
    // tableView_heightForFooterInSection.
    if (section != 1)
        return nullptr;
    const int width = kit::Application::shared().screenSize().width();
    auto *footer = new QWidget;
    footer->resize(width, 50);
    QLabel *hours = kit::makeLabel({.parent = footer, .text = QStringLiteral("周一至周五 8:00 - 22:00")});
    // Right-aligned with a 20-pixel right margin, in the lower half of the 50-pixel footer.
    hours->setGeometry(0, 25, width - 20, 20);
    hours->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont font = hours->font();
    font.setPixelSize(14);
    hours->setFont(font);
    QPalette palette = hours->palette();
    palette.setColor(QPalette::WindowText, kit::theme::kHintText);
    hours->setPalette(palette);
    return footer;
}

bool VLKAboutVLKTableViewController::tableView_tapActsOnRowAtIndexPath(platform::TableView *,
                                                                       const platform::IndexPath &)
{
    // The introductions open their pages; the contacts copy the WeChat
    // name or offer to call.
    return true;
}

void VLKAboutVLKTableViewController::tableView_didSelectRowAtIndexPath(platform::TableView *tableView,
                                                                       const platform::IndexPath &indexPath)
{
    if (indexPath.section == 0) {
        performSegueWithIdentifier_sender(
            QString::fromLatin1(indexPath.row == 0 ? more::kDetailSegue : more::kAboutSegue));
    } else {
        switch (indexPath.row) {
        case 0:
            copyWeChatName();
            break;
        case 1:
            // Until the phone request answers, this number is empty. The alert then has an empty
            // message, and dialling is skipped.
            showCallAlert(m_telphoneNumber);
            break;
        case 2:
            showCallAlert(QString::fromUtf8(more::kSecondServiceNumber));
            break;
        case 3:
            showCallAlert(QString::fromUtf8(more::kThirdServiceNumber));
            break;
        default:
            break;
        }
    }
    tableView->reloadData();
}

void VLKAboutVLKTableViewController::copyWeChatName()
{
    web::showWeChatCopiedAlert(m_weichatNumber, more::kWeChatCopiedAlertTag, this);
}

void VLKAboutVLKTableViewController::showCallAlert(const QString &number)
{
    kit::AlertView alert(QString::fromUtf8(more::kCallAlertTitle), number, this, QString::fromUtf8(views::kCancelButton),
                         {QString::fromUtf8(more::kDialButton)});
    // The tag tells the shared delegate method which of the two kinds of alert answered.
    alert.setTag(more::kCallAlertTag);
    alert.show();
}

void VLKAboutVLKTableViewController::alertView_clickedButtonAtIndex(const kit::AlertView &alertView, int buttonIndex)
{
    // Index 0 is the cancel button; only the second button acts.
    if (buttonIndex != 1)
        return;
    if (alertView.tag() == more::kWeChatCopiedAlertTag) {
        VLK_DLOG(QString::fromUtf8(web::kWeChatAlertOpen));
        web::answerWeChatAlert(alertView, buttonIndex, more::kWeChatCopiedAlertTag);
    } else if (alertView.tag() == more::kCallAlertTag) {
        // The number the alert shows, not what the row holds by now.
        if (!alertView.message().isEmpty())
            platform::UrlOpener::instance().openURL(more::telUrl(alertView.message()));
    }
}
