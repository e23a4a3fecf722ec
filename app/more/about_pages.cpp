/*
 * Builds the pages of the more section: a platform introduction with a picture and a text, a
 * feedback page with only a title, a long scrolling picture chosen by the from text and the screen
 * size, and a contact table. Each controller creates its widgets in viewDidLoad. The contact
 * controller fetches the hotline number from the server, stores it in m_telphoneNumber and shows
 * it in the header label. call() reads that member when the button is tapped, so the dialed number
 * is whatever the fetch delivered by then.
 */
#include "app/more/about_pages.h"

#include "app/more/more_names.h"
#include "app/shell/shell_names.h"
#include "app/views/views_names.h"
#include "platform/core/log.h"
#include "platform/core/notification_center.h"
#include "platform/core/values.h"
#include "platform/kit/alert.h"
#include "platform/kit/application.h"
#include "platform/kit/image_named.h"
#include "platform/kit/label.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"
#include "platform/services/url_opener.h"
#include "platform/ui/image_view.h"
#include "server/vlk_safe_center_request.h"

#include <QScrollBar>

VLKAboutVLKDetailViewController::VLKAboutVLKDetailViewController(QObject *parent) : kit::ViewController(parent) {}

void VLKAboutVLKDetailViewController::viewDidLoad()
{
    setTitle(QStringLiteral("平台介绍"));
    views::setBackTitle(this);
    // The picture spans the screen width at a fixed height of 200, and the label starts just below
    // it at 215.
    const int width = kit::Application::shared().screenSize().width();
    // Decoded at the size it is shown.
    vlkImageView = new platform::ImageView(
        kit::imageNamed(QStringLiteral("platformIntroductionPicture"), QSize(width, 200), Qt::KeepAspectRatio), view());
    vlkImageView->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    vlkImageView->setGeometry(0, 0, width, 200);
    vlkLabel = kit::makeLabel({.parent = view(), .text = QStringLiteral("岚舟汇是一家互联网投资平台，为投资人提供安全、透明的借款项目。")});
    vlkLabel->setObjectName(QStringLiteral("vlkLabel"));
    vlkLabel->setWordWrap(true);
    vlkLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    vlkLabel->setGeometry(15, 215, width - 30, 200);
}

VLKUserFeedBackViewController::VLKUserFeedBackViewController(QObject *parent) : kit::ViewController(parent) {}

void VLKUserFeedBackViewController::viewDidLoad()
{
    setTitle(QStringLiteral("联系客服"));
}

aboutViewController::aboutViewController(QObject *parent) : kit::ViewController(parent) {}

void aboutViewController::viewDidLoad()
{
    // For one screen size, the picture's height and the scrolling content's height; the content is
    // 50 or 150 taller than the picture.
    struct PictureSize
    {
        QSize screen;
        int image;
        int content;
    };
    struct PicturePage
    {
        const char *from;
        const char *image;
        PictureSize sizes[3];
    };
    // Rows are matched against the from text; a from text found in no row gets no picture.
    static const PicturePage kPages[] = {
        {"安全保障", "anquanbaozhang.jpg",
         {{kit::kScreen320x568, 2000, 2050}, {kit::kScreen375x667, 2300, 2350}, {kit::kScreen414x736, 2500, 2550}}},
        {"关于我们", "aboutKRV",
         {{kit::kScreen320x568, 1800, 1850}, {kit::kScreen375x667, 2000, 2150}, {kit::kScreen414x736, 2300, 2350}}},
    };

    setTitle(from);
    const QSize screen = kit::Application::shared().screenSize();
    scrollView = new QScrollArea(view());
    scrollView->setObjectName(QStringLiteral("scrollView"));
    scrollView->setGeometry(0, 0, screen.width(), screen.height());
    scrollView->setFrameShape(QFrame::NoFrame);
    scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    kit::setBackgroundColor(content, Qt::white);
    // The default content height of 109 stays when from or the screen size matches no row, leaving
    // an empty white page.
    content->resize(screen.width(), 109);
    for (const PicturePage &page : kPages) {
        if (from != QString::fromUtf8(page.from))
            continue;
        for (const PictureSize &size : page.sizes) {
            // Screen sizes are compared exactly. For example, "关于我们" on kScreen375x667 gives a
            // 2000-high picture in 2150 of content, while other sizes get none.
            if (size.screen != screen)
                continue;
            // The long picture is decoded at the size it is shown, not
            // whole (over 10 MiB).
            imageView = new platform::ImageView(
                kit::imageNamed(QString::fromLatin1(page.image), QSize(screen.width(), size.image)), content);
            imageView->setObjectName(QStringLiteral("imageView"));
            imageView->setGeometry(0, 0, screen.width(), size.image);
            content->resize(screen.width(), size.content);
        }
    }
    scrollView->setWidget(content);
    scrollView->show();
}

VLKContactUsTableViewController::VLKContactUsTableViewController(QObject *parent)
    : views::TableViewController(platform::TableView::Style::Grouped, parent)
{
}

void VLKContactUsTableViewController::viewDidLoad()
{
    // The number and the call button sit above the three rows.
    const int width = kit::Application::shared().screenSize().width();
    auto *header = new QWidget;
    header->resize(width, 130);
    QLabel *hotline = kit::makeLabel({.parent = header, .text = QStringLiteral("客服热线")});
    // The header is split in half: the caption on the left and the number, right-aligned, on the
    // right.
    hotline->setGeometry(15, 10, width / 2 - 15, 50);
    telNmuber = kit::makeLabel({.parent = header});
    telNmuber->setObjectName(QStringLiteral("telNmuber"));
    telNmuber->setGeometry(width / 2, 10, width / 2 - 15, 50);
    telNmuber->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    callButton = new QPushButton(header);
    callButton->setObjectName(QStringLiteral("callButton"));
    kit::setButtonTitle(callButton, QStringLiteral("拨打客服电话"));
    callButton->setStyleSheet(
        QStringLiteral("QPushButton { border-radius: 5px; background: %1; color: white; }")
            .arg(kit::css(kit::theme::kAccent)));
    callButton->setGeometry(30, 70, width - 60, 44);
    connect(callButton, &QPushButton::clicked, this, [this] { call(); });
    tableView()->setTableHeaderView(header);
    tableView()->reloadData();

    // The reply may come after the controller is gone; the guarded pointer turns the callback into
    // a no-op then.
    QPointer<VLKContactUsTableViewController> self(this);
    VLKSafeCenterRequest().getphoneNum([self](bool ok, const QJsonValue &content) {
        if (!self)
            return;
        VLK_DLOG(QStringLiteral("content == %1").arg(platform::describe(content)));
        // Only a number from an ok reply: a failure's message is no number.
        if (!ok || !(content.isString() || content.isDouble()))
            return;
        // describe() turns a numeric reply into text as well, so both accepted kinds end up as a
        // string.
        self->m_telphoneNumber = platform::describe(content);
        if (self->telNmuber)
            kit::setPlainText(self->telNmuber, self->m_telphoneNumber);
    });
}

void VLKContactUsTableViewController::viewWillAppear(bool)
{
    setTitle(QStringLiteral("联系我们"));
    // Posted on every appearance, not only the first, so the navigation bar is hidden each time
    // the page returns.
    platform::NotificationCenter::defaultCenter().post(QString::fromUtf8(shell::kHideNavigationBarNotification));
}

platform::TableViewCell *VLKContactUsTableViewController::tableView_cellForRowAtIndexPath(
    platform::TableView *, const platform::IndexPath &indexPath)
{
    static const char *const kRows[] = {"服务时间：周一至周五 8:00 - 22:00", "客服邮箱：service@vlicai.example",
                                        "公司地址：上海市浦东新区"};
    auto *cell = new platform::TableViewCell;
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    // The text is chosen by section, clamped to 0..2, so any section past 2 repeats the address
    // row; each call creates a new cell.
    kit::setPlainText(cell->textLabel(), QString::fromUtf8(kRows[qBound(0, indexPath.section, 2)]));
    return cell;
}

void VLKContactUsTableViewController::call()
{
    // The number is copied when the alert is built. Before a successful fetch it is empty, the
    // action's title is blank and tapping opens nothing.
    const QString number = m_telphoneNumber;
    kit::AlertController alert = kit::AlertController::alertControllerWithTitle_message_preferredStyle(
        QStringLiteral("联系客服"), QStringLiteral("点击确认拨打客服电话"));
    alert.addAction(kit::AlertAction::actionWithTitle_style_handler(number, kit::AlertActionStyle::Destructive, [number] {
        if (!number.isEmpty())
            platform::UrlOpener::instance().openURL(more::telUrl(number));
    }));
    alert.addAction(kit::AlertAction::actionWithTitle_style_handler(QString::fromUtf8(views::kCancelButton),
                                                                    kit::AlertActionStyle::Cancel));
    alert.present();
}
