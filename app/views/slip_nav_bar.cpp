/*
 * Lays out a scrollable row of text tabs between optional side views. setItemTitles measures each
 * title, builds buttons inside the scroller's content with equal margins when they fit and none
 * when they overflow, and sizes the content to the total. A press selects the tab, scrolls it into
 * view, moves the underline and tells the delegate. Titles, widths, x positions and buttons are
 * parallel lists indexed alike.
 */
#include "app/views/slip_nav_bar.h"
#include "platform/kit/label.h"
#include "platform/kit/theme.h"

#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

namespace {

QFont tabFont()
{
    QFont font;
    font.setPixelSize(SlipNavBar::kFontPixelSize);
    return font;
}

} // namespace

SlipNavBarButton::SlipNavBarButton(const QString &title, QWidget *parent)
    : QPushButton(parent)
    , m_title(title)
{
    setFont(tabFont());
    setFlat(true);
    // Tab focus only: clicking a tab does not take the keyboard focus.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(title);
}

void SlipNavBarButton::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void SlipNavBarButton::setSelectedTitleColor(const QColor &color)
{
    m_selectedColor = color;
    update();
}

QColor SlipNavBarButton::currentTitleColor() const
{
    // An unselected tab always uses the hint colour, whatever selected colour was set.
    return m_selected ? m_selectedColor : kit::theme::kHintText;
}

void SlipNavBarButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(currentTitleColor());
    painter.drawText(rect(), Qt::AlignCenter, m_title);
}

SlipNavTabScroller::SlipNavTabScroller(QWidget *parent)
    : QWidget(parent)
    , m_content(new QWidget(this))
{
}

void SlipNavTabScroller::setContentOffsetX(int x)
{
    // Example: content 500 wide in a 300 wide view allows offsets 0 to 200; content narrower than
    // the view pins the offset at 0.
    const int most = std::max(0, m_content->width() - width());
    m_offset = std::clamp(x, 0, most);
    m_content->move(-m_offset, 0);
}

void SlipNavTabScroller::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    const int step = delta.x() != 0 ? delta.x() : delta.y();
    // One standard notch of 120 moves the row 60 px, and a positive delta moves toward the first
    // tab.
    setContentOffsetX(m_offset - step / 2);
    event->accept();
}

SlipNavBar::SlipNavBar(const QRect &frame, QWidget *leftView, QWidget *rightView, QWidget *parent)
    : QWidget(parent)
    , m_leftView(leftView)
    , m_rightView(rightView)
    , m_showLeftView(leftView != nullptr)
    , m_showRightView(rightView != nullptr)
    , m_navTabBar(new SlipNavTabScroller(this))
    , m_tabs(m_navTabBar->content())
{
    setGeometry(frame);
    kit::setBackgroundColor(this, Qt::white);

    const int w = frame.width();
    int x = 0;
    // Example: a 375 wide frame with both side views leaves 375 - 60 - 50 = 265 for the tabs,
    // starting at x 60.
    int barWidth = w;
    if (m_showLeftView) {
        x = kLeftViewWidth;
        barWidth -= kLeftViewWidth;
    }
    if (m_showRightView)
        barWidth -= kRightViewWidth;
    m_navTabBar->setGeometry(x, 0, barWidth, kItemHeight);
    m_tabs->resize(0, kItemHeight);
    if (m_leftView) {
        m_leftView->setParent(this);
        m_leftView->setGeometry(0, 0, kLeftViewWidth, kItemHeight);
        m_leftView->show();
    }
    if (m_rightView) {
        m_rightView->setParent(this);
        // geometry().right() is the scroller's last pixel, hence the + 1; both branches place the
        // right view at 325 in the 375 example.
        const int rightX = m_showLeftView ? m_navTabBar->geometry().right() + 1 : w - kRightViewWidth;
        m_rightView->setGeometry(rightX, 0, kRightViewWidth, kItemHeight);
        m_rightView->show();
    }
}

QList<double> SlipNavBar::getButtonsWidthWithTitles(const QStringList &titles) const
{
    const QFontMetricsF metrics(tabFont());
    QList<double> widths;
    widths.reserve(titles.size());
    for (const QString &title : titles)
        widths.append(metrics.horizontalAdvance(title) + kTextAllowance);
    return widths;
}

void SlipNavBar::setItemTitles(const QStringList &titles)
{
    m_itemTitles = titles;
    m_itemsWidth = getButtonsWidthWithTitles(titles);
    // An empty list builds no buttons and leaves the content width unchanged.
    if (!titles.isEmpty()) {
        const double width = contentWidthAndAddNavTabBarItemsWithButtonsWidth(m_itemsWidth);
        m_contentWidth = int(std::lround(width));
        m_tabs->resize(m_contentWidth, kItemHeight);
    }
}

double SlipNavBar::itemsSumWidth() const
{
    double sum = 0;
    for (double w : m_itemsWidth)
        sum += w;
    return sum;
}

double SlipNavBar::buttonMargin() const
{
    const double available = m_navTabBar->width();
    if (itemsSumWidth() > available)
        return 0;
    // The leftover width is split into n + 1 equal gaps. Example: three titles totalling 200 in
    // 260 give 60 / 4 = 15 before, between and after the tabs.
    return (available - itemsSumWidth()) / (m_itemTitles.size() + 1);
}

bool SlipNavBar::isLongEnough() const
{
    return itemsSumWidth() > m_navTabBar->width();
}

double SlipNavBar::contentWidthAndAddNavTabBarItemsWithButtonsWidth(const QList<double> &widths)
{
    const double margin = buttonMargin();
    double x = margin;
    for (int i = 0; i < widths.size() && i < m_itemTitles.size(); ++i) {
        auto *button = new SlipNavBarButton(m_itemTitles[i], m_tabs);
        button->setGeometry(int(std::lround(x)), 0, int(std::lround(widths[i])), kItemHeight);
        // The platform's touch-down: the tab reacts before the finger lifts.
        connect(button, &QPushButton::pressed, this, [this, button] { itemPressed(button); });
        button->show();
        m_items.append(button);
        m_itemsX.append(x);
        // x ends one trailing margin past the last tab, which becomes the content width.
        x += widths[i] + margin;
    }
    if (!widths.isEmpty())
        showLineWithButtonWidth(widths.first());
    return x;
}

void SlipNavBar::showLineWithButtonWidth(double width)
{
    // Deleting the previous underline keeps a single line when this runs again.
    delete m_line;
    m_line = new QWidget(m_tabs);
    // Kept fully transparent: it follows the selection without being seen.
    m_line->setStyleSheet(QStringLiteral("background-color: %1;").arg(kit::css(kit::theme::kSlipLine)));
    // 41 px down and 3 px tall, 4 px narrower than the first tab; setCurrentItemIndex later moves
    // and resizes it.
    m_line->setGeometry(int(std::lround(buttonMargin())), 41, std::max(0, int(std::lround(width - 4))), 3);
    m_line->show();
}

void SlipNavBar::itemPressed(SlipNavBarButton *button)
{
    const int index = int(m_items.indexOf(button));
    // A button outside m_items is ignored, so nothing is selected and the delegate is not told.
    if (index < 0)
        return;
    // m_currentBtn tracks presses, while m_selectedBtn, replaced in setCurrentItemIndex, tracks
    // every selection.
    if (m_currentBtn)
        m_currentBtn->setSelected(false);
    button->setSelected(true);
    m_currentBtn = button;
    button->setSelectedTitleColor(kit::theme::kAccent);
    setCurrentItemIndex(index);
    if (m_delegate)
        m_delegate->itemDidSelectedWithIndex(m_currentItemIndex);
}

void SlipNavBar::setCurrentItemIndex(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    m_currentItemIndex = index;
    if (m_selectedBtn)
        m_selectedBtn->setSelected(false);
    m_selectedBtn = m_items[index];
    m_selectedBtn->setSelected(true);

    // The visible width is the bar's width less the side views, matching the scroller width set in
    // the constructor.
    double visible = width();
    if (m_showRightView)
        visible -= kRightViewWidth;
    if (m_showLeftView)
        visible -= kLeftViewWidth;
    const double o = contentOffsetX();
    const double left = m_itemsX[index];
    const double right = left + m_itemsWidth[index];
    // Example: offset 0 and visible 265, with a tab spanning 240 to 300, shift the row by 35 so
    // its right edge meets the view's. A tab left of the offset shifts back to its left edge
    // instead.
    double offset = right - o > visible ? o + (right - o - visible) : o;
    if (left < o)
        offset -= o - left;
    // setContentOffsetX clamps the offset to the scrollable range.
    m_navTabBar->setContentOffsetX(int(std::lround(offset)));
    if (m_line)
        m_line->setGeometry(int(std::lround(left + 2)), m_line->y(),
                            std::max(0, int(std::lround(m_itemsWidth[index] - 4))), m_line->height());
}

void SlipNavBar::selectAtIndex(int index)
{
    if (index >= 0 && index < m_itemTitles.size() && index < m_items.size())
        itemPressed(m_items[index]);
}

int SlipNavBar::contentOffsetX() const
{
    return m_navTabBar->contentOffsetX();
}

void SlipNavBar::setShowDols(const QList<bool> &showDols)
{
    m_showDols = showDols;
    for (int i = 0; i < showDols.size() && i < m_items.size(); ++i) {
        SlipNavBarButton *button = m_items[i];
        // A 10 px round dot placed 15 px in from the tab's right edge and 7 px down.
        QLabel *dot = kit::makeLabel({.parent = button, .geometry = QRect(button->width() - 10 - 5, 12 - 5, 10, 10)});
        dot->setStyleSheet(
            QStringLiteral("background-color: %1; border-radius: 5px;").arg(kit::css(kit::theme::kAlert)));
        dot->setVisible(!showDols[i]);
        m_dolLabels.append(dot);
    }
}

void SlipNavBar::viewShowShadow_shadowRadius_shadowOpacity(QWidget *view, double radius, double opacity)
{
    if (!view)
        return;
    auto *shadow = new QGraphicsDropShadowEffect(view);
    // The shadow falls one pixel to the left; opacity is clamped to 0..1 and becomes the black
    // colour's alpha.
    shadow->setOffset(-1, 0);
    shadow->setBlurRadius(radius);
    QColor colour(Qt::black);
    colour.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    shadow->setColor(colour);
    view->setGraphicsEffect(shadow);
}
