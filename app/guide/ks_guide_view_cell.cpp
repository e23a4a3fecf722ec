/*
 * Lays out one guide page at screen size: a full-page image view, a hidden start button centred
 * near the bottom, and a skip button at the top right. The skip button shows a named image, or a
 * text title when that image cannot be loaded. The owner sets the picture and decides which button
 * shows.
 */
#include "app/guide/ks_guide_view_cell.h"

#include "platform/kit/image_named.h"
#include "platform/kit/theme.h"
#include "platform/ui/image_view.h"


namespace {

QImage skipButtonImage()
{
    return kit::imageNamed(QStringLiteral("tiaoguoButton")).toImage();
}

} // namespace

KSGuideViewCell::KSGuideViewCell(QSize screen, QWidget *parent)
    : QWidget(parent)
    , m_imageView(new platform::ImageView(this))
    , m_button(new QPushButton(QStringLiteral("开始使用"), this))
    , m_deleteButton(new platform::ImageButton(this))
{
    // Children are clipped to the page, so a picture larger than the screen
    // is cut at the page's edges.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("KSGuideViewCell { background: white; }"));
    resize(screen);

    m_imageView->setGeometry(QRect(QPoint(0, 0), screen));

    m_button->setObjectName(QStringLiteral("button"));
    m_button->hide();
    m_button->setFlat(true);
    m_button->resize(200, 44);
    // Centred horizontally; its top sits 72 px above the page bottom, so its 44 px height ends 28
    // px above it.
    m_button->move(screen.width() / 2 - 100, screen.height() - 50 - 22);
    m_button->setStyleSheet(QStringLiteral("QPushButton { color: black; background: white; border: 1px solid %1;"
                                           " border-radius: 5px; }")
                                .arg(kit::css(kit::theme::kGuideButtonBorder)));

    m_deleteButton->setObjectName(QStringLiteral("deleteButton"));
    m_deleteButton->setGeometry(screen.width() - 70, 40, 50, 25);
    const QImage skip = skipButtonImage();
    // A null image means the named image was not found, so the button falls back to a text title.
    if (skip.isNull())
        m_deleteButton->setText(QStringLiteral("跳过"));
    else
        m_deleteButton->setBackgroundImage(skip);
}
