/*
 * Builds the invite-friends screen's widgets in fixed geometry computed from the screen size
 * passed in. The child widgets are public members, so the screens can fill them and connect them.
 * Anonymous helpers make separator lines, scaled icon labels and flat image buttons, with every
 * image taken from inviteImage by name. The constructors place everything once; only the
 * investments cell lays out its labels again on each resize. The pop-up's title shrinks its font
 * to fit before it is elided.
 */
#include "rewards/invite/invite_views.h"

#include "platform/kit/label.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"
#include "rewards/invite/invite_images.h"

#include <QFontMetrics>
#include <QFrame>
#include <algorithm>
#include <QResizeEvent>

namespace {

// A line is a plain widget filled by a style sheet. WA_StyledBackground is what lets a bare
// QWidget paint that background. toAlignedRect rounds outward, so a fractional frame grows to
// whole pixels.
QWidget *line(QWidget *parent, const QRectF &frame, const QColor &colour)
{
    auto *view = new QWidget(parent);
    view->setGeometry(frame.toAlignedRect());
    view->setAttribute(Qt::WA_StyledBackground);
    view->setStyleSheet(QStringLiteral("background:%1;").arg(kit::css(colour)));
    return view;
}

// One of the invitation's square icons, drawn at the size it is shown.
QLabel *iconLabel(QWidget *parent, const QString &name, const QRect &frame)
{
    QLabel *icon = kit::makeLabel({.parent = parent, .geometry = frame});
    // The pixmap is asked for at the frame's width; scaled contents then stretch it over the
    // frame's height too.
    icon->setPixmap(rewards::invite::inviteImage(name, frame.width()));
    icon->setScaledContents(true);
    return icon;
}

QPushButton *imageButton(QWidget *parent, const QString &name, const QString &image, QPoint centre, int side)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    // The button is placed by its centre: centre (60, 47) with side 80 gives a frame starting at
    // (20, 7).
    button->setGeometry(centre.x() - side / 2, centre.y() - side / 2, side, side);
    button->setFlat(true);
    // The sheet drops the border and the fill, so only the icon shows.
    button->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;}"));
    button->setIcon(QIcon(rewards::invite::inviteImage(image, side)));
    button->setIconSize(QSize(side, side));
    return button;
}

void whiteBackground(QWidget *view)
{
    // The attribute is set before the kit's background colour so that a plain QWidget paints it.
    view->setAttribute(Qt::WA_StyledBackground);
    kit::setBackgroundColor(view, Qt::white);
}

} // namespace

InviteView::InviteView(QSize screen, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("inviteView"));
    whiteBackground(this);
    const int w = screen.width();
    const int h = screen.height();
    // The top band is a third of the width tall, with column centres at W/6, W/2 and 5W/6. For W =
    // 375 this gives row 125, side 75 and y 46, so the icons span y 9 to 84.
    const int row = w / 3;
    const int side = w / 3 - 50;
    const int y = w / 8;
    inviteButton = imageButton(this, QStringLiteral("inviteButton"), QStringLiteral("addFriend"), {w / 6, y}, side);
    barcodeButton = imageButton(this, QStringLiteral("barcodeButton"), QStringLiteral("QRcode"), {w / 2, y}, side);
    // The third column is an image label; the code button created after it is stacked above it and
    // takes the taps.
    iconLabel(this, QStringLiteral("inviteCode"), QRect(5 * w / 6 - side / 2, y - side / 2, side, side))
        ->setObjectName(QStringLiteral("inviteCodeImage"));

    // The code button is 10 points larger than the image beneath it and shares its centre (85
    // against 75 for W = 375), so it covers the image fully.
    const int codeSide = w / 3 - 40;
    inviteNumberUIButton = new QPushButton(this);
    inviteNumberUIButton->setObjectName(QStringLiteral("inviteNumberUIButton"));
    inviteNumberUIButton->setGeometry(5 * w / 6 - codeSide / 2, y - codeSide / 2, codeSide, codeSide);
    inviteNumberUIButton->setFlat(true);
    // Its text is white so it shows over the image; no text is set here.
    inviteNumberUIButton->setStyleSheet(
        QStringLiteral("QPushButton{border:none;background:transparent;color:white;font-size:14px;}"));

    const char *const captions[] = {"邀请好友", "我的二维码", "我的邀请码"};
    // Each caption is 80 wide, centred on its column at (2k+1)W/6, in the 20 points just above the
    // separator.
    for (int k = 0; k < 3; ++k)
        kit::makeLabel({.parent = this, .text = QString::fromUtf8(captions[k]), .size = 14, .color = Qt::black,
                        .alignment = Qt::AlignCenter, .geometry = QRect((2 * k + 1) * w / 6 - 40, row - 20, 80, 20)});
    line(this, QRectF(0, row - 1, w, 1), kit::theme::kStrongSeparator);

    iconLabel(this, QStringLiteral("rulesInfo"), QRect(15, row + 10, 15, 15));
    kit::makeLabel({.parent = this, .text = QStringLiteral("规则说明"), .size = 17, .color = Qt::black,
                    .alignment = Qt::AlignLeft | Qt::AlignVCenter, .geometry = QRect(40, row + 5, 80, 30)});
    // The rules header takes the 40 points from row to row + 40, and its bottom line lies at row +
    // 39.
    line(this, QRectF(0, row + 39, w, 1), kit::theme::kStrongSeparator);

    deatilTextView = new QPlainTextEdit(this);
    deatilTextView->setObjectName(QStringLiteral("deatilTextView"));
    deatilTextView->setReadOnly(true);
    deatilTextView->setFrameShape(QFrame::NoFrame);
    // The rules text fills the rest of the height: for H = 667 and row 125 it is 492 tall,
    // starting at y 175.
    deatilTextView->setGeometry(10, row + 50, w - 20, h - row - 50);
    QFont font = deatilTextView->font();
    // Heights of exactly 667 and 568 get 14 and 13 pixels; any other height, larger or smaller,
    // gets 17.
    font.setPixelSize(h == 667 ? 14 : h == 568 ? 13 : 17);
    deatilTextView->setFont(font);
    deatilTextView->setStyleSheet(
        QStringLiteral("QPlainTextEdit{color:%1;background:white;}").arg(kit::css(kit::theme::kHintText)));
}

InviteListTitleView::InviteListTitleView(QSize screen, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("inviteListTitleView"));
    whiteBackground(this);
    const int w = screen.width();
    const char *const icons[] = {"friend", "voucher", "cash"};
    QLabel *counters[3] = {};
    // Each of the three cells is W/3 wide and holds an icon and a counter label. The labels reach
    // the members below in the order of the icons.
    for (int k = 0; k < 3; ++k) {
        auto *cell = new QWidget(this);
        cell->setGeometry(k * w / 3, 5, w / 3, 20);
        iconLabel(cell, QString::fromLatin1(icons[k]), QRect(10, 2, 15, 15));
        counters[k] = kit::makeLabel({.parent = cell, .size = 12, .color = Qt::black,
                                      .alignment = Qt::AlignLeft | Qt::AlignVCenter,
                                      .geometry = QRect(35, 0, w / 4, 20)});
    }
    friendNumberLabel = counters[0];
    friendNumberLabel->setObjectName(QStringLiteral("friendNumberLabel"));
    registerAwardNumberLabel = counters[1];
    registerAwardNumberLabel->setObjectName(QStringLiteral("registerAwardNumberLabel"));
    investAwardNumberLabel = counters[2];
    investAwardNumberLabel->setObjectName(QStringLiteral("investAwardNumberLabel"));

    auto *header = new QWidget(this);
    header->setGeometry(10, 35, w - 20, 40);
    // Five columns of (W - 20)/5 each; integer division can leave up to four points unused at the
    // right edge.
    const int width = (w - 20) / 5;
    const char *const titles[] = {"好友用户名", "注册时间", "代金券(元)", "现金(元)", "投资详情"};
    // Neighbours overlap by one pixel so that they share one border line,
    // at k * width: where the rows draw their column lines.
    for (int k = 0; k < 5; ++k) {
        QLabel *title = kit::makeLabel({.parent = header, .text = QString::fromUtf8(titles[k]), .size = 12,
                                        .color = Qt::black, .alignment = Qt::AlignCenter,
                                        .geometry = QRect(k * width, 0, width + (k < 4 ? 1 : 0), 30)});
        title->setStyleSheet(QStringLiteral("border:1px solid %1;").arg(kit::css(kit::theme::kTableRule)));
    }
}

InvitListTableViewCell::InvitListTableViewCell(int screenWidth, QWidget *parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    setSelectionStyle(SelectionStyle::None);
    // This uses the same width formula as the header, so the lines drawn at k * width meet the
    // header's borders.
    const int width = (screenWidth - 20) / 5;
    QLabel *columns[5] = {};
    for (int k = 0; k < 5; ++k) {
        columns[k] = kit::makeLabel({.parent = contentView(), .size = 10, .color = kit::theme::kHintText,
                                     .alignment = Qt::AlignCenter, .geometry = QRect(k * width, 0, width, 40)});
        // Only the inner dividers are drawn, with none before the first column; the bottom line
        // below closes the row.
        if (k > 0)
            line(contentView(), QRectF(k * width, 0, 1, 40), kit::theme::kTableRule);
    }
    // The row's own separator, from edge to edge (the list draws none).
    line(contentView(), QRectF(0, 39, 5 * width, 1), kit::theme::kTableRule);
    userfriend_nameLabel = columns[0];
    addtimeLable = columns[1];
    register_awardLabel = columns[2];
    invest_awardLabel = columns[3];
    // The last column is a label coloured as a link; it has no click handling of its own.
    pressButton = columns[4];
    kit::setPlainText(pressButton, QStringLiteral("【点击查看】"));
    kit::setTextColor(pressButton, kit::theme::kAlert);
}

InviteFriendAlertView::InviteFriendAlertView(QSize screen, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("inviteFriendAlertView"));
    // The pop-up is sized to the whole screen given, so the backdrop lies under the card
    // everywhere.
    resize(screen);
    // A palette, not a style sheet: a sheet here would style the investments
    // table too.
    kit::setBackgroundColor(this, kit::theme::kSheetBackdrop);
    // The white card keeps 10 points at each side and 50 above and below: for 375 x 667 it is 355
    // x 567 at (10, 50).
    const int bw = screen.width() - 20;
    const int bh = screen.height() - 100;
    backView = new QWidget(this);
    backView->setObjectName(QStringLiteral("backView"));
    backView->setGeometry(10, 50, bw, bh);
    backView->setAttribute(Qt::WA_StyledBackground);
    // The ID selector limits this sheet to the card itself, so its children keep their own look.
    backView->setStyleSheet(QStringLiteral("#backView{background:white;border-radius:5px;}"));
    iconLabel(backView, QStringLiteral("friend"), QRect(20, 20, 20, 20));
    titleLable = kit::makeLabel({.parent = backView, .size = kTitlePixels, .color = Qt::black,
                                 .alignment = Qt::AlignLeft | Qt::AlignVCenter,
                                 .geometry = QRect(50, 20, bw - 60, 20)});
    titleLable->setObjectName(QStringLiteral("titleLable"));
    line(backView, QRectF(0, 55, bw, 1), kit::theme::kSeparator);
    titleView = new QWidget(backView);
    titleView->setGeometry(10, 70, bw - 20, 30);
    const char *const titles[] = {"投资项目", "投资时间", "投资金额（元）"};
    // The header columns are (bw - 20)/3 wide, 111 for bw 355, inside a header inset 10 on each
    // side.
    const int third = (bw - 20) / 3;
    for (int k = 0; k < 3; ++k) {
        QLabel *title = kit::makeLabel({.parent = titleView, .text = QString::fromUtf8(titles[k]), .size = 13,
                                        .color = Qt::black, .alignment = Qt::AlignCenter,
                                        .geometry = QRect(k * third, 0, third, 30)});
        title->setStyleSheet(QStringLiteral("background:%1;").arg(kit::css(kit::theme::kTableHeaderBackground)));
    }
    enterButton = new QPushButton(QStringLiteral("确定"), backView);
    enterButton->setObjectName(QStringLiteral("enterButton"));
    // The button ends 5 points above the card's bottom edge: it starts at bh - 55 and is 50 tall.
    enterButton->setGeometry(10, bh - 55, bw - 20, 50);
    enterButton->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:5px;"
                                              "font-size:17px;}")
                                   .arg(kit::css(kit::theme::kAccent)));
}

void InviteFriendAlertView::setTitle(const QString &title)
{
    // A long name first gets a smaller font, then an ellipsis: never a
    // character cut in half at the edge.
    QFont font = titleLable->font();
    int pixels = kTitlePixels;
    font.setPixelSize(pixels);
    // The font shrinks one pixel per pass and stops at kSmallestTitlePixels, even if the text
    // still overflows; elision then cuts the rest. A title that fits at 15 keeps 15.
    while (pixels > kSmallestTitlePixels && QFontMetrics(font).horizontalAdvance(title) > titleLable->width())
        font.setPixelSize(--pixels);
    titleLable->setFont(font);
    kit::setPlainText(titleLable, QFontMetrics(font).elidedText(title, Qt::ElideRight, titleLable->width()));
    // The tooltip carries the full title whenever the label shows an elided one.
    titleLable->setToolTip(title);
}

FriendBorrowDetialListTableViewCell::FriendBorrowDetialListTableViewCell(int screenWidth, QWidget *parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent), m_width(screenWidth)
{
    setSelectionStyle(SelectionStyle::None);
    borrowTitleLabel = kit::makeLabel({.parent = contentView(), .size = 12, .color = kit::theme::kHintText,
                                       .alignment = Qt::AlignLeft | Qt::AlignVCenter, .geometry = {}});
    borrowTimeLabel = kit::makeLabel({.parent = contentView(), .size = 12, .color = kit::theme::kHintText,
                                      .alignment = Qt::AlignCenter, .geometry = {}});
    borrowMoneyLabel = kit::makeLabel({.parent = contentView(), .size = 12, .color = kit::theme::kHintText,
                                       .alignment = Qt::AlignCenter, .geometry = {}});
}

void FriendBorrowDetialListTableViewCell::resizeEvent(QResizeEvent *event)
{
    platform::TableViewCell::resizeEvent(event);
    // Each third is (W - 40)/3, 111 for W = 375. The title starts 5 points in and is 5 narrower,
    // so it stays inside its third.
    const int third = (m_width - 40) / 3;
    // The labels leave the bottom pixel free; the clamp keeps the height at 0 when a cell is
    // resized to nothing.
    const int height = std::max(0, event->size().height() - 1);
    borrowTitleLabel->setGeometry(5, 0, third - 5, height);
    borrowTimeLabel->setGeometry(third, 0, third, height);
    borrowMoneyLabel->setGeometry(2 * third, 0, third, height);
}

namespace rewards::invite {

QWidget *investmentsHeader(int tableWidth)
{
    // The header has no parent, so the caller has to give it one or delete it.
    auto *header = new QWidget;
    header->resize(tableWidth, 30);
    whiteBackground(header);
    const char *const titles[] = {"投资项目", "投资时间", "投资金额(元)"};
    const int third = tableWidth / 3;
    // One border image is loaded once and scaled into all three frames.
    const QPixmap border = inviteImage(QStringLiteral("tittleBorder"));
    for (int k = 0; k < 3; ++k) {
        QLabel *frame = kit::makeLabel({.parent = header, .geometry = QRect(k * third, 0, third, 30)});
        frame->setPixmap(border);
        frame->setScaledContents(true);
        // Each title is inset 5 inside its frame so the border image shows around it.
        kit::makeLabel({.parent = frame, .text = QString::fromUtf8(titles[k]), .size = 14,
                        .color = kit::theme::kText, .alignment = Qt::AlignCenter,
                        .geometry = QRect(5, 5, third - 10, 20)});
    }
    return header;
}

} // namespace rewards::invite
