#include "app/views/tittle_with_button_table_view_cell.h"

#include "platform/ui/image_view.h"

#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kIconSide = 25;
constexpr int kIconX = 15;
constexpr int kTitleX = 50;
constexpr int kTitleWidth = 110;
constexpr int kButtonWidth = 140;
constexpr int kRightMargin = 15;

QLabel *makeLabel(QWidget *parent, int pixelSize, const QColor &colour, Qt::Alignment alignment)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setAlignment(alignment);
    return label;
}

} // namespace

TittleWithButtonTableViewCell::TittleWithButtonTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
    , VLKTittleImageView(new platform::ImageView(contentView()))
    , VLKTittleLabel(makeLabel(contentView(), 15, QColor(50, 50, 50), Qt::AlignLeft | Qt::AlignVCenter))
    , VLKDetailLabel(makeLabel(contentView(), 14, QColor(150, 150, 150), Qt::AlignRight | Qt::AlignVCenter))
    , VLKButton(new QPushButton(contentView()))
{
    VLKTittleImageView->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    VLKButton->setFlat(true);
    VLKButton->setFocusPolicy(Qt::NoFocus);
    QFont font = VLKButton->font();
    font.setPixelSize(14);
    VLKButton->setFont(font);
    VLKButton->setStyleSheet(QStringLiteral(
        "QPushButton { color: rgb(150,150,150); border: none; background: transparent; text-align: right; }"
        "QPushButton:checked { color: rgb(66,118,186); }"));
    resize(320, kHeight);
}

void TittleWithButtonTableViewCell::setSelected_animated(bool selected, bool animated)
{
    platform::TableViewCell::setSelected_animated(selected, animated);
}

void TittleWithButtonTableViewCell::resizeEvent(QResizeEvent *event)
{
    platform::TableViewCell::resizeEvent(event);
    const int w = contentView()->width();
    const int h = height();
    VLKTittleImageView->setGeometry(kIconX, (h - kIconSide) / 2, kIconSide, kIconSide);
    VLKTittleLabel->setGeometry(kTitleX, 0, kTitleWidth, h);
    const int buttonX = std::max(kTitleX + kTitleWidth, w - kRightMargin - kButtonWidth);
    VLKButton->setGeometry(buttonX, (h - 30) / 2, std::max(0, w - kRightMargin - buttonX), 30);
    const int detailX = kTitleX + kTitleWidth;
    VLKDetailLabel->setGeometry(detailX, 0, std::max(0, buttonX - detailX - 5), h);
}
