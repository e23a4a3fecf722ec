#pragma once
// The text tab strip of the investment records: tabs as wide as their text
// plus 20, spread evenly when they fit and touching (the strip scrolls) when
// they do not; a tab reacts on press, not on release, and every selection is
// told to the delegate. The strip spans the screen, so its own width stands
// for the screen's.

#include "platform/kit/theme.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

class QLabel;

// The strip's scroll view: it clips the row of tabs and shifts it by the
// horizontal offset; the wheel scrolls it.
class SlipNavTabScroller final : public QWidget
{
    Q_OBJECT
public:
    explicit SlipNavTabScroller(QWidget *parent = nullptr);
    [[nodiscard]] QWidget *content() const { return m_content; }
    [[nodiscard]] int contentOffsetX() const { return m_offset; }
    // Kept between 0 and the content width less the visible width.
    void setContentOffsetX(int x);

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    QWidget *m_content;
    int m_offset = 0;
};

class SlipNavBarDelegate
{
public:
    virtual ~SlipNavBarDelegate() = default;
    virtual void itemDidSelectedWithIndex(int index) { Q_UNUSED(index); }
    // Declared for the menu the strip never opens.
    virtual void shouldPopNavgationItemMenu_height(bool pop, double height)
    {
        Q_UNUSED(pop);
        Q_UNUSED(height);
    }
};

// One tab: a plain button whose title turns the selected colour.
class SlipNavBarButton final : public QPushButton
{
    Q_OBJECT
public:
    explicit SlipNavBarButton(const QString &title, QWidget *parent = nullptr);
    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    void setSelectedTitleColor(const QColor &color);
    [[nodiscard]] QColor selectedTitleColor() const { return m_selectedColor; }
    // The colour the title shows now.
    [[nodiscard]] QColor currentTitleColor() const;
    [[nodiscard]] QString title() const { return m_title; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    QColor m_selectedColor = kit::theme::kAlert;
    bool m_selected = false;
};

class SlipNavBar final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kItemHeight = 44;
    static constexpr double kTextAllowance = 20;
    static constexpr int kLeftViewWidth = 60;
    static constexpr int kRightViewWidth = 50;
    static constexpr int kFontPixelSize = 17;

    // initWithFrame:, initWithFrame:leftView:, initWithFrame:rightView: and
    // initWithFrame:leftView:andRightView: in one; side views are adopted.
    explicit SlipNavBar(const QRect &frame, QWidget *leftView = nullptr, QWidget *rightView = nullptr,
                        QWidget *parent = nullptr);

    void setDelegate(SlipNavBarDelegate *delegate) { m_delegate = delegate; }
    [[nodiscard]] SlipNavBarDelegate *delegate() const { return m_delegate; }

    [[nodiscard]] QStringList itemTitles() const { return m_itemTitles; }
    void setItemTitles(const QStringList &titles);
    [[nodiscard]] const QList<SlipNavBarButton *> &items() const { return m_items; }
    [[nodiscard]] const QList<double> &itemsWidth() const { return m_itemsWidth; }
    [[nodiscard]] SlipNavTabScroller *navTabBar() const { return m_navTabBar; }
    [[nodiscard]] QWidget *line() const { return m_line; }
    [[nodiscard]] QWidget *leftView() const { return m_leftView; }
    [[nodiscard]] QWidget *rightView() const { return m_rightView; }
    [[nodiscard]] bool showLeftView() const { return m_showLeftView; }
    [[nodiscard]] bool showRightView() const { return m_showRightView; }
    [[nodiscard]] SlipNavBarButton *currentBtn() const { return m_currentBtn; }
    [[nodiscard]] SlipNavBarButton *selectedBtn() const { return m_selectedBtn; }
    [[nodiscard]] int currentItemIndex() const { return m_currentItemIndex; }
    // Selects without telling the delegate.
    void setCurrentItemIndex(int index);
    // Selects as a press does, so the delegate is told; an index past the
    // last tab does nothing.
    void selectAtIndex(int index);
    void itemPressed(SlipNavBarButton *button);

    [[nodiscard]] double itemsSumWidth() const;
    [[nodiscard]] double buttonMargin() const;
    [[nodiscard]] bool isLongEnough() const;
    // Horizontal scroll position of the tabs.
    [[nodiscard]] int contentOffsetX() const;
    [[nodiscard]] int contentWidth() const { return m_contentWidth; }

    void setShowDols(const QList<bool> &showDols);
    [[nodiscard]] QList<bool> showDols() const { return m_showDols; }
    [[nodiscard]] const QList<QLabel *> &dolLabels() const { return m_dolLabels; }
    static void viewShowShadow_shadowRadius_shadowOpacity(QWidget *view, double radius, double opacity);

    [[nodiscard]] QList<double> getButtonsWidthWithTitles(const QStringList &titles) const;
    double contentWidthAndAddNavTabBarItemsWithButtonsWidth(const QList<double> &widths);
    void showLineWithButtonWidth(double width);
    void updateData() {}
    void refresh() {}

    QColor lineColor;
    QPointer<QWidget> rightViewToShow;

private:
    QPointer<QWidget> m_leftView;
    QPointer<QWidget> m_rightView;
    bool m_showLeftView = false;
    bool m_showRightView = false;
    SlipNavBarDelegate *m_delegate = nullptr;
    QStringList m_itemTitles;
    QList<SlipNavBarButton *> m_items;
    QList<double> m_itemsWidth;
    QList<double> m_itemsX;
    SlipNavTabScroller *m_navTabBar;
    QWidget *m_tabs;
    QWidget *m_line = nullptr;
    SlipNavBarButton *m_currentBtn = nullptr;
    SlipNavBarButton *m_selectedBtn = nullptr;
    int m_currentItemIndex = 0;
    int m_contentWidth = 0;
    QList<bool> m_showDols;
    QList<QLabel *> m_dolLabels;
};
