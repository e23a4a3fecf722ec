#pragma once
// View controllers: a screen with a lazily loaded view, a navigation item,
// a tab-bar item and the appearance hooks.
//
// Only containers (navigation and tab-bar controllers, the window and modal
// presentation) call the hooks, always in this order for a transition from
// screen A to screen B:
//   B.viewDidLoad (only when B's view is first needed), A.viewWillDisappear,
//   B.viewWillAppear, A.viewDidDisappear, B.viewDidAppear
// with the same `animated` flag. A container passes each call on to the child
// it shows, parent first (tab bar -> navigation -> top screen). A screen that
// is not on screen gets no hooks: pushing onto a tab that is not selected only
// changes its stack. Transitions are immediate; `animated` is only a flag.
//
// Ownership: a controller pushed, presented, set as a tab or as a window's
// root belongs to its container; popped and dismissed controllers are deleted
// later (deleteLater), so code that keeps one must use a QPointer.

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

#include <QWidget>

namespace kit {

class NavigationController;
class TabBarController;
class StoryboardSegue;
class Window;
enum class SegueKind;

// A bar button: a title or an image name, with the action run on a tap.
struct BarButtonItem
{
    enum class Style { Plain, Done };
    QString title;
    QString imageName;
    Style style = Style::Plain;
    QColor tintColor;             // invalid: the bar's tint
    std::function<void()> action; // may be empty (no target)

    [[nodiscard]] static BarButtonItem withTitle(const QString &title, std::function<void()> action = {},
                                                 Style style = Style::Plain);
    [[nodiscard]] static BarButtonItem withImage(const QString &imageName, std::function<void()> action = {},
                                                 Style style = Style::Plain);
};

// What the navigation bar shows while its screen is on top.
class NavigationItem final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NavigationItem)
public:
    explicit NavigationItem(QObject *parent = nullptr) : QObject(parent) {}

    [[nodiscard]] QString title() const { return m_title; }
    void setTitle(const QString &title);
    // A widget shown in place of the title (not owned until shown).
    [[nodiscard]] QWidget *titleView() const { return m_titleView.data(); }
    void setTitleView(QWidget *view);
    // The back button that the NEXT screen shows for this one.
    [[nodiscard]] const std::optional<BarButtonItem> &backBarButtonItem() const { return m_back; }
    void setBackBarButtonItem(std::optional<BarButtonItem> item);
    [[nodiscard]] const std::optional<BarButtonItem> &leftBarButtonItem() const { return m_left; }
    void setLeftBarButtonItem(std::optional<BarButtonItem> item);
    [[nodiscard]] const std::optional<BarButtonItem> &rightBarButtonItem() const { return m_right; }
    void setRightBarButtonItem(std::optional<BarButtonItem> item);
    [[nodiscard]] bool hidesBackButton() const { return m_hidesBackButton; }
    void setHidesBackButton(bool hides);

Q_SIGNALS:
    void changed();

private:
    QString m_title;
    QPointer<QWidget> m_titleView;
    std::optional<BarButtonItem> m_back;
    std::optional<BarButtonItem> m_left;
    std::optional<BarButtonItem> m_right;
    bool m_hidesBackButton = false;
};

// What the tab bar shows for a tab's controller.
class TabBarItem final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TabBarItem)
public:
    explicit TabBarItem(QObject *parent = nullptr) : QObject(parent) {}

    [[nodiscard]] QString title() const { return m_title; }
    void setTitle(const QString &title);
    [[nodiscard]] QString imageName() const { return m_image; }
    void setImageName(const QString &name);
    [[nodiscard]] QString selectedImageName() const { return m_selectedImage; }
    void setSelectedImageName(const QString &name);
    // Images drawn in their own colours rather than tinted.
    [[nodiscard]] bool rendersOriginalImages() const { return m_original; }
    void setRendersOriginalImages(bool original);

Q_SIGNALS:
    void changed();

private:
    QString m_title;
    QString m_image;
    QString m_selectedImage;
    bool m_original = false;
};

enum class ModalPresentationStyle {
    FullScreen,     // what lies under it disappears, and appears again on dismiss
    OverFullScreen, // laid over what stays on screen (no hooks for it)
};

enum class AppearanceState { Disappeared, Appearing, Appeared, Disappearing };

class ViewController : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ViewController)
public:
    explicit ViewController(QObject *parent = nullptr);
    ~ViewController() override;

    // The view, made by loadView() and followed by viewDidLoad() on first use.
    QWidget *view();
    [[nodiscard]] bool isViewLoaded() const { return !m_view.isNull(); }

    // The title (also the navigation item's title).
    [[nodiscard]] QString title() const { return m_title; }
    void setTitle(const QString &title);

    [[nodiscard]] NavigationItem *navigationItem() const { return m_navigationItem; }
    [[nodiscard]] TabBarItem *tabBarItem() const { return m_tabBarItem; }

    [[nodiscard]] ViewController *parentViewController() const { return m_parent.data(); }
    // The nearest navigation / tab-bar controller among the ancestors.
    [[nodiscard]] NavigationController *navigationController() const;
    [[nodiscard]] TabBarController *tabBarController() const;
    [[nodiscard]] Window *window() const;

    [[nodiscard]] bool hidesBottomBarWhenPushed() const { return m_hidesBottomBar; }
    void setHidesBottomBarWhenPushed(bool hides) { m_hidesBottomBar = hides; }
    // Whether the view extends under a translucent navigation bar (the
    // default); false keeps its content below the bar.
    [[nodiscard]] bool extendsUnderTopBar() const { return m_extendsUnderTopBar; }
    void setExtendsUnderTopBar(bool extends) { m_extendsUnderTopBar = extends; }

    [[nodiscard]] ModalPresentationStyle modalPresentationStyle() const { return m_modalStyle; }
    void setModalPresentationStyle(ModalPresentationStyle style) { m_modalStyle = style; }
    [[nodiscard]] ViewController *presentingViewController() const;
    [[nodiscard]] ViewController *presentedViewController() const { return m_presented.data(); }

    // Presents `controller` over the window from the outermost container of
    // this screen. Takes ownership; when that container already presents
    // another screen or is in no window, `controller` is only released.
    void presentViewController_animated_completion(ViewController *controller, bool animated,
                                                   const std::function<void()> &completion = {});
    // Dismisses what this screen presents, or else the modal screen that this
    // screen belongs to.
    void dismissViewControllerAnimated_completion(bool animated, const std::function<void()> &completion = {});

    // Runs the storyboard segue `identifier` from this screen: makes the
    // destination, calls prepareForSegue_sender, then pushes or presents it.
    // An unknown identifier is logged and changes nothing.
    void performSegueWithIdentifier_sender(const QString &identifier, const QVariant &sender = {});
    // The first half of a segue: makes the destination of `identifier`, hands
    // a placeholder the sender, runs prepareForSegue_sender and reports the
    // kind; the caller shows the screen. nullptr (logged) when unknown.
    [[nodiscard]] ViewController *prepareSegueDestination(const QString &identifier, const QVariant &sender,
                                                          SegueKind *kind);
    virtual void prepareForSegue_sender(StoryboardSegue &segue, const QVariant &sender);

    // The name the storyboard knows this screen by: the class name without
    // namespace.
    [[nodiscard]] virtual QString className() const;

    [[nodiscard]] AppearanceState appearanceState() const { return m_state; }
    [[nodiscard]] bool isOnScreen() const { return m_state == AppearanceState::Appeared; }

    // Hooks (see the order at the top of this file). Subclasses that override
    // them need not call the base versions.
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidAppear(bool animated) { Q_UNUSED(animated); }
    virtual void viewWillDisappear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidDisappear(bool animated) { Q_UNUSED(animated); }
    virtual void didReceiveMemoryWarning() {}

    // Containers and the window drive the hooks through these.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

protected:
    // Makes the view; the default is an empty white widget.
    virtual QWidget *loadView();
    // Called once the view exists, before viewDidLoad (containers place
    // their children's views here).
    virtual void containerViewLoaded() {}
    // Called on every appearance just before viewWillAppear, for a base class
    // whose duty there must not depend on subclasses calling it.
    virtual void prepareToAppear() {}
    // The children a container shows, which get the appearance calls after it.
    [[nodiscard]] virtual QList<ViewController *> appearanceChildren() const { return {}; }
    // Containers adopt and release their children with these.
    void adoptChild(ViewController *child);
    static void releaseChild(ViewController *child);

private:
    void forgetView();
    [[nodiscard]] ViewController *outermost();
    [[nodiscard]] ViewController *presentationRoot();

    QPointer<QWidget> m_view;
    bool m_loading = false;
    QString m_title;
    NavigationItem *m_navigationItem;
    TabBarItem *m_tabBarItem;
    QPointer<ViewController> m_parent;
    QPointer<ViewController> m_presenting;
    QPointer<ViewController> m_presented;
    bool m_hidesBottomBar = false;
    bool m_extendsUnderTopBar = true;
    ModalPresentationStyle m_modalStyle = ModalPresentationStyle::FullScreen;
    AppearanceState m_state = AppearanceState::Disappeared;
    bool m_transitionAnimated = false;
    QList<QPointer<ViewController>> m_transitionChildren;
};

} // namespace kit
