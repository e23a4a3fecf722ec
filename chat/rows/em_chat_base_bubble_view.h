#pragma once
// The base of every message bubble: the model, the speech-bubble background
// (stretchable, by side), the fitted size, a class-level height for a model
// without a view, and a single tap that sends a router event. Geometry is in
// points; a bubble lays its children out whenever its size changes
// (layoutSubviews()).

#include "chat/model/chat_message_ext_keys.h"
#include "chat/model/message_model.h"
#include "chat/rows/uiimage_utils.h"

#include <QSizeF>
#include <QWidget>

namespace platform {
class TapGestureRecognizer;
}

namespace chat {

// The message's ext (none without a message).
[[nodiscard]] ChatMessageExtKeys::Ext extOf(const MessageModel &model);

class EMChatBaseBubbleView : public QWidget
{
    Q_OBJECT
public:
    explicit EMChatBaseBubbleView(QWidget *parent = nullptr);
    ~EMChatBaseBubbleView() override;

    [[nodiscard]] const MessageModelPtr &model() const { return m_model; }
    // Stores the model and sets the background by side; subclasses call it
    // first.
    virtual void setModel(const MessageModelPtr &model);

    // The fitted size for the model; the base keeps its current size.
    [[nodiscard]] virtual QSizeF sizeThatFits(QSizeF size) const;
    // Resizes to sizeThatFits() and remembers the exact (fractional) size.
    void sizeToFit();
    [[nodiscard]] QSizeF fittedSize() const { return m_fittedSize; }
    // The frame in points, fractional; setFrame() places the widget on the
    // pixels that cover it.
    void setFrame(const QRectF &frame);
    [[nodiscard]] QRectF frame() const { return m_frame; }

    [[nodiscard]] static double heightForBubbleWithObject(const MessageModel &model);

    // The single tap; the base sends "kRouterEventChatCellBubbleTapEventName".
    virtual void bubbleViewPressed(QPoint location);
    // Forwards to the progress slot, which nothing shows.
    void progress(double value) { m_progress = value; }

    // The speech-bubble background; null in bubbles that cut their content
    // into the bubble shape.
    StretchableImageView *backImageView = nullptr;

protected:
    [[nodiscard]] bool isSender() const { return m_model && m_model->isSender; }
    // Places the children for the current size; the base fills the bubble
    // with the background.
    virtual void layoutSubviews();
    void resizeEvent(QResizeEvent *event) override;
    // Sends `eventName` with {"message": model}.
    void sendEvent(const char *eventName);
    // Drops the background (picture and place bubbles).
    void removeBackImageView();

    MessageModelPtr m_model;

private:
    platform::TapGestureRecognizer *m_tap = nullptr;
    QSizeF m_fittedSize;
    QRectF m_frame;
    double m_progress = 0;
};

} // namespace chat
