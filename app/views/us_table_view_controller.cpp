/*
 * Acts as an empty table that builds a hidden full-screen picture viewer in its constructor,
 * through viewDidLoad and addPlayer. picClicked moves the backdrop button onto the window, shows
 * it and scrolls the pager to the chosen picture. Pressing the backdrop, pressing Escape or
 * clicking any picture calls closeView, which hides the backdrop and puts it back under the table.
 */
#include "app/views/us_table_view_controller.h"

#include "platform/kit/image_named.h"
#include "platform/kit/theme.h"
#include "platform/kit/window.h"
#include "platform/ui/image_view.h"
#include "platform/ui/paging_scroll_view.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

USTableViewController::USTableViewController(const QSize &screen, QWidget *parent)
    : platform::TableView(Style::Plain, parent)
    , m_screen(screen)
{
    resize(screen);
    setDataSource(this);
    viewDidLoad();
}

// While the backdrop is under the table, Qt deletes it with the table; once moved to the window it
// would outlive the table, so it is deleted here.
USTableViewController::~USTableViewController()
{
    // The pager may sit on the window rather than under the table.
    if (backgroundButton && backgroundButton->parent() != this)
        delete backgroundButton.data();
}

void USTableViewController::viewDidLoad()
{
    reloadData();
    addPlayer();
}

void USTableViewController::addPlayer()
{
    const int W = m_screen.width();
    const int H = m_screen.height();
    pictures.clear();
    // Index 0 holds "ce1", so tag 0 in picClicked opens the first picture.
    for (int i = 1; i <= 6; ++i)
        pictures.append(kit::imageNamed(QStringLiteral("ce%1").arg(i)).toImage());

    // The backdrop is a child of the table while hidden; picClicked reparents it to the window and
    // raises it above the other widgets there.
    backgroundButton = new QPushButton(this);
    backgroundButton->hide();
    backgroundButton->setGeometry(0, 0, W, H);
    backgroundButton->setStyleSheet(
        QStringLiteral("background-color: %1; border: none;").arg(kit::css(kit::theme::kViewerBackdrop)));
    connect(backgroundButton, &QPushButton::pressed, this, [this] { closeView(backgroundButton); });
    kit::closesOnEscape(backgroundButton, [this] { closeView(backgroundButton); });

    // Paged like the certificate viewer: a drag settles on a picture.
    picScroller = new platform::PagingScrollView(backgroundButton);
    picScroller->setGeometry(0, 20, W, H - 80);
    auto *pages = new QWidget;
    // One page per picture, laid side by side: on a 375-wide screen page i starts at x = 375*i and
    // the strip is 2250 wide.
    pages->resize(W * int(pictures.size()), picScroller->height());
    for (int i = 0; i < pictures.size(); ++i) {
        auto *page = new QPushButton(pages);
        page->setGeometry(i * W, 0, W, picScroller->height());
        page->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
        connect(page, &QPushButton::clicked, this, &USTableViewController::closeAll);
        auto *image = new platform::ImageView(pictures[i], page);
        image->setContentMode(platform::ImageView::ContentMode::ScaleAspectFill);
        image->setClipsToBounds(false);
        // The image lets clicks through to its page button, and that click closes the viewer.
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Each image is a third of the screen high and centred in the pager: with H of 600 and a
        // pager 520 high, it sits at y 160 with height 200.
        image->setGeometry(0, (picScroller->height() - H / 3) / 2, W, H / 3);
    }
    picScroller->setWidget(pages);
}

void USTableViewController::picClicked(int tag)
{
    if (!backgroundButton)
        return;
    backgroundButton->setParent(window());
    backgroundButton->setGeometry(0, 0, m_screen.width(), m_screen.height());
    backgroundButton->show();
    backgroundButton->raise();
    // Tag 2 on a 375-wide screen sets the bar to 750, which is the third picture; a value past the
    // last page is clamped by the scroll bar's range.
    picScroller->horizontalScrollBar()->setValue(tag * m_screen.width());
}

void USTableViewController::closeAll()
{
    closeView(backgroundButton);
}

void USTableViewController::closeView(QWidget *sender)
{
    if (!sender)
        return;
    sender->hide();
    // Moving the backdrop back under the table restores the case where the table's own destruction
    // deletes it.
    if (sender == backgroundButton)
        sender->setParent(this);
}
