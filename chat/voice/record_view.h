#pragma once
// DXRecordView: the overlay the chat screen shows while the hold-to-talk
// button is held: a level meter animated from the recorder's peak every
// 0.05 s, and a line that says how to cancel (red while the finger is
// outside the button).

#include <QString>
#include <QWidget>
#include <functional>

class QLabel;

namespace platform {
class ImageView;
}

namespace chat {

class DXRecordView final : public QWidget
{
    Q_OBJECT
public:
    // The meter comes from the shared EMCDDeviceManager unless `meter` is given.
    explicit DXRecordView(QWidget *parent = nullptr, std::function<double()> meter = {});
    ~DXRecordView() override;

    void recordButtonTouchDown();
    void recordButtonDragOutside();
    void recordButtonDragInside();
    void recordButtonTouchUpInside();
    void recordButtonTouchUpOutside();
    // Shows the meter picture for the recorder's level now.
    void setVoiceImage();

    // "VoiceSearchFeedback001" for a level of 0 or less, else 002 to 020 by
    // the thresholds 0.05, 0.10, ... 0.90 ("greater than").
    [[nodiscard]] static QString imageNameForMeter(double meter);
    // The picture shown now, by name.
    [[nodiscard]] QString imageName() const { return m_imageName; }
    [[nodiscard]] bool isAnimating() const { return m_timer != 0; }

private:
    void showImage(const QString &name);
    void stopTimer();

    std::function<double()> m_meter;
    QWidget *m_background = nullptr;
    platform::ImageView *_recordAnimationView = nullptr;
    QLabel *_textLabel = nullptr;
    quint64 m_timer = 0;
    QString m_imageName;
};

} // namespace chat
