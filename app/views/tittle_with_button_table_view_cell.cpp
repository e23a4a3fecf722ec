#include "app/views/tittle_with_button_table_view_cell.h"

#include "platform/kit/label.h"
#include "platform/kit/theme.h"
#include "platform/ui/image_view.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kIconSide = 25;
constexpr int kIconX = 15;
constexpr int kTitleX = 50;
// The widest the title and the button get; each takes only what its text
// needs, and the detail text has the rest between them.
constexpr int kTitleWidth = 110;
constexpr int kButtonWidth = 140;
constexpr int kRightMargin = 15;
constexpr int kGap = 6;
// The detail text shrinks to fit down to this size before it is cut.
constexpr int kDetailPixelSize = 14;
constexpr int kDetailMinPixelSize = 10;

} // namespace

TittleWithButtonTableViewCell::TittleWithButtonTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
    , VLKTittleImageView(new platform::ImageView(contentView()))
    , VLKTittleLabel(kit::makeLabel({.parent = contentView(), .size = 15, .color = kit::theme::kText,
                                     .alignment = Qt::AlignLeft | Qt::AlignVCenter}))
    , VLKDetailLabel(kit::makeLabel({.parent = contentView(), .size = kDetailPixelSize, .color = kit::theme::kHintText,
                                     .alignment = Qt::AlignRight | Qt::AlignVCenter}))
    , VLKButton(new QPushButton(contentView()))
{
    VLKTittleImageView->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    VLKButton->setFlat(true);
    VLKButton->setFocusPolicy(Qt::TabFocus);
    QFont font = VLKButton->font();
    font.setPixelSize(14);
    VLKButton->setFont(font);
    VLKButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; "
                                            "text-align: right; }"
                                            "QPushButton:checked { color: %2; }")
                                 .arg(kit::css(kit::theme::kHintText), kit::css(kit::theme::kAccent)));
    // A new text asks the content view for a layout (only while it is shown:
    // a cell handed out again gets its texts hidden), and an arrow shown or
    // taken away resizes it without resizing the cell: the row follows them.
    contentView()->installEventFilter(this);
    resize(320, kHeight);
}

bool TittleWithButtonTableViewCell::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == contentView() && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize
                                     || event->type() == QEvent::Show))
        layoutRow();
    return platform::TableViewCell::eventFilter(watched, event);
}

void TittleWithButtonTableViewCell::setSelected_animated(bool selected, bool animated)
{
    platform::TableViewCell::setSelected_animated(selected, animated);
}

void TittleWithButtonTableViewCell::resizeEvent(QResizeEvent *event)
{
    platform::TableViewCell::resizeEvent(event);
    layoutRow();
}

void TittleWithButtonTableViewCell::layoutRow()
{
    const int w = contentView()->width();
    const int h = height();
    VLKTittleImageView->setGeometry(kIconX, (h - kIconSide) / 2, kIconSide, kIconSide);
    const int titleWidth = std::min(kTitleWidth, VLKTittleLabel->sizeHint().width());
    VLKTittleLabel->setGeometry(kTitleX, 0, titleWidth, h);
    const bool hasButton = VLKButton->isVisibleTo(this) && !VLKButton->text().isEmpty();
    const int buttonWidth = hasButton ? std::min(kButtonWidth, VLKButton->sizeHint().width()) : 0;
    const int buttonX = std::max(kTitleX + titleWidth, w - kRightMargin - buttonWidth);
    VLKButton->setGeometry(buttonX, (h - 30) / 2, std::max(0, w - kRightMargin - buttonX), 30);
    const int detailX = kTitleX + titleWidth + kGap;
    const int detailRight = hasButton ? buttonX - kGap : w - kRightMargin;
    const int detailWidth = std::max(0, detailRight - detailX);
    VLKDetailLabel->setGeometry(detailX, 0, detailWidth, h);
    QFont font = VLKDetailLabel->font();
    int size = kDetailPixelSize;
    font.setPixelSize(size);
    while (size > kDetailMinPixelSize && QFontMetrics(font).horizontalAdvance(VLKDetailLabel->text()) > detailWidth)
        font.setPixelSize(--size);
    if (font != VLKDetailLabel->font())
        VLKDetailLabel->setFont(font);
}
