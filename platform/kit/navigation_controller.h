#pragma once
// The navigation stack and its bar.
//
// Hooks (order as in view_controller.h):
//   push:        new.viewDidLoad, top.viewWillDisappear, new.viewWillAppear,
//                top.viewDidDisappear, new.viewDidAppear
//   pop:         top.viewWillDisappear, below.viewWillAppear,
//                top.viewDidDisappear, below.viewDidAppear
//   pop to root / to a screen: only the old top and the revealed screen get
//                hooks; the screens in between are dropped silently.
// Hooks fire only while the navigation controller itself is on screen.

#include "platform/kit/view_controller.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace kit {

class NavigationController;

class NavigationBar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NavigationBar)
public:
    // The bar's height under the 20-point status bar area it also covers.
    static constexpr int kBarHeight = 44;
    static constexpr int kStatusBarHeight = 20;
    static constexpr int kTotalHeight = kBarHeight + kStatusBarHeight;

    explicit NavigationBar(QWidget *parent = nullptr);

    // Application-wide default bar colour (the bar class's appearance).
    static void setAppearanceBarTintColor(const QColor &color);
    [[nodiscard]] static QColor appearanceBarTintColor();

    // Background colour (invalid: the appearance colour, else white).
    [[nodiscard]] QColor barTintColor() const;
    void setBarTintColor(const QColor &color);
    // Colour of the bar's buttons and back arrow.
    [[nodiscard]] QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor &color);
    [[nodiscard]] QColor titleColor() const { return m_titleColor; }
    void setTitleColor(const QColor &color);
    // A translucent bar lets its screens extend under it.
    [[nodiscard]] bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool translucent);
    // Opacity of the bar's background only (titles and buttons stay).
    [[nodiscard]] qreal backgroundAlpha() const { return m_backgroundAlpha; }
    void setBackgroundAlpha(qreal alpha);
    // The hairline under the bar (invalid: none).
    [[nodiscard]] QColor shadowColor() const { return m_shadow; }
    void setShadowColor(const QColor &color);

    // The top screen's title in full; the bar shows it centred, or cut with
    // "…" to the space between its buttons when it does not fit.
    [[nodiscard]] QString titleText() const;
    [[nodiscard]] QPushButton *leftButton() const { return m_left; }
    [[nodiscard]] QPushButton *rightButton() const { return m_right; }
    // The desktop's way back (Esc, Alt+Left, the Back key): presses the left
    // button as a click would, when it shows for a pushed screen (a root
    // screen's own left button is not a way back); a button a screen laid
    // over it is what the click meets. True when a button was pressed.
    bool goBack();

Q_SIGNALS:
    void layoutChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class NavigationController;
    void showItems(ViewController *top, ViewController *previous, const std::function<void()> &back);
    void layoutItems();
    void styleButton(QPushButton *button, const BarButtonItem &item);

    QColor m_barTint;
    QColor m_tint{0, 122, 255};
    QColor m_titleColor{Qt::black};
    QColor m_shadow;
    bool m_translucent = false;
    // The screen on top was pushed over another.
    bool m_showsPushedScreen = false;
    qreal m_backgroundAlpha = 1.0;
    QLabel *m_title;
    // The title as given; the label shows it cut to fit.
    QString m_titleText;
    QPushButton *m_left;
    QPushButton *m_right;
    QPointer<QWidget> m_titleView;
    QPointer<QWidget> m_titleViewHome;
    std::function<void()> m_leftAction;
    std::function<void()> m_rightAction;
};

class NavigationController : public ViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NavigationController)
public:
    explicit NavigationController(ViewController *root = nullptr, QObject *parent = nullptr);
    ~NavigationController() override;

    [[nodiscard]] QList<ViewController *> viewControllers() const;
    [[nodiscard]] ViewController *topViewController() const;
    // The top screen, or what it presents.
    [[nodiscard]] ViewController *visibleViewController() const;

    void pushViewController_animated(ViewController *controller, bool animated);
    // The popped screen (deleted later), or nullptr at the root.
    ViewController *popViewControllerAnimated(bool animated);
    QList<ViewController *> popToRootViewControllerAnimated(bool animated);
    QList<ViewController *> popToViewController_animated(ViewController *controller, bool animated);
    void setViewControllers_animated(const QList<ViewController *> &controllers, bool animated);

    [[nodiscard]] NavigationBar *navigationBar() const { return m_bar.data(); }
    [[nodiscard]] bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden_animated(bool hidden, bool animated);

    // True when a screen in the stack above the root hides the bottom bar.
    [[nodiscard]] bool hidesBottomBar() const;

Q_SIGNALS:
    void stackChanged();

protected:
    QWidget *loadView() override;
    void containerViewLoaded() override;
    [[nodiscard]] QList<ViewController *> appearanceChildren() const override;

private:
    void transition(ViewController *from, ViewController *to, bool animated, bool loadFirst);
    void showTop();
    void layoutContent();
    void refreshBar();

    QList<QPointer<ViewController>> m_stack;
    QPointer<NavigationBar> m_bar;
    QWidget *m_content = nullptr;
    bool m_barHidden = false;
};

} // namespace kit
