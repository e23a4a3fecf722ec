/*
 * Drives the recording overlay. A timer started on touch-down polls the meter function every 50
 * ms, maps the level to one of twenty picture names and shows that picture, drawing a fallback
 * when the resource has none. The drag callbacks only swap the cancel hint's text and colour.
 * Either touch-up, and the destructor, cancel the timer. showImage skips a name it already shows,
 * so an unchanged level costs no image load.
 */
#include "chat/voice/record_view.h"

#include "chat/core/chat_strings.h"
#include "chat/voice/device_manager.h"
#include "platform/core/scheduler.h"
#include "platform/kit/image_named.h"
#include "platform/kit/label.h"
#include "platform/kit/theme.h"
#include "platform/ui/image_view.h"

#include <QLabel>
#include <QPainter>

#include <array>

namespace chat {

namespace {

constexpr qint64 kMeterIntervalMs = 50;

QString upCancelText()
{
    return localizedString("message.toolBar.record.upCancel");
}

QString loosenCancelText()
{
    return localizedString("message.toolBar.record.loosenCancel");
}

// The meter picture when the resources have none: a microphone and `level`
// of 19 bars lit.
QImage paintedMeter(int level)
{
    // The canvas size is fixed; the image view scales it to fit, so only the proportions matter.
    QImage image(QSize(130, 160), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(30, 30, 34, 62), 17, 17);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(20, 50, 54, 60), 180 * 16, 180 * 16);
    p.drawLine(QPointF(47, 110), QPointF(47, 128));
    p.drawLine(QPointF(32, 128), QPointF(62, 128));
    p.setPen(Qt::NoPen);
    // Bars are drawn from the bottom up: bar 0 sits at y 128, and each bar is 5.2 px higher and
    // 1.4 px wider than the one below. With level 5, bars 0 to 4 are white and the rest take the
    // idle colour.
    for (int bar = 0; bar < 19; ++bar) {
        p.setBrush(bar < level ? QColor(Qt::white) : kit::theme::kLevelIdle);
        const double y = 128 - bar * 5.2;
        p.drawRect(QRectF(84, y, 10 + bar * 1.4, 3));
    }
    return image;
}

} // namespace

DXRecordView::DXRecordView(QWidget *parent, std::function<double()> meter) : QWidget(parent), m_meter(std::move(meter))
{
    setObjectName(QStringLiteral("DXRecordView"));
    resize(150, 170);
    // Without an injected meter, the level is read from the shared device manager at each tick.
    if (!m_meter)
        m_meter = [] { return EMCDDeviceManager::sharedInstance().emPeekRecorderVoiceMeter(); };

    m_background = new QWidget(this);
    m_background->setGeometry(rect());
    m_background->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 5px;").arg(kit::css(kit::theme::kRecordingBackground)));

    _recordAnimationView = new platform::ImageView(this);
    _recordAnimationView->setObjectName(QStringLiteral("_recordAnimationView"));
    _recordAnimationView->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    _recordAnimationView->setGeometry(10, 0, width() - 20, height() - 10);

    _textLabel = kit::makeLabel({.parent = this, .name = "_textLabel", .text = upCancelText(), .size = 13,
                                 .alignment = Qt::AlignCenter, .geometry = QRect(5, height() - 30, width() - 10, 25)});
    // Starts in the inside state, so the hint text and the transparent style are set before the
    // overlay is first shown.
    recordButtonDragInside();
    // m_imageName starts empty, so this first call is never skipped and the silent picture appears
    // at once.
    showImage(imageNameForMeter(0));
}

DXRecordView::~DXRecordView()
{
    stopTimer();
}

QString DXRecordView::imageNameForMeter(double meter)
{
    // 1 stands for silence. Any positive level starts at 2 and gains one per threshold it exceeds:
    // 0.33 exceeds the six thresholds 0.05 to 0.30 and gives 8, so VoiceSearchFeedback008.
    // Anything above 0.90 gives 20.
    int n = 1;
    if (meter > 0) {
        static constexpr std::array<double, 18> kThresholds{0.05, 0.10, 0.15, 0.20, 0.25, 0.30, 0.35, 0.40, 0.45,
                                                            0.50, 0.55, 0.60, 0.65, 0.70, 0.75, 0.80, 0.85, 0.90};
        n = 2;
        for (const double threshold : kThresholds) {
            if (meter > threshold)
                ++n;
        }
    }
    // The number is zero-padded to three digits, which showImage relies on when it reads it back.
    return QStringLiteral("VoiceSearchFeedback%1").arg(n, 3, 10, QLatin1Char('0'));
}

void DXRecordView::recordButtonTouchDown()
{
    recordButtonDragInside();
    // Any running timer is cancelled first, so a repeated touch-down never leaves two tickers.
    stopTimer();
    m_timer = platform::Scheduler::instance().every(kMeterIntervalMs, this, [this] { setVoiceImage(); });
}

void DXRecordView::recordButtonDragOutside()
{
    _textLabel->setText(loosenCancelText());
    _textLabel->setStyleSheet(
        QStringLiteral("color: white; background: %1; border-radius: 5px;").arg(kit::css(kit::theme::kAlert)));
}

void DXRecordView::recordButtonDragInside()
{
    _textLabel->setText(upCancelText());
    _textLabel->setStyleSheet(QStringLiteral("color: white; background: transparent; border-radius: 5px;"));
}

void DXRecordView::recordButtonTouchUpInside()
{
    stopTimer();
}

void DXRecordView::recordButtonTouchUpOutside()
{
    stopTimer();
}

void DXRecordView::setVoiceImage()
{
    showImage(imageNameForMeter(m_meter()));
}

void DXRecordView::showImage(const QString &name)
{
    // Skipping an unchanged name avoids reloading the same image on every 50 ms tick.
    if (name == m_imageName)
        return;
    m_imageName = name;
    QImage image = kit::imageNamed(name).toImage();
    if (image.isNull())
        image = paintedMeter(name.right(3).toInt() - 1);
    _recordAnimationView->setImage(image);
}

void DXRecordView::stopTimer()
{
    if (m_timer)
        platform::Scheduler::instance().cancel(std::exchange(m_timer, 0));
}

} // namespace chat
