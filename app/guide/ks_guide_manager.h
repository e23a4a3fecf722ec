#pragma once
// The first-launch guide: on the first launch after installation the home
// page lays a full-screen series of pictures over the key window, paged
// horizontally, with a skip button on every page but the last and a start
// button on the last. The settings store remembers under "show" that it was
// shown; every later call only allows the home page's pop-up advert
// ("kIsCreatHomePageAdvView").
//
// Choices of our own: a picture that cannot be read is shown at the screen's
// size; an empty list of pictures behaves as a guide closed at once ("show"
// written, the delegate told once, after the current event); with no key
// window nothing is shown or written, so a later call can still show it.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QStringList>
#include <QWidget>

#include "platform/kit/window.h"

class KSGuideManager;
class KSGuideViewCell;

inline constexpr char kGuideShowKey[] = "show";
inline constexpr char kIsCreatHomePageAdvViewKey[] = "kIsCreatHomePageAdvView";

class KSGuideManagerDelegate
{
public:
    virtual ~KSGuideManagerDelegate() = default;
    // The guide closed on the first launch.
    virtual void didKSGuideManager(KSGuideManager *manager) = 0;
};

// The page indicator; the guide keeps it out of sight.
class KSGuidePageControl final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KSGuidePageControl)
public:
    explicit KSGuidePageControl(QWidget *parent = nullptr);
    [[nodiscard]] int numberOfPages() const { return m_pages; }
    void setNumberOfPages(int pages);
    [[nodiscard]] int currentPage() const { return m_current; }
    void setCurrentPage(int page);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_pages = 0;
    int m_current = 0;
};

// The pager: pages side by side, one screen wide each, moved by a horizontal
// drag that settles on the nearest page, by the arrow keys (left and up go
// back) and by the wheel, a page a notch; Enter on the last page presses its
// start button.
class KSGuideCollectionView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KSGuideCollectionView)
public:
    explicit KSGuideCollectionView(QSize pageSize, QWidget *parent = nullptr);

    void setCells(const QList<KSGuideViewCell *> &cells); // takes ownership
    [[nodiscard]] int numberOfItems() const { return int(m_cells.size()); }
    [[nodiscard]] KSGuideViewCell *cellAt(int index) const;
    [[nodiscard]] double contentOffsetX() const { return m_offset; }
    // Scrolls to the page and reports the end of the scroll.
    void scrollToPage(int page);
    // The page on screen.
    [[nodiscard]] int currentPage() const;

Q_SIGNALS:
    void didEndDecelerating(double contentOffsetX);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    // The arrows turn the pages also while a page's button has the focus.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeCells();
    bool answerKey(QKeyEvent *event);

    QSize m_pageSize;
    QList<KSGuideViewCell *> m_cells;
    double m_offset = 0;
    double m_pressOffset = 0;
    int m_pressX = 0;
    bool m_dragging = false;
    // Wheel turns gathered toward the next notch (120 a notch).
    int m_wheelTurn = 0;
};

class KSGuideManager final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KSGuideManager)
public:
    static KSGuideManager *shared();

    // Held weakly when the delegate is a QObject.
    [[nodiscard]] KSGuideManagerDelegate *delegate() const;
    void setDelegate(KSGuideManagerDelegate *delegate);

    [[nodiscard]] kit::Window *window() const { return m_window.data(); }
    [[nodiscard]] KSGuideCollectionView *view() const { return m_view.data(); }
    [[nodiscard]] QStringList images() const { return m_images; }
    [[nodiscard]] KSGuidePageControl *pageControl();

    // Shows the guide when it has never been shown.
    void showGuideViewWithImages(const QStringList &images);

    // The start button (last page) and the skip button (other pages): both
    // close the guide.
    void nextButtonHandler();
    void deleteNow();

    // The end of a horizontal scroll: the indicator follows the page.
    void scrollViewDidEndDecelerating(double contentOffsetX);

    // The size a picture is shown at so that it covers the screen, keeping
    // its proportions; a picture without a size is shown at the screen size.
    [[nodiscard]] static QSizeF adapterSizeImageSize_compareSize(QSizeF imageSize, QSizeF screenSize);

    // The paths of the application's own guide pictures "guid_1" to "guid_3",
    // each stored at the size the current screen shows it.
    [[nodiscard]] static QStringList bundledGuideImages();

    // Tests: back to a fresh manager (no window, no delegate).
    void reset();

private:
    explicit KSGuideManager(QObject *parent = nullptr);
    [[nodiscard]] KSGuideCollectionView *makeView();
    [[nodiscard]] KSGuideViewCell *cellForItemAtIndex(int index);
    void close();

    KSGuideManagerDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    QPointer<kit::Window> m_window;
    QPointer<KSGuideCollectionView> m_view;
    QStringList m_images;
    QPointer<KSGuidePageControl> m_pageControl;
};
