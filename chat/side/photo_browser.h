#pragma once
// The chat's full-screen picture viewer: one picture at a time on black, a
// navigation bar with "完成" (closes the viewer) and the position "2 / 3",
// a bottom bar with the action button (copies a remote picture's address,
// else nothing) and the arrows. The picture starts zoomed to fill when its
// shape is close to the screen's, else to fit; a double click zooms in 2.5
// times at the point (and back), the wheel zooms, a drag pans a zoomed
// picture, a single click shows or hides the bars. Esc, Alt+Left and the
// Back key close it as "完成" does. Pictures by URL come from a file or
// through the image loader; until one arrives a spinner shows.

#include "platform/kit/view_controller.h"

#include <QImage>
#include <QPointer>
#include <QUrl>
#include <optional>

class QLabel;
class QPushButton;

namespace chat {

// One picture of the viewer: an image, or the address of one.
struct PhotoItem
{
    QImage image;
    QUrl url;
};

class PhotoBrowser;

class PhotoBrowserDataSource
{
public:
    virtual ~PhotoBrowserDataSource() = default;
    virtual int numberOfPhotosInPhotoBrowser(PhotoBrowser *browser) = 0;
    // Empty beyond the end.
    virtual std::optional<PhotoItem> photoBrowser_photoAtIndex(PhotoBrowser *browser, int index) = 0;
};

// The zoomable picture (exposed for tests).
class ZoomingImageView final : public QWidget
{
    Q_OBJECT
public:
    explicit ZoomingImageView(QWidget *parent = nullptr);
    void setImage(const QImage &image, bool zoomToFill);
    [[nodiscard]] QImage image() const { return m_image; }
    // The scale that shows the whole picture, the current one, and where the
    // picture lies in the view.
    [[nodiscard]] double minimumScale() const { return m_minScale; }
    [[nodiscard]] double zoomScale() const { return m_scale; }
    [[nodiscard]] QRectF imageRect() const;
    void zoomTo(double scale, QPointF anchor);

Q_SIGNALS:
    void singleTapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void fitScales();
    void clampCentre();

    QImage m_image;
    bool m_zoomToFill = true;
    double m_minScale = 1;
    double m_startScale = 1;
    double m_scale = 1;
    QPointF m_centre; // the picture point at the view's centre
    QPointF m_dragFrom;
    bool m_dragging = false;
    bool m_moved = false;
};

class PhotoBrowser final : public kit::ViewController
{
    Q_OBJECT
public:
    explicit PhotoBrowser(PhotoBrowserDataSource *dataSource, QObject *parent = nullptr);

    // Settings.
    bool displayActionButton = true;
    bool displayNavArrows = true;
    bool displaySelectionButtons = false;
    bool alwaysShowControls = false;
    bool zoomPhotosToFill = true;
    bool enableGrid = false;
    bool startOnGrid = false;

    [[nodiscard]] int currentIndex() const { return m_index; }
    void setCurrentPhotoIndex(int index);
    // Asks the data source again and shows the current picture.
    void reloadData();
    [[nodiscard]] int photoCount() const { return m_count; }
    [[nodiscard]] bool controlsHidden() const { return m_controlsHidden; }
    [[nodiscard]] ZoomingImageView *imageView() const { return m_imageView; }
    void showNextPhotoAnimated(bool animated);
    void showPreviousPhotoAnimated(bool animated);
    void setControlsHidden(bool hidden);
    // The picture shown, or a null image while it loads or when none came.
    [[nodiscard]] QImage currentImage() const;

protected:
    QWidget *loadView() override;
    void viewDidLoad() override;

private:
    void showCurrent();
    void updateControls();
    void actionTapped();

    PhotoBrowserDataSource *m_dataSource;
    int m_index = 0;
    int m_count = 0;
    bool m_controlsHidden = false;
    quint64 m_loadGeneration = 0;
    QUrl m_shownUrl;
    ZoomingImageView *m_imageView = nullptr;
    QWidget *m_toolbar = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_action = nullptr;
    QLabel *m_spinner = nullptr;
};

} // namespace chat
