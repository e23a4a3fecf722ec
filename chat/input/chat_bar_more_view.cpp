/*
 * Builds the input bar's more panel: camera, photo and location picture buttons, each with a
 * caption below it, with the location pair hidden. A release inside a button calls the matching
 * delegate method, if a delegate is set. The button frames are worked out from the panel's current
 * width and recomputed on every resize.
 */
#include "chat/input/chat_bar_more_view.h"

#include "chat/core/chat_strings.h"
#include "chat/input/bar_button.h"
#include "platform/kit/label.h"
#include "platform/kit/theme.h"

#include <QLabel>

namespace chat {

namespace {

constexpr double kButtonSize = 60;
constexpr double kButtonTop = 10;
constexpr double kLabelHeight = 20;

BarButton *entryButton(const char *name, const char *image, QWidget *parent)
{
    auto *button = new BarButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setImageName(BarButton::State::Normal, QString::fromLatin1(image));
    // The highlighted picture is the normal name followed by "Selected".
    button->setImageName(BarButton::State::Highlighted, QString::fromLatin1(image) + QStringLiteral("Selected"));
    return button;
}

QLabel *caption(const char *key, QWidget *parent)
{
    return kit::makeLabel({.parent = parent, .text = localizedString(key), .size = 14,
                           .color = kit::theme::kChatCaptionText, .alignment = Qt::AlignCenter});
}

} // namespace

DXChatBarMoreView::DXChatBarMoreView(const QRectF &frame, int type, QWidget *parent) : QWidget(parent)
{
    Q_UNUSED(type);
    setObjectName(QStringLiteral("DXChatBarMoreView"));
    // The frame is rounded to whole pixels; its height is replaced just below.
    setGeometry(QRectF(frame.x(), frame.y(), frame.width(), frame.height()).toRect());

    m_takePicButton = entryButton("takePicButton", "chatBar_colorMore_camera", this);
    connect(m_takePicButton, &BarButton::touchUpInside, this, &DXChatBarMoreView::takePicAction);
    m_takePicLabel = caption("message.camera", this);

    m_photoButton = entryButton("photoButton", "chatBar_colorMore_photo", this);
    connect(m_photoButton, &BarButton::touchUpInside, this, &DXChatBarMoreView::photoAction);
    m_photoLabel = caption("message.image", this);

    // Built but never shown: visitors send no locations.
    m_locationButton = entryButton("locationButton", "chatBar_colorMore_location", this);
    m_locationButton->hide();
    connect(m_locationButton, &BarButton::touchUpInside, this, &DXChatBarMoreView::locationAction);
    m_locationLabel = caption("message.location", this);
    m_locationLabel->hide();

    layoutEntries();
    // The panel's own height.
    resize(width(), int(kHeight));
}

QRectF DXChatBarMoreView::takePicFrame() const
{
    // The width is split as if for four 60-point buttons and five equal gaps, with the camera in
    // the second slot. For a width of 320, gap = (320 − 240) / 5 = 16, so the camera's x = 32 + 60
    // = 92 and the photo's x = 48 + 120 = 168, leaving 92 points on each side.
    const double gap = (width() - 4 * kButtonSize) / 5;
    return {2 * gap + kButtonSize, kButtonTop, kButtonSize, kButtonSize};
}

QRectF DXChatBarMoreView::photoFrame() const
{
    const double gap = (width() - 4 * kButtonSize) / 5;
    return {3 * gap + 2 * kButtonSize, kButtonTop, kButtonSize, kButtonSize};
}

void DXChatBarMoreView::takePicAction()
{
    // With no delegate set, the tap does nothing.
    if (m_delegate)
        m_delegate->moreViewTakePicAction(this);
}

void DXChatBarMoreView::photoAction()
{
    if (m_delegate)
        m_delegate->moreViewPhotoAction(this);
}

void DXChatBarMoreView::locationAction()
{
    if (m_delegate)
        m_delegate->moreViewLocationAction(this);
}

void DXChatBarMoreView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutEntries();
}

void DXChatBarMoreView::layoutEntries()
{
    const auto place = [](BarButton *button, QLabel *label, const QRectF &frame) {
        button->setGeometry(frame.toRect());
        // The caption sits directly under its button, at the same width and 20 points high.
        label->setGeometry(QRectF(frame.x(), frame.bottom(), frame.width(), kLabelHeight).toRect());
    };
    place(m_takePicButton, m_takePicLabel, takePicFrame());
    place(m_photoButton, m_photoLabel, photoFrame());
    // The hidden location entry shares the photo's frame, so it needs no slot of its own.
    place(m_locationButton, m_locationLabel, photoFrame());
}

} // namespace chat
