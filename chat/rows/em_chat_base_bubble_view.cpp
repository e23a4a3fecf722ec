/*
 * Base bubble widget. It holds the model and keeps the stretchable background covering the whole
 * widget. A single tap becomes a router event that carries the model. It also keeps a fractional
 * frame, rounded outward to pixels. Subclasses override sizeThatFits() and layoutSubviews(); both
 * setFrame() and every resize end in layoutSubviews().
 */
#include "chat/rows/em_chat_base_bubble_view.h"

#include "chat/rows/router.h"
#include "platform/ui/tap_gesture.h"

#include <cmath>

namespace chat {

ChatMessageExtKeys::Ext extOf(const MessageModel &model)
{
    // A model without a message has no ext.
    return model.message ? model.message->ext : std::nullopt;
}

EMChatBaseBubbleView::EMChatBaseBubbleView(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    backImageView = new StretchableImageView(this);
    // A click on a button inside the bubble is the button's, no tap
    // (platform/ui/gesture_arena.h).
    m_tap = new platform::TapGestureRecognizer(
        this, [this](platform::TapGestureRecognizer *tap) { bubbleViewPressed(tap->locationInView()); });
}

EMChatBaseBubbleView::~EMChatBaseBubbleView() = default;

void EMChatBaseBubbleView::setModel(const MessageModelPtr &model)
{
    m_model = model;
    // The background is picked by side; a null model counts as received.
    if (backImageView)
        backImageView->setImage(bubbleBackground(isSender()));
}

QSizeF EMChatBaseBubbleView::sizeThatFits(QSizeF) const
{
    // Before any frame has been set, this falls back to the widget's current pixel size.
    return m_frame.isValid() ? m_frame.size() : QSizeF(size());
}

void EMChatBaseBubbleView::sizeToFit()
{
    m_fittedSize = sizeThatFits(QSizeF());
    // The top-left corner stays where it was; only the size changes.
    setFrame(QRectF(m_frame.topLeft(), m_fittedSize));
}

void EMChatBaseBubbleView::setFrame(const QRectF &frame)
{
    m_frame = frame;
    // Floors the left and top and ceils the right and bottom, so the pixels cover the fractional
    // frame. For example, x 10.4 with width 20.2 ends at 30.6, and the widget spans pixels 10 to
    // 30, width 21.
    const QRect pixels(QPoint(int(std::floor(frame.left())), int(std::floor(frame.top()))),
                       QPoint(int(std::ceil(frame.right())) - 1, int(std::ceil(frame.bottom())) - 1));
    setGeometry(pixels);
    // A bubble not shown yet gets its resize event only when shown.
    layoutSubviews();
}

double EMChatBaseBubbleView::heightForBubbleWithObject(const MessageModel &)
{
    return 30;
}

void EMChatBaseBubbleView::bubbleViewPressed(QPoint)
{
    sendEvent(kRouterEventChatCellBubbleTapEventName);
}

void EMChatBaseBubbleView::layoutSubviews()
{
    if (backImageView)
        backImageView->setGeometry(rect());
}

void EMChatBaseBubbleView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void EMChatBaseBubbleView::sendEvent(const char *eventName)
{
    routerEventWithName_userInfo(this, eventName, routerUserInfo(m_model));
}

void EMChatBaseBubbleView::removeBackImageView()
{
    // The null checks in setModel() and layoutSubviews() then skip the background.
    delete backImageView;
    backImageView = nullptr;
}

} // namespace chat
