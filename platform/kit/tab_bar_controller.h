#pragma once
// The tab bar controller: one child per tab, one shown at a time, and the bar
// of tab items at the bottom.
//
// Tab switch hooks (order as in view_controller.h): old.viewWillDisappear,
// new.viewWillAppear, old.viewDidDisappear, new.viewDidAppear, passed on to
// the top screen of each tab's navigation stack; fired only while the tab bar
// controller is on screen. Selecting the selected tab again changes nothing;
// a user's tap on the selected tab pops its navigation stack to the root.
//
// The bar is shown unless a screen hid it (TabBar::setBarHidden) or the
// selected tab's stack holds a screen pushed with hidesBottomBarWhenPushed.

#include "platform/kit/view_controller.h"

#include <QColor>
#include <QWidget>

class QToolButton;

namespace kit {

class TabBarController;

class TabBar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TabBar)
public:
    static constexpr int kHeight = 49;

    explicit TabBar(QWidget *parent = nullptr);

    // Colour of the selected item's title (and of tinted images).
    [[nodiscard]] QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor &color);
    [[nodiscard]] QColor barTintColor() const { return m_barTint; }
    void setBarTintColor(const QColor &color);

    // Hidden by a screen, whatever the selected stack holds.
    [[nodiscard]] bool isBarHidden() const { return m_barHidden; }
    void setBarHidden(bool hidden);

    [[nodiscard]] QToolButton *buttonAt(int index) const;
    [[nodiscard]] int count() const { return int(m_buttons.size()); }

Q_SIGNALS:
    void tapped(int index);
    void barHiddenChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class TabBarController;
    void setItems(const QList<TabBarItem *> &items, int selected);
    void refresh(int selected);
    void layoutButtons();

    QColor m_tint{0, 122, 255};
    QColor m_barTint{248, 248, 248};
    bool m_barHidden = false;
    QList<QToolButton *> m_buttons;
    QList<QPointer<TabBarItem>> m_items;
    int m_selected = -1;
};

class TabBarController : public ViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TabBarController)
public:
    explicit TabBarController(QObject *parent = nullptr);
    ~TabBarController() override;

    // Takes ownership; the first tab becomes selected.
    void setViewControllers(const QList<ViewController *> &controllers);
    [[nodiscard]] QList<ViewController *> viewControllers() const;

    [[nodiscard]] int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);
    [[nodiscard]] ViewController *selectedViewController() const;
    void setSelectedViewController(ViewController *controller);

    [[nodiscard]] TabBar *tabBar() const { return m_tabBar.data(); }
    // Whether the bar is on screen now.
    [[nodiscard]] bool isTabBarShown() const;

Q_SIGNALS:
    void selectedIndexChanged(int index);

protected:
    QWidget *loadView() override;
    void containerViewLoaded() override;
    [[nodiscard]] QList<ViewController *> appearanceChildren() const override;

private:
    void showSelected();
    void layoutContent();
    void userTapped(int index);

    QList<QPointer<ViewController>> m_tabs;
    int m_selected = -1;
    QPointer<TabBar> m_tabBar;
    QWidget *m_content = nullptr;
};

} // namespace kit
