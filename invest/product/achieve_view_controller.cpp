/*
 * Builds the invest result page with absolute positions scaled from the screen size. Each time the
 * page appears, it covers the bar's back area with its own button and asks for the advert and the
 * WeChat name; the advert button is resized once its picture loads. Both exits pop to the
 * navigation root, and only the cover button also posts the product-list notification. The
 * advert's tap reads "url_style" from the last advert reply: "0" opens a web page through a segue
 * whose sender map carries the address and title, and "1" turns the address into a web action
 * code.
 */
#include "invest/product/achieve_view_controller.h"

#include "app/shell/shell_names.h"
#include "app/views/table_view_controller.h"
#include "app/web/vlk_hot_activity_view_controller.h"
#include "app/web/web_action.h"
#include "app/web/web_names.h"
#include "invest/product/product_facts.h"
#include "invest/product/product_names.h"
#include "invest/product/product_style.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/core/notification_center.h"
#include "platform/core/values.h"
#include "platform/kit/application.h"
#include "platform/kit/image_named.h"
#include "platform/kit/label.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/storyboard.h"
#include "platform/ui/image_loader.h"
#include "platform/ui/image_view.h"
#include "server/vlk_safe_center_request.h"

#include <QLabel>

namespace {

void line(QWidget *parent, const QColor &color, double x, double top, double bottom)
{
    auto *view = new QWidget(parent);
    kit::setBackgroundColor(view, color);
    view->setGeometry(QRectF(x, top, 1, std::max(0.0, bottom - top)).toRect());
}

// The image is fitted inside the frame with its aspect ratio kept, and the image name also becomes
// the object name.
platform::ImageView *picture(QWidget *parent, const char *name, const QRectF &frame)
{
    auto *view = new platform::ImageView(kit::imageNamed(QString::fromLatin1(name)).toImage(), parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    view->setGeometry(frame.toRect());
    return view;
}

} // namespace

AchieveViewController::AchieveViewController(QObject *parent) : kit::ViewController(parent)
{
    // Laid out below the bar: the advert sits at the foot of the screen.
    setExtendsUnderTopBar(false);
    setHidesBottomBarWhenPushed(true);
}

AchieveViewController::~AchieveViewController()
{
    // The cover button is a child of the navigation bar, not of the page, so it would outlive the
    // page unless it is deleted here or in viewWillDisappear.
    delete leftButton.data();
}

void AchieveViewController::viewDidLoad()
{
    setTitle(QStringLiteral("投资结果"));
    VLK_DLOG(m_startTime);
    VLK_DLOG(m_endTime);
    addsubView();
}

void AchieveViewController::addsubView()
{
    const QSize screen = kit::Application::shared().screenSize();
    const double w = screen.width();
    const double h = screen.height();
    QWidget *page = view();

    // The header picture keeps a 79:68 ratio. With w = 375 it is 75 wide and about 64.6 tall,
    // starting at (37.5, h/20).
    const QRectF header(w / 10, h / 20, w / 5, w / 5 * 68 / 79);
    picture(page, "achieve", header);
    const double centreX = header.center().x();
    kit::makeLabel({.parent = page, .text = QStringLiteral("恭喜您,本次投资成功!"), .size = 14, .bold = false,
                    .color = kit::theme::kStepReached,
                    .geometry = QRectF(3 * w / 10 + 20, header.center().y() - 10, w / 2 + 10, 20).toRect()});

    // step is the distance from the header's centre to the first icon's centre, and it is reused
    // to space the three icons evenly. With 375×667, side is 56.25, firstCentre is about 161.5,
    // and step is about 95.9.
    const double side = 1.5 * w / 10;
    const double firstCentre = h / 5 + side / 2;
    const double step = firstCentre - header.center().y();
    const char *icons[] = {"achieve1", "achieve2", "achieve3"};
    for (int i = 0; i < 3; ++i)
        picture(page, icons[i], QRectF(centreX - side / 2, firstCentre + i * step - side / 2, side, side));

    const double textX = 3 * w / 10 + 20;
    const double second = firstCentre + step;
    const double third = firstCentre + 2 * step;
    kit::makeLabel({.parent = page, .text = QStringLiteral("开始计息"), .size = 14, .bold = false,
                    .color = kit::theme::kStepReached, .geometry = QRectF(textX, firstCentre - 20, 100, 20).toRect()});
    kit::makeLabel({.parent = page, .name = "startTimeLabel", .text = m_startTime, .size = 14, .bold = false,
                    .color = kit::theme::kStepReached, .geometry = QRectF(textX, firstCentre, w / 3, 20).toRect()});
    kit::makeLabel({.parent = page, .text = QStringLiteral("每月派息"), .size = 14, .bold = false,
                    .color = kit::theme::kStepToCome, .geometry = QRectF(textX, second - 10, w / 3, 20).toRect()});
    kit::makeLabel({.parent = page, .text = QStringLiteral("到期还本"), .size = 14, .bold = false,
                    .color = kit::theme::kStepToCome, .geometry = QRectF(textX, third - 20, w / 3, 20).toRect()});
    kit::makeLabel({.parent = page, .name = "endTimeLabel", .text = m_endTime, .size = 14, .bold = false,
                    .color = kit::theme::kStepToCome, .geometry = QRectF(textX, third, w / 3, 20).toRect()});

    // The first segment uses the reached colour and the later two use the to-come colour, matching
    // the label colours. Each segment runs between the edges of the icons.
    line(page, kit::theme::kStepReached, centreX, header.bottom(), firstCentre - side / 2);
    line(page, kit::theme::kStepToCome, centreX, firstCentre + side / 2, second - side / 2);
    line(page, kit::theme::kStepToCome, centreX, second + side / 2, third - side / 2);

    auto *enter = new QPushButton(QStringLiteral("确定"), page);
    enter->setObjectName(QStringLiteral("enterButton"));
    invest::styleFilledButton(enter, kit::theme::kStepReached, Qt::white);
    // The button sits at h/5 + 2.8·step, below the third icon's centre at h/5 + side/2 + 2·step;
    // with 375×667 that is about 401.9 against 353.3.
    enter->setGeometry(QRectF(40, h / 5 + 2.8 * step, w - 80, 40).toRect());
    connect(enter, &QPushButton::clicked, this, [this] { enterButtonHit(); });

    // The advert keeps a 1080:199 ratio of the screen width and ends 64 px above the screen's
    // foot. With w = 375 it is about 69.1 tall at y ≈ 533.9.
    const double advertHeight = w / 1080 * 199;
    advertButton = new platform::ImageButton(page);
    advertButton->setObjectName(QStringLiteral("advertButton"));
    advertButton->setProperty("tag", kAdvertTag);
    advertButton->setFlat(true);
    advertButton->setStyleSheet(QStringLiteral("QPushButton{border:none;}"));
    advertButton->setBackgroundImage(kit::imageNamed(QStringLiteral("advert")).toImage());
    advertButton->setGeometry(QRectF(0, h - 64 - advertHeight, w, advertHeight).toRect());
    connect(advertButton, &QPushButton::clicked, this, [this] { imageButton(); });
}

void AchieveViewController::viewWillAppear(bool)
{
    // Only a page inside a navigation controller gets the cover. Any earlier cover is deleted
    // first, so repeated appearances do not stack buttons.
    if (kit::NavigationController *navigation = navigationController()) {
        kit::NavigationBar *bar = navigation->navigationBar();
        delete leftButton.data();
        leftButton = new QPushButton(bar);
        leftButton->setObjectName(QStringLiteral("leftButton"));
        leftButton->setFlat(true);
        leftButton->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;}"));
        // At least the bar's left end, and all of its back button wherever
        // that button reaches further: no tap goes back to the confirmation.
        int width = 50;
        if (const QPushButton *back = bar->leftButton(); back && !back->isHidden())
            width = std::max(width, back->geometry().right() + 1);
        leftButton->setGeometry(0, kit::NavigationBar::kStatusBarHeight, width, kit::NavigationBar::kBarHeight);
        connect(leftButton, &QPushButton::clicked, this, [this] { backIetmHit(); });
        leftButton->show();
        leftButton->raise();
    }
    // The advert and the WeChat name are requested on every appearance, not only the first.
    loadData();
    QPointer<AchieveViewController> self(this);
    // The success flag is ignored. Only a non-empty "weixin" text replaces the stored name, so a
    // failed or empty reply keeps the earlier one.
    VLKSafeCenterRequest().getQQWechatNum([self](bool, const QJsonValue &reply) {
        if (!self)
            return;
        // Without a usable name, code 7 copies nothing rather than a stand-in text.
        const QJsonValue name = reply.toObject().value(QLatin1StringView("weixin"));
        if (platform::isNonEmptyText(name))
            self->m_weichatNumber = platform::describe(name);
    });
}

void AchieveViewController::viewWillDisappear(bool)
{
    // Its own tap may be what takes the page away.
    if (leftButton) {
        // Hiding removes it from view at once while deletion waits. Once it is deleted, the
        // QPointer reads null, so the delete in the destructor or viewWillAppear does nothing.
        leftButton->hide();
        leftButton->deleteLater();
    }
    views::setBackTitle(this);
}

void AchieveViewController::loadData()
{
    QPointer<AchieveViewController> self(this);
    VLKSafeCenterRequest().getBorrowAchieve([self](bool ok, const QJsonValue &content) {
        // A failed reply keeps the previous advert data. A good reply replaces it even without
        // "img_url", which changes what the advert's tap does.
        if (!self || !ok)
            return;
        self->m_dateDic = content.toObject();
        if (!self->m_dateDic.contains(QLatin1StringView("img_url")))
            return;
        const QString url = platform::textValue(self->m_dateDic.value(QLatin1StringView("img_url")));
        platform::ImageLoader::shared().setBackgroundImageWithURL(
            self->advertButton, url, {}, platform::ImageLoader::NoOption, [self](const QImage &image, const QString &) {
                if (!self || !self->advertButton)
                    return;
                // A third of the picture's height, standing on the foot of the screen.
                const int height = image.isNull() ? 0 : image.height() / 3;
                const int screenHeight = kit::Application::shared().screenSize().height();
                const QRect frame = self->advertButton->geometry();
                // Position x and width are kept. A 600-px-tall picture gives a height of 200 and y
                // = 667 − 64 − 200 = 403; a null image collapses the button to height 0.
                self->advertButton->setGeometry(frame.x(), screenHeight - 64 - height, frame.width(), height);
            });
    });
}

void AchieveViewController::backIetmHit()
{
    if (kit::NavigationController *navigation = navigationController())
        navigation->popToRootViewControllerAnimated(false);
    // The notification is posted even when there is no navigation controller to pop.
    platform::NotificationCenter::defaultCenter().post(QString::fromUtf8(shell::kGoProductListNotification));
}

void AchieveViewController::enterButtonHit()
{
    // Unlike the cover button, this only pops and posts nothing.
    if (kit::NavigationController *navigation = navigationController())
        navigation->popToRootViewControllerAnimated(false);
}

void AchieveViewController::imageButton()
{
    const QString style = platform::textValue(m_dateDic.value(QLatin1StringView("url_style")));
    const QString url = platform::textValue(m_dateDic.value(QLatin1StringView("url")));
    // Any "url_style" other than "0" or "1", including a missing one, makes the tap do nothing.
    if (style == QLatin1String("0")) {
        performSegueWithIdentifier_sender(
            QString::fromLatin1(invest::kAchieveToHotSegue),
            QVariantMap{{QStringLiteral("href_url"), url},
                        {QStringLiteral("remark"), platform::textValue(m_dateDic.value(QLatin1StringView("title")))}});
    } else if (style == QLatin1String("1")) {
        const int code = web::webActionCodeOfText(url);
        VLK_DLOG(platform::format(QStringLiteral("%d"), code));
        // m_weichatNumber stays empty until a reply has given a name.
        web::performWebAction(web::WebActionHost::InvestResultAdvert, code, this, m_weichatNumber, this);
    }
}

void AchieveViewController::prepareForSegue_sender(kit::StoryboardSegue &segue, const QVariant &sender)
{
    // Other segues, and destinations of another class, are left untouched.
    if (segue.identifier() != QLatin1String(invest::kAchieveToHotSegue))
        return;
    auto *page = qobject_cast<VLKHotActivityViewController *>(segue.destinationViewController());
    if (!page)
        return;
    views::setBackTitle(page);
    const QVariantMap advert = sender.toMap();
    page->setStrUrl(advert.value(QStringLiteral("href_url")).toString());
    page->setRemark(advert.value(QStringLiteral("remark")).toString());
}

void AchieveViewController::alertView_clickedButtonAtIndex(const kit::AlertView &alertView, int buttonIndex)
{
    // Alert answers are handled under the result page's own WeChat alert tag.
    web::answerWeChatAlert(alertView, buttonIndex, web::kInvestResultWeChatAlertTag);
}

void AchieveViewController::goToApp(int app)
{
    web::goToApp(app);
}
