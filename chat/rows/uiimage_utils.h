#pragma once
// The chat's picture helpers (`UIImage(Utils)`), stretchable pictures and the
// view that draws one (the bubbles' backgrounds, the input bar's).
//
// A stretchable picture keeps its caps: with a left cap width l and a top cap
// height t, the column after the left cap and the row after the top cap
// stretch, and everything else is drawn at its size (qDrawBorderPixmap with
// margins l, t, width - l - 1, height - t - 1).

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QWidget>

class QPainter;

namespace chat {

struct StretchableImage
{
    QImage image;
    int leftCapWidth = 0;
    int topCapHeight = 0;

    // The named picture with these caps (a null image when there is none).
    [[nodiscard]] static StretchableImage named(const QString &name, int leftCapWidth, int topCapHeight);
    [[nodiscard]] bool isNull() const { return image.isNull(); }
    // Draws it over `target`.
    void draw(QPainter &painter, const QRectF &target) const;
};

// A view that draws a stretchable picture over its whole rectangle; it lets
// the mouse through. Scaling is smooth unless switched off (the input bar's
// one-pixel top line stays sharp).
class StretchableImageView final : public QWidget
{
    Q_OBJECT
public:
    explicit StretchableImageView(QWidget *parent = nullptr);
    void setImage(const StretchableImage &image);
    [[nodiscard]] const StretchableImage &image() const { return m_image; }
    void setSmoothScaling(bool smooth);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    StretchableImage m_image;
    bool m_smooth = true;
};

class UIImageUtils
{
public:
    // A new picture of `size` with the stretchable picture drawn over all of it.
    [[nodiscard]] static QImage renderAtSize(const StretchableImage &image, QSize size);
    // `picture` cut to the shape of `mask` (its alpha): the picture is scaled
    // to cover the mask, centred, and what overflows is cut off. The result
    // has the mask's size; null when either is null.
    [[nodiscard]] static QImage maskWithImage(const QImage &picture, const QImage &mask);
    // The shape of `picture` filled with one colour.
    [[nodiscard]] static QImage maskWithColor(const QImage &picture, const QColor &color);
};

// The speech-bubble backgrounds: "duihua" for own messages (caps 5, 35) and
// "chat_receiver_bg" for received ones (caps 35, 35), and the same pictures
// with caps 10, 30 as the masks of pictures and places.
[[nodiscard]] StretchableImage bubbleBackground(bool isSender);
[[nodiscard]] StretchableImage bubbleMask(bool isSender);

} // namespace chat
