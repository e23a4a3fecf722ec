#pragma once
// One page of the first-launch guide: the picture, centred and clipped to
// the page, the start button (last page) and the skip button (other pages).

#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace platform {
class ImageView;
class ImageButton;
} // namespace platform

class KSGuideViewCell final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KSGuideViewCell)
public:
    explicit KSGuideViewCell(QSize screenSize, QWidget *parent = nullptr);

    [[nodiscard]] platform::ImageView *imageView() const { return m_imageView; }
    // "开始使用".
    [[nodiscard]] QPushButton *button() const { return m_button; }
    // The skip button.
    [[nodiscard]] platform::ImageButton *deleteButton() const { return m_deleteButton; }

private:
    platform::ImageView *m_imageView;
    QPushButton *m_button;
    platform::ImageButton *m_deleteButton;
};
