/*
 * Builds an alert card sized as proportions of the given frame. A dimming backdrop covers the
 * frame, and a card sits inset an eighth from the sides and a fifth from the top. Inside the card
 * are an image, three labels, two buttons and two divider lines. The constructor only lays out and
 * styles; the static configure function creates the view, fills image and texts, and chooses
 * between the title-and-content pair and the single centre line.
 */
#include "app/views/custom_alert_view.h"

#include "platform/kit/label.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"
#include "platform/ui/image_view.h"

#include <QLabel>
#include <QPushButton>

namespace {

QLabel *centredLabel(QWidget *parent, const QColor &colour, int pixelSize)
{
    QLabel *label = kit::makeLabel({.parent = parent, .alignment = Qt::AlignCenter});
    label->setStyleSheet(QStringLiteral("color: %1;").arg(kit::css(colour)));
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    return label;
}

QWidget *lineIn(QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setStyleSheet(QStringLiteral("background-color: %1;").arg(kit::css(kit::theme::kAlertLine)));
    return line;
}

} // namespace

CustomAlertView::CustomAlertView(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    setGeometry(frame);
    const double W = frame.width();
    const double H = frame.height();
    backgroundView = new QWidget(this);
    backgroundView->setGeometry(0, 0, int(W), int(H));
    backgroundView->setStyleSheet(QStringLiteral("background-color: %1;").arg(kit::css(kit::theme::kBackdrop)));

    card = new QWidget(backgroundView);
    // Example: a 320×480 frame gives a card at (40, 96) sized 240×160.
    card->setGeometry(int(W / 8), int(H / 5), int(W * 3 / 4), int(H / 3));
    const double w = card->width();
    const double h = card->height();
    // The corner radius scales with the card width: 240 / 16 gives 15 px.
    card->setStyleSheet(QStringLiteral("background-color: white; border-radius: %1px;").arg(w / 16));

    titleImageView = new platform::ImageView(card);
    // The image fills the top three fifths (96 of 160), so the title label placed at h/2 (80) lies
    // over its lower edge.
    titleImageView->setGeometry(0, 0, int(w), int(h * 3 / 5));
    titleImageView->setCornerRadius(5);
    titleLabel = centredLabel(card, Qt::black, 24);
    titleLabel->setGeometry(0, int(h / 2), int(w), int(h * 3 / 20));
    contentLabel = centredLabel(card, kit::theme::kAlertMessageText, 16);
    contentLabel->setGeometry(0, int(h * 13 / 20), int(w), int(h * 3 / 20));
    centerLabel = centredLabel(card, Qt::black, 24);
    // The centre line occupies the band between the title and content rows; only it, or the title
    // and content pair, is shown.
    centerLabel->setGeometry(0, int(h * 11 / 20), int(w), int(h / 10));
    lineView = lineIn(card);
    lineView->setGeometry(0, int(h * 4 / 5), int(w), 1);
    leftButton = new QPushButton(card);
    leftButton->setGeometry(0, int(h * 4 / 5), int(w / 2), int(h / 5));
    leftButton->setStyleSheet(
        QStringLiteral("color: %1; background: transparent; border: none;").arg(kit::css(kit::theme::kAlert)));
    lineView1 = lineIn(card);
    // The vertical divider straddles the middle. For w = 240 it starts at int(119.5) = 119, and
    // the right button at int(120.5) = 120.
    lineView1->setGeometry(int(w / 2 - 0.5), leftButton->y(), 1, int(h / 5));
    rightButton = new QPushButton(card);
    rightButton->setGeometry(int(w / 2 + 0.5), int(h * 4 / 5), int(w / 2), int(h / 5));
    rightButton->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;")
                                   .arg(kit::css(kit::theme::kAlertCancelText)));
}

CustomAlertView *
CustomAlertView::configureAlertViewWithFrame_titleImageView_titleLabel_contentLabel_centerLabel_leftBtn_rightBtn(
    const QRect &frame, const QImage &titleImage, const QString &title, const QString &content,
    const QString &center, const QString &leftTitle, const QString &rightTitle, QWidget *parent)
{
    auto *alert = new CustomAlertView(frame, parent);
    alert->titleImageView->setImage(titleImage);
    kit::setPlainText(alert->titleLabel, title);
    kit::setPlainText(alert->contentLabel, content);
    kit::setPlainText(alert->centerLabel, center);
    // Both title and content must be non-empty for the two-line layout. Otherwise only the centre
    // text shows, even when one of the two is set.
    const bool twoLines = !title.isEmpty() && !content.isEmpty();
    alert->centerLabel->setVisible(!twoLines);
    alert->titleLabel->setVisible(twoLines);
    alert->contentLabel->setVisible(twoLines);
    kit::setButtonTitle(alert->leftButton, leftTitle);
    kit::setButtonTitle(alert->rightButton, rightTitle);
    return alert;
}
