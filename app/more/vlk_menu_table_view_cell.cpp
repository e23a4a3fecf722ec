/*
 * Builds the menu row's icon and two labels on the content view and places them by hand on every
 * resize.
 */
#include "app/more/vlk_menu_table_view_cell.h"

#include "platform/kit/image_named.h"
#include "platform/kit/label.h"
#include "platform/ui/image_view.h"

VLKMenuTableViewCell::VLKMenuTableViewCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    QWidget *content = contentView();
    tittleImage = new platform::ImageView(content);
    tittleImage->setObjectName(QStringLiteral("tittleImage"));
    tittleImage->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    tittle = kit::makeLabel({.parent = content});
    tittle->setObjectName(QStringLiteral("tittle"));
    containLabel = kit::makeLabel({.parent = content});
    containLabel->setObjectName(QStringLiteral("containLabel"));
    setAccessoryType(AccessoryType::DisclosureIndicator);
}

void VLKMenuTableViewCell::setIconName(const QString &name)
{
    // An empty name clears the icon instead of looking up an image, so a reused cell loses the
    // previous row's icon.
    tittleImage->setImage(name.isEmpty() ? QImage() : kit::imageNamed(name).toImage());
    m_iconName = name;
}

void VLKMenuTableViewCell::resizeEvent(QResizeEvent *event)
{
    platform::TableViewCell::resizeEvent(event);
    const int w = contentView()->width();
    const int h = contentView()->height();
    // In a 320-wide, 50-high content view, the 24-square icon sits at (15, 13). The title covers x
    // 50 to 170, and the value covers x 160 to 310.
    tittleImage->setGeometry(15, (h - 24) / 2, 24, 24);
    tittle->setGeometry(50, 0, w / 2 - 40, h);
    containLabel->setGeometry(w / 2, 0, w / 2 - 10, h);
}
