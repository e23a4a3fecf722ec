#include "invest/browse/home/home_page_adv_view.h"

#include "app/shell/vlk_tabbar_view_controller.h"

#include "invest/browse/home/home_page_rules.h"
#include "platform/core/settings_store.h"
#include "platform/kit/image_named.h"
#include "platform/kit/keyboard_stops.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/theme.h"
#include "platform/ui/image_loader.h"
#include "platform/ui/image_view.h"
#include "server/vlk_user.h"

#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace {
constexpr int kCloseSide = 34;
constexpr int kCloseGap = 12;
constexpr int kScreenMargin = 10;
// A third of the bundled "no network" picture (840x1080).
constexpr QSize kDefaultPictureSize(280, 360);
}

HomePageAdvView::HomePageAdvView(QWidget *parent) : QWidget(parent)
{
    advImageView = new platform::ImageView(this);
    advImageView->setObjectName(QStringLiteral("advImageView"));
    advImageView->setCornerRadius(10);
    advImageView->setClipsToBounds(true);
    advButton = new QPushButton(this);
    advButton->setObjectName(QStringLiteral("advButton"));
    advButton->setFlat(true);
    advButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    advCancelButton = new QPushButton(QStringLiteral("×"), this);
    advCancelButton->setObjectName(QStringLiteral("advCancelButton"));
    // The round close button has a round focus mark.
    kit::setRoundFocusMark(advCancelButton);
    advCancelButton->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; font-size: 24px; border: 2px solid white; border-radius: 17px;"
        " background: transparent; }"));
    connect(advButton, &QPushButton::clicked, this, &HomePageAdvView::advButtonAction);
    connect(advCancelButton, &QPushButton::clicked, this, &HomePageAdvView::advCancelButtonActon);
}

void HomePageAdvView::advButtonAction()
{
    if (block)
        block();
}

void HomePageAdvView::advCancelButtonActon()
{
    if (m_closed)
        return;
    m_closed = true;
    platform::SettingsStore &settings = platform::SettingsStore::standard();
    settings.setObject(flag, invest::home::advertFlagKey(VLKUser::shareUser()->isLoad()));
    settings.synchronize();
    for (QWidget *child : {static_cast<QWidget *>(advImageView.data()), static_cast<QWidget *>(advButton.data()),
                           static_cast<QWidget *>(advCancelButton.data())}) {
        if (child) {
            child->hide();
            child->deleteLater();
        }
    }
    advImageView = nullptr;
    advButton = nullptr;
    advCancelButton = nullptr;
    hide();
    deleteLater();
}

kit::ViewController *HomePageAdvView::getViewController()
{
    auto *tabs = new VLKTabbarViewController(this);
    const QList<kit::ViewController *> stacks = tabs->viewControllers();
    auto *first = stacks.isEmpty() ? nullptr : qobject_cast<kit::NavigationController *>(stacks.first());
    return first && !first->viewControllers().isEmpty() ? first->viewControllers().first() : nullptr;
}

void HomePageAdvView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    loadPicture();
}

void HomePageAdvView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeViews();
}

void HomePageAdvView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kit::theme::kBannerShade);
}

void HomePageAdvView::loadPicture()
{
    if (m_loadStarted || !advImageView)
        return;
    m_loadStarted = true;
    // The view has no size until the picture is in, so the placeholder is
    // the flat colour of the "loading" picture, never its decoded pixels.
    QImage placeholder(1, 1, QImage::Format_RGB32);
    placeholder.fill(kit::theme::kBannerPlaceholder);
    const QJsonValue url = dateDic.value(QLatin1StringView("img_url"));
    if (url.isNull() || url.isUndefined()) {
        // An advert without a picture shows the bundled "no network"
        // picture as a loaded one would show: at a third of its size,
        // decoded at that size, with the advert button over it.
        const QImage picture = kit::imageNamed(QStringLiteral("noNetWorkDefaultImage"), kDefaultPictureSize);
        advImageView->setImage(picture.isNull() ? placeholder : picture);
        advImageWidth = picture.isNull() ? 0 : kDefaultPictureSize.width();
        advImageHeight = picture.isNull() ? 0 : kDefaultPictureSize.height();
        placeViews();
        return;
    }
    // The picture shows at a third of its own size: it is decoded at that
    // size (in the screen's pixels), never whole.
    const double pixels = std::min(advImageView->devicePixelRatioF(), 3.0);
    QPointer<HomePageAdvView> self(this);
    platform::ImageLoader::shared().setImageWithURL(
        advImageView, url.isString() ? url.toString() : QString(), placeholder,
        platform::ImageLoader::RefreshCached,
        [self, pixels](const QImage &image, const QString &) {
            if (!self)
                return;
            self->advImageWidth = image.isNull() ? 0 : image.width() / pixels;
            self->advImageHeight = image.isNull() ? 0 : image.height() / pixels;
            self->placeViews();
        },
        [pixels](const QSize &stored) { return (QSizeF(stored) * pixels / 3.0).toSize(); });
}

void HomePageAdvView::placeViews()
{
    // A third of the picture's size, made smaller (in proportion) where that
    // would not fit the screen with the close button above it.
    const double roomWidth = width() - 2 * kScreenMargin;
    const double roomHeight = height() - 2 * (kCloseSide + kCloseGap + kScreenMargin);
    double fit = 1;
    if (advImageWidth > roomWidth && roomWidth > 0)
        fit = std::min(fit, roomWidth / advImageWidth);
    if (advImageHeight > roomHeight && roomHeight > 0)
        fit = std::min(fit, roomHeight / advImageHeight);
    const double shownWidth = advImageWidth * fit;
    const double shownHeight = advImageHeight * fit;
    const QRect picture(int((width() - shownWidth) / 2), int((height() - shownHeight) / 2), int(shownWidth),
                        int(shownHeight));
    if (advImageView)
        advImageView->setGeometry(picture);
    if (advButton)
        advButton->setGeometry(picture);
    if (advCancelButton)
        advCancelButton->setGeometry(std::min(picture.right() - kCloseSide / 2, width() - kCloseSide - 2),
                                     std::max(0, picture.top() - kCloseSide - kCloseGap), kCloseSide, kCloseSide);
}
