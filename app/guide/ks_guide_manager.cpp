#include "app/guide/ks_guide_manager.h"

#include "app/guide/ks_guide_view_cell.h"
#include "platform/core/first_frame.h"
#include "platform/core/picture_decode.h"
#include "platform/core/scheduler.h"
#include "platform/core/settings_store.h"
#include "platform/core/values.h"
#include "platform/kit/application.h"
#include "platform/kit/key_navigation.h"
#include "platform/kit/theme.h"
#include "platform/kit/window.h"
#include "platform/ui/image_view.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <memory>

// ---------------------------------------------------------------------------
// KSGuidePageControl

KSGuidePageControl::KSGuidePageControl(QWidget *parent)
    : QWidget(parent)
{
}

void KSGuidePageControl::setNumberOfPages(int pages)
{
    m_pages = qMax(0, pages);
    m_current = qBound(0, m_current, qMax(0, m_pages - 1));
    update();
}

void KSGuidePageControl::setCurrentPage(int page)
{
    m_current = qBound(0, page, qMax(0, m_pages - 1));
    update();
}

void KSGuidePageControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    constexpr int kDot = 7;
    constexpr int kGap = 9;
    const int total = m_pages * kDot + qMax(0, m_pages - 1) * kGap;
    int x = (width() - total) / 2;
    for (int i = 0; i < m_pages; ++i, x += kDot + kGap) {
        painter.setBrush(i == m_current ? QColor(Qt::white) : kit::theme::kOtherPageDot);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(x, (height() - kDot) / 2, kDot, kDot);
    }
}

// ---------------------------------------------------------------------------
// KSGuideCollectionView

KSGuideCollectionView::KSGuideCollectionView(QSize pageSize, QWidget *parent)
    : QWidget(parent)
    , m_pageSize(pageSize)
{
    // An opaque white fill: the screen under the guide is not painted while
    // the guide covers it (the first launch's first frame is the guide).
    kit::setBackgroundColor(this, Qt::white);
    resize(pageSize);
}

void KSGuideCollectionView::setCells(const QList<KSGuideViewCell *> &cells)
{
    qDeleteAll(m_cells);
    m_cells = cells;
    for (KSGuideViewCell *cell : m_cells) {
        cell->setParent(this);
        cell->show();
        cell->button()->installEventFilter(this);
        cell->deleteButton()->installEventFilter(this);
    }
    m_offset = 0;
    placeCells();
}

KSGuideViewCell *KSGuideCollectionView::cellAt(int index) const
{
    return index >= 0 && index < m_cells.size() ? m_cells.at(index) : nullptr;
}

void KSGuideCollectionView::scrollToPage(int page)
{
    const int last = qMax(0, int(m_cells.size()) - 1);
    m_offset = double(qBound(0, page, last)) * m_pageSize.width();
    placeCells();
    // A button of a page turned away keeps no focus: the keys come back here.
    QWidget *focus = QApplication::focusWidget();
    KSGuideViewCell *shown = cellAt(currentPage());
    if (focus && isAncestorOf(focus) && !(shown && shown->isAncestorOf(focus)))
        setFocus(Qt::OtherFocusReason);
    Q_EMIT didEndDecelerating(m_offset);
}

int KSGuideCollectionView::currentPage() const
{
    return m_pageSize.width() > 0 ? int(std::lround(m_offset / m_pageSize.width())) : 0;
}

bool KSGuideCollectionView::answerKey(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        scrollToPage(currentPage() - 1);
        return true;
    case Qt::Key_Right:
    case Qt::Key_Down:
        scrollToPage(currentPage() + 1);
        return true;
    default:
        break;
    }
    if (!kit::isEnterKey(event))
        return false;
    // A button Tab reached answers Enter itself (the window presses it).
    if (QAbstractButton *focused = kit::focusedButton(); focused && isAncestorOf(focused))
        return false;
    // Only the last page shows its start button; a held key starts once.
    KSGuideViewCell *last = cellAt(numberOfItems() - 1);
    if (!event->isAutoRepeat() && last && currentPage() == numberOfItems() - 1)
        kit::pressIfReachable(last->button());
    return true;
}

void KSGuideCollectionView::keyPressEvent(QKeyEvent *event)
{
    if (answerKey(event))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

bool KSGuideCollectionView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (!kit::isEnterKey(key) && key->modifiers() == Qt::NoModifier && answerKey(key))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void KSGuideCollectionView::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    const int turn = delta.y() != 0 ? delta.y() : delta.x();
    // A turn the other way starts afresh.
    if ((turn > 0) != (m_wheelTurn > 0))
        m_wheelTurn = 0;
    m_wheelTurn += turn;
    constexpr int kNotch = 120;
    while (m_wheelTurn <= -kNotch) {
        scrollToPage(currentPage() + 1);
        m_wheelTurn += kNotch;
    }
    while (m_wheelTurn >= kNotch) {
        scrollToPage(currentPage() - 1);
        m_wheelTurn -= kNotch;
    }
    event->accept();
}

void KSGuideCollectionView::placeCells()
{
    for (qsizetype i = 0; i < m_cells.size(); ++i)
        m_cells.at(i)->move(int(std::lround(double(i) * m_pageSize.width() - m_offset)), 0);
}

void KSGuideCollectionView::mousePressEvent(QMouseEvent *event)
{
    m_dragging = true;
    m_pressX = event->position().toPoint().x();
    m_pressOffset = m_offset;
}

void KSGuideCollectionView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    // No bouncing: the pages stop at the first and the last.
    const double last = double(qMax(0, int(m_cells.size()) - 1)) * m_pageSize.width();
    m_offset = qBound(0.0, m_pressOffset - double(event->position().toPoint().x() - m_pressX), last);
    placeCells();
}

void KSGuideCollectionView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    const int width = qMax(1, m_pageSize.width());
    const int startPage = int(m_pressOffset / width);
    const double moved = double(m_pressX - event->position().toPoint().x());
    int page = startPage;
    // A fifth of the page is enough to turn it, as a flick would.
    if (moved > width / 5.0)
        ++page;
    else if (moved < -width / 5.0)
        --page;
    scrollToPage(page);
}

// ---------------------------------------------------------------------------
// KSGuideManager

KSGuideManager::KSGuideManager(QObject *parent)
    : QObject(parent)
{
}

KSGuideManager *KSGuideManager::shared()
{
    // Made once for the process; the static initialisation is thread-safe.
    static KSGuideManager *const manager = new KSGuideManager;
    return manager;
}

KSGuideManagerDelegate *KSGuideManager::delegate() const
{
    if (m_delegateIsObject && !m_delegateObject)
        return nullptr;
    return m_delegate;
}

void KSGuideManager::setDelegate(KSGuideManagerDelegate *delegate)
{
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    m_delegateIsObject = !m_delegateObject.isNull();
}

KSGuidePageControl *KSGuideManager::pageControl()
{
    if (!m_pageControl) {
        const QSize screen = kit::Application::shared().screenSize();
        m_pageControl = new KSGuidePageControl;
        // Centred far above the screen: the indicator is never seen.
        m_pageControl->resize(screen.width(), 44);
        m_pageControl->move(0, screen.height() - 100000 - 22);
    }
    return m_pageControl;
}

QSizeF KSGuideManager::adapterSizeImageSize_compareSize(QSizeF imageSize, QSizeF screenSize)
{
    const double w = imageSize.width();
    const double h = imageSize.height();
    const double screenWidth = screenSize.width();
    const double screenHeight = screenSize.height();
    // A picture that could not be read has no size to scale.
    if (!(w > 0) || !(h > 0) || !(screenWidth > 0) || !(screenHeight > 0))
        return screenSize;
    const double scaledHeight = h * screenWidth / w;
    if (scaledHeight >= screenHeight)
        return {screenWidth, scaledHeight};
    return {screenWidth * screenHeight / scaledHeight, screenHeight};
}

QStringList KSGuideManager::bundledGuideImages()
{
    // Each page is stored at every screen's size, the plain name at the
    // largest: the first page is decoded before the first frame, at the
    // size it is shown, with no larger picture read and scaled down.
    const QSize screen = kit::Application::shared().screenSize();
    const QString sized = QStringLiteral(":/guide/guid_%1-%2x%3.png");
    QStringList paths;
    for (int i = 1; i <= 3; ++i) {
        const QString own = sized.arg(i).arg(screen.width()).arg(screen.height());
        paths << (QFile::exists(own) ? own : QStringLiteral(":/guide/guid_%1.png").arg(i));
    }
    return paths;
}

KSGuideCollectionView *KSGuideManager::makeView()
{
    const QSize screen = kit::Application::shared().screenSize();
    auto *view = new KSGuideCollectionView(screen);
    QList<KSGuideViewCell *> cells;
    for (int i = 0; i < m_images.size(); ++i)
        cells.append(cellForItemAtIndex(i));
    view->setCells(cells);
    connect(view, &KSGuideCollectionView::didEndDecelerating, this, &KSGuideManager::scrollViewDidEndDecelerating);
    return view;
}

KSGuideViewCell *KSGuideManager::cellForItemAtIndex(int index)
{
    const QSize screen = kit::Application::shared().screenSize();
    auto *cell = new KSGuideViewCell(screen);
    // The picture's size comes from its header; the page is laid out now.
    // The header is read once: the same decoder decodes the page later.
    auto decoder = std::make_shared<platform::PictureDecoder>(m_images.at(index));
    const QSize stored = decoder->storedSize();
    const QSize shown = adapterSizeImageSize_compareSize(QSizeF(stored.isValid() ? stored : QSize()), QSizeF(screen)).toSize();
    platform::ImageView *imageView = cell->imageView();
    imageView->setGeometry((screen.width() - shown.width()) / 2, (screen.height() - shown.height()) / 2,
                           shown.width(), shown.height());
    // Only the first page is on the first frame; the others are decoded once
    // it has been painted (at once on a later showing).
    if (index == 0) {
        imageView->setImage(decoder->read(shown));
    } else {
        QPointer<platform::ImageView> target(imageView);
        platform::FirstFrame::whenPainted(imageView, [target, decoder, shown] {
            if (target)
                target->setImage(decoder->read(shown));
        });
    }
    if (index == m_images.size() - 1) {
        cell->button()->show();
        cell->deleteButton()->hide();
        connect(cell->button(), &QPushButton::clicked, this, &KSGuideManager::nextButtonHandler);
    } else {
        cell->deleteButton()->show();
        cell->button()->hide();
        connect(cell->deleteButton(), &QPushButton::clicked, this, &KSGuideManager::deleteNow);
    }
    return cell;
}

void KSGuideManager::showGuideViewWithImages(const QStringList &images)
{
    platform::SettingsStore &settings = platform::SettingsStore::standard();
    QString counter = QStringLiteral("0");
    if (settings.contains(QString::fromLatin1(kGuideShowKey))) {
        counter = settings.stringForKey(QString::fromLatin1(kGuideShowKey));
        settings.setBool(true, QString::fromLatin1(kIsCreatHomePageAdvViewKey));
    }
    const qint64 shownTimes = platform::integerValueOfText(counter);
    if (shownTimes != 0 || m_window)
        return;
    kit::Window *window = kit::Application::shared().keyWindow();
    if (!window)
        return;

    m_images = images;
    pageControl()->setNumberOfPages(int(images.size()));
    m_window = window;
    m_view = makeView();
    window->addOverlay(m_view, true);
    // The keys turn the pages.
    m_view->setFocus(Qt::OtherFocusReason);
    const QRect indicator = pageControl()->geometry();
    window->addOverlay(pageControl(), false);
    pageControl()->setGeometry(indicator);
    window->raiseAlerts();

    settings.setObject(QString::number(shownTimes + 1), QString::fromLatin1(kGuideShowKey));
    settings.synchronize();

    // Nothing to page through and no button to close it with: the guide ends
    // at once, after the caller's own set-up.
    if (images.isEmpty()) {
        QPointer<KSGuideManager> self(this);
        platform::Scheduler::instance().runOnMain([self] {
            if (self)
                self->close();
        });
    }
}

void KSGuideManager::nextButtonHandler()
{
    close();
}

void KSGuideManager::deleteNow()
{
    close();
}

void KSGuideManager::close()
{
    // Only a guide on screen closes, so a second tap reports nothing.
    if (!m_window)
        return;
    if (m_view) {
        m_view->hide();
        m_view->deleteLater();
    }
    m_view = nullptr;
    m_window = nullptr;
    if (platform::SettingsStore::standard().integerForKey(QString::fromLatin1(kGuideShowKey)) == 1) {
        if (KSGuideManagerDelegate *target = delegate())
            target->didKSGuideManager(this);
    }
}

void KSGuideManager::scrollViewDidEndDecelerating(double contentOffsetX)
{
    const int width = kit::Application::shared().screenSize().width();
    if (width > 0)
        pageControl()->setCurrentPage(int(contentOffsetX / width));
}

void KSGuideManager::reset()
{
    if (m_view)
        delete m_view.data();
    if (m_pageControl)
        delete m_pageControl.data();
    m_window = nullptr;
    m_images.clear();
    setDelegate(nullptr);
}
