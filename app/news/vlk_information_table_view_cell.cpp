/*
 * Lays out a news cell by hand. The constructor creates the five child widgets in the content view
 * and styles them, and resizeEvent places them from the content width on every resize, so the
 * layout follows the table's width.
 */
#include "app/news/vlk_information_table_view_cell.h"

#include "platform/kit/label.h"
#include "platform/kit/theme.h"
#include "platform/ui/image_view.h"

VLKInformationTableViewCell::VLKInformationTableViewCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    QWidget *content = contentView();
    tittleImageView = new platform::ImageView(content);
    tittleImageView->setObjectName(QStringLiteral("tittleImageView"));
    tittleImageView->setContentMode(platform::ImageView::ContentMode::ScaleAspectFill);
    tittle = kit::makeLabel({.parent = content});
    tittle->setObjectName(QStringLiteral("tittle"));
    dateLabel = kit::makeLabel({.parent = content});
    dateLabel->setObjectName(QStringLiteral("dateLabel"));
    dateLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    articleTittleLabel = kit::makeLabel({.parent = content});
    articleTittleLabel->setObjectName(QStringLiteral("articleTittleLabel"));
    articleLabel = kit::makeLabel({.parent = content});
    articleLabel->setObjectName(QStringLiteral("articleLabel"));
    articleLabel->setWordWrap(true);
    articleLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The introduction and the date share one palette copy with the hint colour as text colour, so
    // both show grey while the two headings keep the default.
    QPalette grey = articleLabel->palette();
    grey.setColor(QPalette::WindowText, kit::theme::kHintText);
    articleLabel->setPalette(grey);
    dateLabel->setPalette(grey);
}

void VLKInformationTableViewCell::resizeEvent(QResizeEvent *event)
{
    platform::TableViewCell::resizeEvent(event);
    const int w = contentView()->width();
    // With w = 320, the heading spans x 10 to 170 and the right-aligned date spans 160 to 310,
    // both in the 24-point band at y 8.
    tittle->setGeometry(10, 8, w / 2, 24);
    dateLabel->setGeometry(w / 2, 8, w / 2 - 10, 24);
    // The picture is a fixed 120 by 100 box ending at y 138. The title and introduction start at x
    // 140, ten points past it, and their width w − 150 leaves ten points at the right. The
    // introduction also ends at y 138.
    tittleImageView->setGeometry(10, 38, 120, 100);
    articleTittleLabel->setGeometry(140, 38, w - 150, 24);
    articleLabel->setGeometry(140, 64, w - 150, 74);
}
