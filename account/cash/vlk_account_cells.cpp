/*
 * Builds the two row cells of the fund overview. Each constructor sets up its labels in a
 * horizontal layout, and the fund-overview controller fills their public fields.
 */
#include "account/cash/vlk_account_cells.h"

#include "app/forms/styled_label.h"
#include "platform/kit/label.h"
#include "platform/kit/theme.h"
#include "platform/ui/image_view.h"

#include <QHBoxLayout>

namespace {

} // namespace

VLKAccountHeaderTableViewCell::VLKAccountHeaderTableViewCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    setSelectionStyle(SelectionStyle::None);
    headerImageView = new platform::ImageView(contentView());
    headerImageView->setObjectName(QStringLiteral("headerImageView"));
    headerImageView->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    // A fixed 22-point image keeps every header title at the same indent, whatever the picture's
    // size.
    headerImageView->setFixedSize(22, 22);
    headerTittleLabel = kit::makeLabel({.parent = contentView(), .name = "headerTittleLabel", .size = 16,
                                        .color = kit::theme::kText, .alignment = Qt::AlignLeft | Qt::AlignVCenter});
    auto *row = new QHBoxLayout(contentView());
    row->setContentsMargins(15, 0, 15, 0);
    row->setSpacing(10);
    row->addWidget(headerImageView);
    row->addWidget(headerTittleLabel, 1);
}

VLKAccountDetailTableViewCell::VLKAccountDetailTableViewCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    setSelectionStyle(SelectionStyle::None);
    vlkTittleLabel = kit::makeLabel({.parent = contentView(), .name = "vlkTittleLabel", .size = 15,
                                     .color = kit::theme::kRowTitleText, .alignment = Qt::AlignLeft | Qt::AlignVCenter});
    vlkDetailTittleLabel = kit::makeLabel({.parent = contentView(), .name = "vlkDetailTittleLabel", .size = 15,
                                           .color = kit::theme::kText,
                                           .alignment = Qt::AlignLeft | Qt::AlignVCenter});
    // Overrides the alignment passed to makeLabel, so values sit at the right edge.
    vlkDetailTittleLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *row = new QHBoxLayout(contentView());
    // 47 = 15 margin + 22 image + 10 spacing of the header row, so value titles line up under the
    // header's title.
    row->setContentsMargins(47, 0, 15, 0);
    row->addWidget(vlkTittleLabel);
    row->addWidget(vlkDetailTittleLabel, 1);
}
