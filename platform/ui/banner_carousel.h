#pragma once
// The banner carousel: an endless pager of pictures from addresses with page
// dots and a tap callback. Pages follow each other in a ring (the page after
// the last is the first). Automatic scrolling moves one page on each tick of
// platform::Scheduler with the carousel as receiver, so it stops with the
// view; a drag by hand moves one page and starts the interval again. A tap
// reports the page on show. The pictures come through the image loader; a
// page whose picture has not arrived shows the placeholder.

#include <QImage>
#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>

class QPainter;

namespace platform {

class BannerCarousel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BannerCarousel)
public:
    enum class PageControlAlignment { Center, Right };
    using TapHandler = std::function<void(int index)>;

    explicit BannerCarousel(QWidget *parent = nullptr);
    ~BannerCarousel() override;

    // Replaces the pages (back to the first) and restarts the interval.
    void setImageURLs(const QStringList &urls);
    [[nodiscard]] QStringList imageURLs() const { return m_urls; }
    void setPlaceholderImage(const QImage &image);
    // Seconds between automatic moves; 0 switches them off. Only a carousel
    // of more than one page moves.
    void setAutoScrollTimeInterval(double seconds);
    [[nodiscard]] double autoScrollTimeInterval() const { return m_interval; }
    [[nodiscard]] bool isAutoScrolling() const { return m_timer != 0; }
    void setPageControlAlignment(PageControlAlignment alignment);
    [[nodiscard]] PageControlAlignment pageControlAlignment() const { return m_alignment; }

    [[nodiscard]] int numberOfPages() const { return int(m_urls.size()); }
    [[nodiscard]] int currentIndex() const { return m_current; }
    // The picture of the page on show (the placeholder until it arrives).
    [[nodiscard]] QImage currentImage() const;
    // Moves around the ring; with no pages nothing happens.
    void scrollToNext();
    void scrollToPrevious();

    void setTapHandler(TapHandler handler) { m_onTap = std::move(handler); }

Q_SIGNALS:
    void didSelectItemAtIndex(int index);
    void currentIndexChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    static void drawPage(QPainter &painter, const QRectF &target, const QImage &image);

    void restartTimer();
    void stopTimer();
    void setCurrent(int index);

    QStringList m_urls;
    QList<QImage> m_images;
    QImage m_placeholder;
    double m_interval = 0;
    quint64 m_timer = 0;
    int m_current = 0;
    PageControlAlignment m_alignment = PageControlAlignment::Center;
    TapHandler m_onTap;
    QPoint m_pressAt;
    int m_drag = 0;
    bool m_pressed = false;
    quint64 m_generation = 0;
};

} // namespace platform
