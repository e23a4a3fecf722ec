#include "account/cash/vlk_account_cells.h"

#include "app/forms/styled_label.h"
#include "platform/ui/image_view.h"

#include <QHBoxLayout>

namespace {

QLabel *label(QWidget *parent, int pixels, const QColor &colour, const char *name)
{
    return account::styledLabel(parent, pixels, colour, name, {}, Qt::AlignLeft | Qt::AlignVCenter);
}

} // namespace

VLKAccountHeaderTableViewCell::VLKAccountHeaderTableViewCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    setSelectionStyle(SelectionStyle::None);
    headerImageView = new platform::ImageView(contentView());
    headerImageView->setObjectName(QStringLiteral("headerImageView"));
    headerImageView->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    headerImageView->setFixedSize(22, 22);
    headerTittleLabel = label(contentView(), 16, QColor(50, 50, 50), "headerTittleLabel");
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
    vlkTittleLabel = label(contentView(), 15, QColor(110, 110, 110), "vlkTittleLabel");
    vlkDetailTittleLabel = label(contentView(), 15, QColor(50, 50, 50), "vlkDetailTittleLabel");
    vlkDetailTittleLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *row = new QHBoxLayout(contentView());
    row->setContentsMargins(47, 0, 15, 0);
    row->addWidget(vlkTittleLabel);
    row->addWidget(vlkDetailTittleLabel, 1);
}
