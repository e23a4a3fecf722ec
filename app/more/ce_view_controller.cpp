/*
 * Builds the certificate page: viewDidLoad first makes the full-screen viewer, hidden, and then
 * lays out the thumbnail buttons, each of which opens the viewer at its own index. The viewer is a
 * flat button used as a dark backdrop, holding a paging scroller with one page per certificate.
 * clickedCer hangs the backdrop on the window as an overlay and pages to the tapped certificate.
 * closeViewer only hides it, so every later opening reuses the same widgets.
 */
#include "app/more/ce_view_controller.h"

#include "app/views/table_view_controller.h"
#include "platform/kit/application.h"
#include "platform/kit/image_named.h"
#include "platform/kit/theme.h"
#include "platform/kit/window.h"
#include "platform/ui/image_view.h"
#include "platform/ui/paging_scroll_view.h"

CeViewController::CeViewController(QObject *parent) : kit::ViewController(parent) {}

CeViewController::~CeViewController()
{
    // The backdrop lives on the window while open.
    delete backgroundButton.data();
}

void CeViewController::viewDidLoad()
{
    setTitle(QStringLiteral("公司资质"));
    // buildViewer runs before the thumbnails are made, so backgroundButton and picScroller exist
    // by the time any thumbnail can be clicked.
    buildViewer();
    views::setBackTitle(this);
    // The thumbnails, two to a row.
    const int width = kit::Application::shared().screenSize().width();
    // Two columns with 15-pixel margins at both sides and between them. On a 375-wide screen, each
    // thumbnail is (375 - 45) / 2 = 165 wide.
    const int thumbWidth = (width - 45) / 2;
    for (int i = 0; i < kCertificateCount; ++i) {
        auto *thumb = new QPushButton(view());
        thumb->setObjectName(QStringLiteral("ce%1").arg(i + 1));
        thumb->setIcon(QIcon(kit::imageNamed(QStringLiteral("ce%1").arg(i + 1))));
        thumb->setIconSize(QSize(thumbWidth, 90));
        thumb->setFlat(true);
        // The column is i % 2 and the row is i / 2, with rows 105 apart (90 high plus a 15 gap).
        // The seventh thumbnail (i = 6) sits alone in the left column of the fourth row, at y = 15
        // + 3 * 105 = 330.
        thumb->setGeometry(15 + (i % 2) * (thumbWidth + 15), 15 + (i / 2) * 105, thumbWidth, 90);
        // i is captured by value, so each thumbnail passes its own zero-based index.
        connect(thumb, &QPushButton::clicked, this, [this, i] { clickedCer(i); });
    }
}

void CeViewController::buildViewer()
{
    const QSize screen = kit::Application::shared().screenSize();
    const int w = screen.width();
    const int scrollerHeight = screen.height() - 80;
    // pictures is filled in certificate order, so pictures.at(i) below matches page i and
    // thumbnail i.
    for (int i = 1; i <= kCertificateCount; ++i)
        pictures.append(kit::imageNamed(QStringLiteral("ce%1").arg(i)).toImage());

    // Made without a parent; the destructor deletes it.
    backgroundButton = new QPushButton;
    backgroundButton->setObjectName(QStringLiteral("backgroundButton"));
    backgroundButton->setFlat(true);
    backgroundButton->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; border: none; }").arg(kit::css(kit::theme::kViewerBackdrop)));
    // The dark margin closes on touch down.
    connect(backgroundButton, &QPushButton::pressed, this, &CeViewController::closeViewer);
    kit::closesOnEscape(backgroundButton, [this] { closeViewer(); });

    // Paged: a drag or a wheel settles on a certificate; a tap closes.
    picScroller = new platform::PagingScrollView(backgroundButton);
    picScroller->setObjectName(QStringLiteral("picScroller"));
    picScroller->setGeometry(0, 20, w, scrollerHeight);
    picScroller->setStyleSheet(QStringLiteral("background: transparent;"));
    auto *pages = new QWidget;
    // One screen-wide page per certificate, side by side. Page i starts at x = i * w, so the seven
    // pages span 7 * w.
    pages->resize(w * kCertificateCount, scrollerHeight);
    for (int i = 0; i < kCertificateCount; ++i) {
        auto *page = new QPushButton(pages);
        page->setObjectName(QStringLiteral("certificatePage%1").arg(i + 1));
        page->setFlat(true);
        page->setGeometry(i * w, 0, w, scrollerHeight);
        // Each page is a button, so a tap on the picture also closes the viewer. The image ignores
        // mouse events so that the tap reaches the page.
        connect(page, &QPushButton::clicked, this, &CeViewController::closeViewer);
        auto *image = new platform::ImageView(pictures.at(i), page);
        image->setObjectName(QStringLiteral("certificate%1").arg(i + 1));
        image->setContentMode(platform::ImageView::ContentMode::ScaleAspectFill);
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The image is a third of the screen tall and centred vertically in the scroller. With a
        // 667-high screen, scrollerHeight is 587 and the image is 222 high at y = (587 - 222) / 2
        // = 182.
        image->setGeometry(0, (scrollerHeight - screen.height() / 3) / 2, w, screen.height() / 3);
    }
    picScroller->setWidget(pages);
    backgroundButton->hide();
}

void CeViewController::clickedCer(int tag)
{
    kit::Window *window = this->window();
    // Nothing opens without a window, once the backdrop is gone, or for an index outside 0 to 6.
    if (!window || !backgroundButton || tag < 0 || tag >= kCertificateCount)
        return;
    window->addOverlay(backgroundButton);
    scrollToPage(tag);
}

void CeViewController::scrollToPage(int page)
{
    // Does nothing unless picScroller is a PagingScrollView.
    if (auto *pager = qobject_cast<platform::PagingScrollView *>(picScroller.data()))
        pager->setCurrentPage(page);
}

void CeViewController::closeViewer()
{
    if (backgroundButton)
        backgroundButton->hide();
}

bool CeViewController::isViewerOpen() const
{
    // Also false once the backdrop has been destroyed.
    return backgroundButton && backgroundButton->isVisible();
}

int CeViewController::currentPage() const
{
    auto *pager = qobject_cast<platform::PagingScrollView *>(picScroller.data());
    // Gives 0 when the scroller is gone or is not a paging one, which is the same answer as for
    // the first certificate.
    return pager ? pager->currentPage() : 0;
}
