#pragma once
// The more panel of the chat's input bar: the camera and photo entries,
// centred with equal outer margins, each a 60-point picture button over a
// caption. A location entry is built as well but not shown: visitors send
// no locations. The chat screen is the delegate and opens the picker or
// the camera. The panel is 100 points high whatever frame it is made with.

#include <QRectF>
#include <QWidget>

class QLabel;

namespace chat {

class BarButton;
class DXChatBarMoreView;

// All required.
class DXChatBarMoreViewDelegate
{
public:
    virtual ~DXChatBarMoreViewDelegate() = default;
    virtual void moreViewTakePicAction(DXChatBarMoreView *moreView) = 0;
    virtual void moreViewPhotoAction(DXChatBarMoreView *moreView) = 0;
    virtual void moreViewLocationAction(DXChatBarMoreView *moreView) = 0;
};

class DXChatBarMoreView final : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kHeight = 100;

    // `type` is not used.
    DXChatBarMoreView(const QRectF &frame, int type, QWidget *parent = nullptr);

    // Not owned; the chat screen clears it when it goes.
    void setDelegate(DXChatBarMoreViewDelegate *delegate) { m_delegate = delegate; }
    [[nodiscard]] DXChatBarMoreViewDelegate *delegate() const { return m_delegate; }

    [[nodiscard]] BarButton *takePicButton() const { return m_takePicButton; }
    [[nodiscard]] BarButton *photoButton() const { return m_photoButton; }
    // Built, not added to the panel.
    [[nodiscard]] BarButton *locationButton() const { return m_locationButton; }

    // The entries' frames for the panel's width: the camera's, the photo's
    // (the location's is the photo's).
    [[nodiscard]] QRectF takePicFrame() const;
    [[nodiscard]] QRectF photoFrame() const;

    void takePicAction();
    void photoAction();
    void locationAction();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutEntries();

    DXChatBarMoreViewDelegate *m_delegate = nullptr;
    BarButton *m_takePicButton = nullptr;
    BarButton *m_photoButton = nullptr;
    BarButton *m_locationButton = nullptr;
    QLabel *m_takePicLabel = nullptr;
    QLabel *m_photoLabel = nullptr;
    QLabel *m_locationLabel = nullptr;
};

} // namespace chat
