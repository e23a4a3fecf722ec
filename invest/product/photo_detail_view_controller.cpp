/*
 * Shows a product's photos as a list and opens one of them full screen on tap. viewDidLoad starts
 * the photo request and then builds the table. The request's callback fills m_dataSource and
 * reloads the table if it exists by then. Selecting a row builds an overlay button holding the
 * large picture, and a click or Escape calls pickButtonHit, which removes it. The row height and
 * the cell layout both derive from the screen width.
 */
#include "invest/product/photo_detail_view_controller.h"

#include "app/shell/hud_toast.h"
#include "invest/product/product_facts.h"
#include "invest/product/product_style.h"
#include "platform/core/values.h"
#include "platform/kit/application.h"
#include "platform/kit/image_named.h"
#include "platform/kit/label.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/progress_hud.h"
#include "platform/kit/theme.h"
#include "platform/kit/window.h"
#include "platform/ui/image_loader.h"
#include "platform/ui/image_view.h"
#include "server/vlk_safe_center_request.h"

#include <QEvent>
#include <QJsonArray>
#include <QLabel>

namespace {

// The reuse identifier is shared by PhotoCell's construction and the dequeue in
// tableView_cellForRowAtIndexPath.
constexpr char kPhotoCell[] = "adafa";

QImage placeholder()
{
    return kit::imageNamed(QStringLiteral("photoPlaceholder")).toImage();
}

class PhotoCell final : public platform::TableViewCell
{
public:
    PhotoCell() : platform::TableViewCell(Style::Default, QString::fromLatin1(kPhotoCell))
    {
        const int w = kit::Application::shared().screenSize().width();
        titleLabel = kit::makeLabel({.parent = contentView(), .name = "titleLabel", .size = 14, .bold = false,
                                     .color = kit::theme::kText});
        titleLabel->setGeometry(10, 5, w / 4, 20);
        photo = new platform::ImageView(contentView());
        photo->setObjectName(QStringLiteral("photo"));
        photo->setContentMode(platform::ImageView::ContentMode::ScaleToFill);
        // The photo takes the middle half of the width and is 20 points shorter than the row (w *
        // 5 / 8), leaving 5 above and 15 below.
        photo->setGeometry(w / 4 + 10, 5, w / 2, w * 5 / 8 - 20);
        setSelectionStyle(SelectionStyle::None);
    }
    QLabel *titleLabel;
    platform::ImageView *photo;
};

} // namespace

// Missing keys give the value readers' defaults; other keys are skipped.
ProductPhotoDetail ProductPhotoDetail::initWithDictionary(const QJsonObject &dictionary)
{
    ProductPhotoDetail photo;
    photo.status = platform::intValue(dictionary.value(QLatin1StringView("status")));
    photo.title = platform::textValue(dictionary.value(QLatin1StringView("title")));
    photo.imgurl = platform::textValue(dictionary.value(QLatin1StringView("imgurl")));
    return photo;
}

PhotoDetailViewController::PhotoDetailViewController(QObject *parent) : kit::ViewController(parent) {}

PhotoDetailViewController::~PhotoDetailViewController()
{
    // Clearing the data source and delegate leaves the table with no callbacks into a controller
    // that is going away.
    if (photoTableView) {
        photoTableView->setDataSource(nullptr);
        photoTableView->setDelegate(nullptr);
    }
    // A full-screen picture still on show goes with the controller.
    delete backgroundButton.data();
}

void PhotoDetailViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    pictures = {};
}

void PhotoDetailViewController::viewDidLoad()
{
    setTitle(QStringLiteral("项目照片"));
    // The request starts before the table exists, so its callback checks photoTableView before
    // reloading.
    loadAllData();
    const QSize screen = kit::Application::shared().screenSize();
    photoTableView = new platform::TableView(platform::TableView::Style::Grouped, view());
    photoTableView->setObjectName(QStringLiteral("photoTableView"));
    // From 30 points above the view's top (its grouped header hidden) down
    // to the view's bottom, so the last photo scrolls fully into view.
    photoTableView->setGeometry(0, -30, screen.width(), view()->height() + 30);
    // The filter lets eventFilter keep the table's offset and size when the view is resized.
    view()->installEventFilter(this);
    photoTableView->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    photoTableView->setDataSource(this);
    photoTableView->setDelegate(this);
    photoTableView->show();
    photoTableView->reloadData();
}

bool PhotoDetailViewController::eventFilter(QObject *watched, QEvent *event)
{
    // Follows the view's width here, where viewDidLoad used the screen's.
    if (event->type() == QEvent::Resize && photoTableView && isViewLoaded() && watched == view())
        photoTableView->setGeometry(0, -30, view()->width(), view()->height() + 30);
    return kit::ViewController::eventFilter(watched, event);
}

void PhotoDetailViewController::loadAllData()
{
    // Clearing first makes a second load replace the list instead of appending to it.
    m_dataSource.clear();
    m_loadingToast = HudToast::showMessage(QStringLiteral("加载中"));
    QPointer<PhotoDetailViewController> self(this);
    VLKSafeCenterRequest().getProductPhotoDetail_complete(
        {{QStringLiteral("pid"), m_productId}}, [self](bool ok, const QJsonValue &reply) {
            // The weak pointer drops replies that arrive after the controller is gone.
            if (!self || !ok)
                return;
            if (self->m_loadingToast)
                self->m_loadingToast->hide_animated(true);
            const QJsonObject envelope = reply.toObject();
            // Any status but 1 leaves the list empty and the table as it was.
            if (platform::intValue(envelope.value(QLatin1StringView("status"))) != 1)
                return;
            for (const QJsonValue &item : envelope.value(QLatin1StringView("content")).toArray())
                self->m_dataSource.append(ProductPhotoDetail::initWithDictionary(item.toObject()));
            if (self->photoTableView)
                self->photoTableView->reloadData();
        });
}

double PhotoDetailViewController::tableView_heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &)
{
    // Example: a screen 320 points wide gives rows 200 points high.
    return kit::Application::shared().screenSize().width() * 5.0 / 8.0;
}

platform::TableViewCell *PhotoDetailViewController::tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                                                   const platform::IndexPath &indexPath)
{
    auto *cell = static_cast<PhotoCell *>(tableView->dequeueReusableCellWithIdentifier(QString::fromLatin1(kPhotoCell)));
    // A new cell is made only when the table has none to reuse.
    if (!cell)
        cell = new PhotoCell;
    // value() gives an empty photo for a row outside the list rather than failing.
    const ProductPhotoDetail photo = m_dataSource.value(indexPath.row);
    kit::setPlainText(cell->titleLabel, photo.title);
    platform::ImageLoader::shared().setImageWithURL(cell->photo, photo.imgurl, placeholder());
    return cell;
}

bool PhotoDetailViewController::tableView_tapActsOnRowAtIndexPath(platform::TableView *,
                                                                  const platform::IndexPath &indexPath)
{
    // A photo opens over the whole screen.
    return indexPath.row >= 0 && indexPath.row < m_dataSource.size();
}

void PhotoDetailViewController::tableView_didSelectRowAtIndexPath(platform::TableView *tableView,
                                                                  const platform::IndexPath &indexPath)
{
    // The row is deselected at once, since the picture, not the row, shows the choice.
    tableView->deselectRowAtIndexPath_animated(indexPath, false);
    kit::Window *window = this->window();
    if (!window || indexPath.row < 0 || indexPath.row >= m_dataSource.size())
        return;
    const QSize screen = kit::Application::shared().screenSize();
    // An earlier overlay is deleted first, so at most one exists.
    delete backgroundButton.data();
    backgroundButton = new QPushButton;
    backgroundButton->setObjectName(QStringLiteral("backgroundButton"));
    backgroundButton->setStyleSheet(
        QStringLiteral("QPushButton{border:none;background:%1;}").arg(kit::css(kit::theme::kBackdrop)));
    connect(backgroundButton, &QPushButton::clicked, this, [this] { pickButtonHit(); });
    auto *picture = new platform::ImageView(backgroundButton);
    picture->setObjectName(QStringLiteral("fullScreenPhoto"));
    picture->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    // The picture fills the middle three quarters of the screen's height: on a screen 640 points
    // high it starts at 80 and is 480 tall.
    picture->setGeometry(0, screen.height() / 8, screen.width(), screen.height() * 3 / 4);
    // Taps reach the button through the picture.
    picture->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    platform::ImageLoader::shared().setImageWithURL(picture, m_dataSource.at(indexPath.row).imgurl, placeholder());
    window->addOverlay(backgroundButton, true);
    kit::closesOnEscape(backgroundButton, [this] { pickButtonHit(); });
}

void PhotoDetailViewController::pickButtonHit()
{
    // deleteLater defers the deletion, since this runs from the button's own clicked signal or its
    // Escape handler.
    if (backgroundButton)
        backgroundButton->deleteLater();
}
