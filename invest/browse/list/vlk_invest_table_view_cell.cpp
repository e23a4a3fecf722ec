/*
 * Builds one product card of the product list and lays it out by hand. The constructor makes every
 * label, the minimum-amount badge and the ring's holder as children of the rounded card, then
 * calls resetContent(). The list's fill calls resetContent() again on each reuse, before it adds a
 * new ring and recolours texts. resizeEvent() places everything in card coordinates from the
 * cell's width and the two distance fields.
 */
#include "invest/browse/list/vlk_invest_table_view_cell.h"

#include "app/views/tt_progress_timer.h"
#include "invest/browse/browse_views.h"
#include "platform/kit/label.h"
#include "platform/kit/theme.h"
#include "platform/ui/image_view.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace {
// Side of the square that holds the raising-progress ring; both percentView's size at construction
// and its place in resizeEvent() use it.
constexpr int kRingSide = 70;
} // namespace

VLKInvestTableViewCell::VLKInvestTableViewCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    setBackgroundColor(Qt::transparent);
    QWidget *content = contentView();
    view = new QWidget(content);
    view->setObjectName(QStringLiteral("view"));
    backGroundView = new invest::RoundedView(content);
    backGroundView->setObjectName(QStringLiteral("backGroundView"));
    QWidget *card = backGroundView;
    startImageView = new platform::ImageView(card);
    startImageView->setObjectName(QStringLiteral("startImageView"));
    productNameLabel = kit::makeLabel({.parent = card, .name = "productNameLabel", .size = 16,
                                       .color = kit::theme::kValueText, .alignment = Qt::AlignLeft | Qt::AlignVCenter});
    annualYieldLabel = kit::makeLabel({.parent = card, .name = "annualYieldLabel", .size = 26,
                                       .color = kit::theme::kValueText, .alignment = Qt::AlignLeft | Qt::AlignVCenter});
    yearLabel = kit::makeLabel({.parent = card, .name = "yearLabel", .text = QStringLiteral("预期年化收益率(%)"), .size = 12,
                                .color = kit::theme::kCaptionText, .alignment = Qt::AlignLeft | Qt::AlignVCenter});
    duringLabel = kit::makeLabel({.parent = card, .name = "duringLabel", .size = 18, .color = kit::theme::kValueText,
                                  .alignment = Qt::AlignLeft | Qt::AlignVCenter});
    duringMothLabel = kit::makeLabel({.parent = card, .name = "duringMothLabel", .text = QStringLiteral("投资期限(个月)"),
                                      .size = 12, .color = kit::theme::kCaptionText,
                                      .alignment = Qt::AlignLeft | Qt::AlignVCenter});
    dateLabel = kit::makeLabel({.parent = card, .name = "dateLabel", .text = QStringLiteral("按月付息"), .size = 15,
                                .color = kit::theme::kValueText, .alignment = Qt::AlignLeft | Qt::AlignVCenter});
    dataTitleLabel = kit::makeLabel({.parent = card, .name = "dataTitleLabel", .text = QStringLiteral("还款方式"),
                                     .size = 12, .color = kit::theme::kCaptionText,
                                     .alignment = Qt::AlignLeft | Qt::AlignVCenter});
    percentView = new QWidget(card);
    percentView->setObjectName(QStringLiteral("percentView"));
    // Sized now and not only in resizeEvent(), because the list reads percentView's size to build
    // the ring, which can happen before the cell is first laid out; the ring then gets 70 by 70
    // from the start.
    percentView->resize(kRingSide, kRingSide);
    percentTitleLabel = kit::makeLabel({.parent = card, .name = "percentTitleLabel", .text = QStringLiteral("募集进度"),
                                        .size = 11, .color = kit::theme::kCaptionText, .alignment = Qt::AlignCenter});
    startAmountButton = invest::outletButton(card, "startAmountButton", {}, 12);
    startAmountButton->setStyleSheet(
        QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 10px; background: transparent; }")
            .arg(kit::css(kit::theme::kSeparator)));
    // The minimum amount is a badge of the row, not a button of its own: a
    // click on it opens the product as a click anywhere on the row does, and
    // Tab stops at the row, not at it.
    startAmountButton->setAttribute(Qt::WA_TransparentForMouseEvents);
    startAmountButton->setFocusPolicy(Qt::NoFocus);
    setSelectionStyle(SelectionStyle::None);
    // A new cell starts from the same colours a reused one gets, so both look alike before the
    // fill.
    resetContent();
}

void VLKInvestTableViewCell::resetContent()
{
    // Each fill adds a new ring as a direct child of percentView; deleting the old ones here keeps
    // a reused cell from stacking the rings of earlier products.
    for (TTProgressTimer *ring : percentView->findChildren<TTProgressTimer *>(Qt::FindDirectChildrenOnly))
        delete ring;
    // Undoes the grey the fill gives a product that is no longer raising and the amount colour it
    // gives the rate: values go back to kValueText, captions and the badge to kCaptionText.
    for (QWidget *label : {static_cast<QWidget *>(productNameLabel.data()), static_cast<QWidget *>(annualYieldLabel.data()),
                           static_cast<QWidget *>(duringLabel.data())})
        invest::setTextColor(label, kit::theme::kValueText);
    for (QWidget *caption : {static_cast<QWidget *>(yearLabel.data()), static_cast<QWidget *>(duringMothLabel.data()),
                             static_cast<QWidget *>(percentTitleLabel.data()), static_cast<QWidget *>(dataTitleLabel.data()),
                             static_cast<QWidget *>(startAmountButton.data())})
        invest::setTextColor(caption, kit::theme::kCaptionText);
}

void VLKInvestTableViewCell::resizeEvent(QResizeEvent *event)
{
    platform::TableViewCell::resizeEvent(event);
    // Every child below belongs to the card, so coordinates are card-local and w is the card's
    // width; a 375-wide cell gives w 355, buttonLeft 243, a name label 205 wide and a badge from
    // 243 to 343, 12 from the card's right edge.
    const int w = width() - 20;
    view->setGeometry(0, 0, width(), height());
    backGroundView->setGeometry(10, 0, w, height());
    startImageView->setGeometry(12, 14, 16, 16);
    const int buttonLeft = w - 112;
    // A long name ends before the minimum amount instead of running under it.
    productNameLabel->setGeometry(34, 10, buttonLeft - 4 - 34, 24);
    annualYieldLabel->setGeometry(12, 40, w / 2, 36);
    // The caption keeps below the figure; a smaller distance (the small
    // screen's) does not pull it into the digits.
    yearLabel->setGeometry(12, 40 + 36 + std::max(0, yearDistance - 20), w / 2, 16);
    duringLabel->setGeometry(12, 98, 80, 22);
    duringMothLabel->setGeometry(12, 120, 110, 16);
    // The date column starts yearAndMonthlyDistance after the term column, at 132 with the default
    // 40 or 122 with the small screen's 30; its width is at most 90 and stops 4 before the ring,
    // e.g. min(90, 273 - 4 - 132) = 90 when w is 355.
    const int dateX = 12 + yearAndMonthlyDistance + 80;
    const int ringLeft = w - 12 - kRingSide;
    const int dateWidth = std::min(90, ringLeft - 4 - dateX);
    dateLabel->setGeometry(dateX, 98, dateWidth, 22);
    dataTitleLabel->setGeometry(dateX, 120, dateWidth, 16);
    // The ring sits from y 34 to 104 at the card's right edge, and its caption shares that left
    // edge just under it at 110.
    percentView->setGeometry(ringLeft, 34, kRingSide, kRingSide);
    percentTitleLabel->setGeometry(w - 12 - kRingSide, 110, kRingSide, 16);
    startAmountButton->setGeometry(buttonLeft, 10, 100, 22);
}
