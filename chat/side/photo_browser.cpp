/*
 * Shows a data source's pictures one at a time. PhotoBrowser asks the source for a count and for
 * the item at each index. showCurrent puts the item's image, a local file read from disk or a
 * remote load into a ZoomingImageView. That view keeps a scale and a centre in picture pixels,
 * fits the picture to its size, and handles dragging, wheel zoom and double-click zoom; a tap
 * without movement signals the browser to toggle its bars. updateControls lays out the picture,
 * spinner and toolbar over the root and enables the arrows and the copy button for the current
 * index and URL.
 */
#include "chat/side/photo_browser.h"

#include "chat/model/message_model.h"
#include "platform/kit/label.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/theme.h"
#include "platform/kit/window.h"
#include "platform/services/pasteboard.h"
#include "platform/ui/image_loader.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QWheelEvent>

#include <cmath>

namespace chat {

namespace {
constexpr double kDoubleTapScale = 2.5;
constexpr double kMaxScale = 4.0;
// Fill the screen only when that cuts off little of the picture.
constexpr double kFillRatioLimit = 1.25;
constexpr int kToolbarHeight = 44;
constexpr int kSlop = 6;

// Flat, borderless and white, greyed with the theme colour when disabled.
QPushButton *barButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; border: none; font-size: 16px; }"
                                         "QPushButton:disabled { color: %1; }")
                              .arg(kit::css(kit::theme::kPhotoButtonOff)));
    return button;
}
} // namespace

// --- the zoomable picture ----------------------------------------------------

ZoomingImageView::ZoomingImageView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("photoBrowserImage"));
}

void ZoomingImageView::setImage(const QImage &image, bool zoomToFill)
{
    m_image = image;
    m_zoomToFill = zoomToFill;
    // Each new picture starts centred at its start scale; a null image gives a centre of (0, 0).
    m_centre = QPointF(image.width() / 2.0, image.height() / 2.0);
    fitScales();
    m_scale = m_startScale;
    update();
}

void ZoomingImageView::fitScales()
{
    // With no picture or no size yet, both scales are 1; resizeEvent recomputes them once the view
    // has a size.
    if (m_image.isNull() || width() <= 0 || height() <= 0) {
        m_minScale = m_startScale = 1;
        return;
    }
    // Example: a 1000×1600 picture in a 400×800 view gives sx 0.4 and sy 0.5; 0.5 / 0.4 = 1.25 is
    // within the limit, so it fills the view and trims a fifth of its width. A 1000×1000 picture
    // gives 0.8 / 0.4 = 2 and is fitted at 0.4.
    const double sx = double(width()) / m_image.width();
    const double sy = double(height()) / m_image.height();
    m_minScale = std::min(sx, sy);
    const double fill = std::max(sx, sy);
    m_startScale = m_zoomToFill && fill / m_minScale <= kFillRatioLimit ? fill : m_minScale;
}

QRectF ZoomingImageView::imageRect() const
{
    const QSizeF size(m_image.width() * m_scale, m_image.height() * m_scale);
    // m_centre is the point, in picture pixels, that appears at the middle of the view.
    const QPointF topLeft = QPointF(width() / 2.0, height() / 2.0) - m_centre * m_scale;
    return {topLeft, size};
}

void ZoomingImageView::clampCentre()
{
    if (m_image.isNull())
        return;
    // An edge of the picture never comes inside the view while the picture
    // is larger than it; a smaller side stays centred.
    const double halfW = width() / 2.0 / m_scale;
    // halfW and halfH are half the view measured in picture pixels. Example: a picture 1000 wide
    // at scale 0.5 in a 400 px view gives halfW 400, so the centre x is kept within [400, 600].
    const double halfH = height() / 2.0 / m_scale;
    const auto clampAxis = [](double c, double half, double length) {
        return half * 2 >= length ? length / 2 : std::clamp(c, half, length - half);
    };
    m_centre.setX(clampAxis(m_centre.x(), halfW, m_image.width()));
    m_centre.setY(clampAxis(m_centre.y(), halfH, m_image.height()));
}

void ZoomingImageView::zoomTo(double scale, QPointF anchor)
{
    if (m_image.isNull())
        return;
    // The upper bound is four times the larger of the fit and start scales, so a filled picture
    // can zoom to 4× its fill scale.
    scale = std::clamp(scale, m_minScale, std::max(m_minScale, m_startScale) * kMaxScale);
    // The picture point under the anchor stays under it.
    const QPointF viewCentre(width() / 2.0, height() / 2.0);
    // The anchored point is kept first; the clamp that follows may then shift the picture when the
    // zoom would show space past its edge.
    const QPointF picturePoint = m_centre + (anchor - viewCentre) / m_scale;
    m_scale = scale;
    m_centre = picturePoint - (anchor - viewCentre) / m_scale;
    clampCentre();
    update();
}

void ZoomingImageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_image.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(imageRect(), m_image);
}

void ZoomingImageView::resizeEvent(QResizeEvent *)
{
    // A view still at its start scale follows the new fit, while one the user has zoomed keeps its
    // scale unless that is now below the minimum.
    const bool atStart = std::abs(m_scale - m_startScale) < 1e-9;
    fitScales();
    if (atStart)
        m_scale = m_startScale;
    m_scale = std::max(m_scale, m_minScale);
    clampCentre();
}

void ZoomingImageView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    m_moved = false;
    m_dragFrom = event->position();
}

void ZoomingImageView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    const QPointF delta = event->position() - m_dragFrom;
    // Moves within 6 px (Manhattan) of the press are ignored, so a slightly shaky tap still counts
    // as a tap; once past that, every move pans.
    if (!m_moved && delta.manhattanLength() <= kSlop)
        return;
    m_moved = true;
    m_dragFrom = event->position();
    // The centre moves opposite to the pointer, converted to picture pixels, so the picture
    // follows the drag.
    m_centre -= delta / m_scale;
    clampCentre();
    update();
}

void ZoomingImageView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    m_dragging = false;
    // Only a release without any panning counts as a tap.
    if (!m_moved)
        Q_EMIT singleTapped();
}

void ZoomingImageView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The click before it already toggled the bars; put them back.
    Q_EMIT singleTapped();
    // When zoomed in beyond the start scale, return to it; otherwise zoom to 2.5× the start scale
    // about the click point.
    if (m_scale > m_startScale + 1e-9)
        zoomTo(m_startScale, event->position());
    else
        zoomTo(m_startScale * kDoubleTapScale, event->position());
}

void ZoomingImageView::wheelEvent(QWheelEvent *event)
{
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0)
        return;
    // One notch zooms by 1.25 about the pointer, within zoomTo's limits.
    zoomTo(m_scale * std::pow(1.25, steps), event->position());
    event->accept();
}

// --- the browser ---------------------------------------------------------------

PhotoBrowser::PhotoBrowser(PhotoBrowserDataSource *dataSource, QObject *parent)
    : kit::ViewController(parent), m_dataSource(dataSource)
{
}

QWidget *PhotoBrowser::loadView()
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("photoBrowser"));
    kit::setBackgroundColor(view, Qt::black);
    return view;
}

void PhotoBrowser::viewDidLoad()
{
    QWidget *root = view();
    m_imageView = new ZoomingImageView(root);
    // With alwaysShowControls set, taps never hide the bars.
    connect(m_imageView, &ZoomingImageView::singleTapped, this, [this] {
        if (!alwaysShowControls)
            setControlsHidden(!m_controlsHidden);
    });

    m_spinner = kit::makeLabel({.parent = root, .name = "photoBrowserLoading", .text = QStringLiteral("…"),
                                .alignment = Qt::AlignCenter});
    m_spinner->setStyleSheet(QStringLiteral("color: white; font-size: 28px;"));

    m_toolbar = new QWidget(root);
    m_toolbar->setObjectName(QStringLiteral("photoBrowserToolbar"));
    kit::setBackgroundColor(m_toolbar, kit::theme::kPhotoToolbar);
    auto *layout = new QHBoxLayout(m_toolbar);
    layout->setContentsMargins(12, 0, 12, 0);
    m_previous = barButton(QStringLiteral("‹"), m_toolbar);
    m_previous->setObjectName(QStringLiteral("photoBrowserPrevious"));
    m_next = barButton(QStringLiteral("›"), m_toolbar);
    m_next->setObjectName(QStringLiteral("photoBrowserNext"));
    m_action = barButton(QStringLiteral("复制链接"), m_toolbar);
    m_action->setObjectName(QStringLiteral("photoBrowserAction"));
    layout->addWidget(m_previous);
    layout->addStretch();
    layout->addWidget(m_action);
    layout->addStretch();
    layout->addWidget(m_next);
    connect(m_previous, &QPushButton::clicked, this, [this] { showPreviousPhotoAnimated(true); });
    connect(m_next, &QPushButton::clicked, this, [this] { showNextPhotoAnimated(true); });
    connect(m_action, &QPushButton::clicked, this, [this] { actionTapped(); });

    navigationItem()->setRightBarButtonItem(kit::BarButtonItem::withTitle(
        QStringLiteral("完成"), [this] { dismissViewControllerAnimated_completion(true); },
        kit::BarButtonItem::Style::Done));
    // The back keys close it as "完成" does, with its bars hidden too.
    kit::closesOnEscape(root, [this] { dismissViewControllerAnimated_completion(true); }, kit::PanelKeys::Leave);

    // Children follow the view's size.
    class Layout final : public QObject
    {
    public:
        // Parented to the view, the filter is deleted with it; it reacts only to that view's
        // resizes and never consumes an event.
        explicit Layout(PhotoBrowser *browser) : QObject(browser->view()), m_browser(browser) {}
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Resize && watched == parent())
                m_browser->updateControls();
            return false;
        }

    private:
        PhotoBrowser *m_browser;
    };
    root->installEventFilter(new Layout(this));
    // The first picture is shown once the widgets exist; calls made before this only stored the
    // index and count.
    reloadData();
}

void PhotoBrowser::setCurrentPhotoIndex(int index)
{
    // A negative index becomes 0; an index past the end is left for reloadData to pull back or for
    // showCurrent to show as empty.
    m_index = std::max(0, index);
    if (isViewLoaded())
        showCurrent();
}

void PhotoBrowser::reloadData()
{
    m_count = m_dataSource ? std::max(0, m_dataSource->numberOfPhotosInPhotoBrowser(this)) : 0;
    // Keeps the index on a real picture: going from five pictures to two moves index 4 to 1, and
    // an empty source leaves it at 0.
    if (m_index >= m_count)
        m_index = std::max(0, m_count - 1);
    if (isViewLoaded())
        showCurrent();
}

void PhotoBrowser::showNextPhotoAnimated(bool)
{
    // At either end the call does nothing, matching the disabled arrow.
    if (m_index + 1 < m_count) {
        ++m_index;
        showCurrent();
    }
}

void PhotoBrowser::showPreviousPhotoAnimated(bool)
{
    if (m_index > 0) {
        --m_index;
        showCurrent();
    }
}

void PhotoBrowser::setControlsHidden(bool hidden)
{
    // alwaysShowControls overrides any request to hide; the navigation bar follows the same flag.
    m_controlsHidden = hidden && !alwaysShowControls;
    if (auto *navigation = navigationController())
        navigation->setNavigationBarHidden_animated(m_controlsHidden, true);
    updateControls();
}

QImage PhotoBrowser::currentImage() const
{
    return m_imageView ? m_imageView->image() : QImage();
}

void PhotoBrowser::showCurrent()
{
    // Each call takes a new generation, and a remote answer for an older one is ignored, so a late
    // picture never replaces the one paged to.
    const quint64 generation = ++m_loadGeneration;
    std::optional<PhotoItem> item;
    if (m_dataSource && m_index < m_count)
        item = m_dataSource->photoBrowser_photoAtIndex(this, m_index);
    m_shownUrl = item ? item->url : QUrl();
    // Clearing first means a pending or empty item shows black rather than the previous picture.
    m_imageView->setImage({}, zoomPhotosToFill);
    bool loading = false;
    // An item's image wins over its URL; a local file is read at once, and any other valid URL is
    // fetched.
    if (item && !item->image.isNull()) {
        m_imageView->setImage(item->image, zoomPhotosToFill);
    } else if (item && item->url.isLocalFile()) {
        m_imageView->setImage(readPictureFile(item->url.toLocalFile()), zoomPhotosToFill);
    } else if (item && item->url.isValid()) {
        loading = true;
        platform::ImageLoader::shared().loadImage(item->url.toString(), this,
                                                  [this, generation](const QImage &image, const QString &) {
                                                      if (generation != m_loadGeneration)
                                                          return;
                                                      m_spinner->hide();
                                                      m_imageView->setImage(image, zoomPhotosToFill);
                                                  });
    }
    // A cache hit has already answered.
    m_spinner->setVisible(loading && m_imageView->image().isNull() && generation == m_loadGeneration);
    // Example: the third of five pictures is titled "3 / 5"; a single picture has no title.
    const QString title = m_count > 1 ? QStringLiteral("%1 / %2").arg(m_index + 1).arg(m_count) : QString();
    setTitle(title);
    updateControls();
}

void PhotoBrowser::updateControls()
{
    if (!isViewLoaded())
        return;
    const QRect area = view()->rect();
    // The picture and spinner cover the whole root; the toolbar is a strip of kToolbarHeight at
    // its bottom, raised above the picture.
    m_imageView->setGeometry(area);
    m_spinner->setGeometry(area);
    const bool arrows = displayNavArrows && m_count > 1;
    m_previous->setVisible(arrows);
    m_next->setVisible(arrows);
    m_previous->setEnabled(m_index > 0);
    m_next->setEnabled(m_index + 1 < m_count);
    m_action->setVisible(displayActionButton);
    // Copying is enabled only for a remote address, so local files and items without a URL disable
    // the action.
    m_action->setEnabled(m_shownUrl.isValid() && !m_shownUrl.isLocalFile());
    // The toolbar hides when the bars are hidden or when it would have no button to show.
    const bool toolbar = !m_controlsHidden && (arrows || displayActionButton);
    m_toolbar->setGeometry(0, area.height() - kToolbarHeight, area.width(), kToolbarHeight);
    m_toolbar->setVisible(toolbar);
    m_toolbar->raise();
}

void PhotoBrowser::actionTapped()
{
    // Copies the address text, not the picture itself.
    if (m_shownUrl.isValid() && !m_shownUrl.isLocalFile())
        platform::Pasteboard::generalPasteboard().setString(m_shownUrl.toString());
}

} // namespace chat
