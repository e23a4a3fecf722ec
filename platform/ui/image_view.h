#pragma once
// Widgets that show a picture the way the phone platform's image view and a
// button's background image do; the image loader fills both from URLs.

#include <QImage>
#include <QPushButton>
#include <QWidget>

namespace platform {

class ImageView : public QWidget
{
    Q_OBJECT
public:
    enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center };

    explicit ImageView(QWidget *parent = nullptr);
    explicit ImageView(const QImage &image, QWidget *parent = nullptr);

    void setImage(const QImage &image);
    [[nodiscard]] QImage image() const { return m_image; }
    void setContentMode(ContentMode mode);
    [[nodiscard]] ContentMode contentMode() const { return m_contentMode; }
    // Rounded corners clip the picture.
    void setCornerRadius(double radius);
    [[nodiscard]] double cornerRadius() const { return m_cornerRadius; }
    void setClipsToBounds(bool clips);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
    ContentMode m_contentMode = ContentMode::ScaleToFill;
    double m_cornerRadius = 0;
    bool m_clips = true;
};

// A push button whose background image, when set, is stretched over the
// whole button under its title.
class ImageButton : public QPushButton
{
    Q_OBJECT
public:
    explicit ImageButton(QWidget *parent = nullptr);
    explicit ImageButton(const QString &title, QWidget *parent = nullptr);

    void setBackgroundImage(const QImage &image);
    [[nodiscard]] QImage backgroundImage() const { return m_background; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_background;
};

} // namespace platform
