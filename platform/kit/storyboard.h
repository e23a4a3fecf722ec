#pragma once
// The storyboard: screens by identifier and the segues between them.
//
// Each area registers its scenes once at start-up (identifier -> factory) and
// its segues as (source class name, identifier) -> destination factory and
// kind. A segue registered with the source "*" serves every source that has no
// registration of its own for that identifier.
//
// An area whose screen is needed before that screen is built registers a
// placeholder: a titled stand-in that answers to the target's class name and
// keeps what the source's prepare step set on it (as dynamic properties) and
// the segue's sender. A real registration replaces a placeholder whatever the
// order the areas register in, and a placeholder never replaces anything. A
// second real registration of the same scene or segue is refused: it is
// logged, the first stays, and in tests (setFailOnDuplicate) it is fatal.
//
// Look-up order for a segue: the source's real registration, the "*" real
// registration, the source's placeholder, the "*" placeholder.
//
// An area registers a push to one of its screens with registerPush<Screen>()
// and the stand-ins of other areas' screens with one table
// (registerStandIns()); the names of screens other areas open are typed once,
// as ScreenName values, below the areas.

#include "platform/kit/view_controller.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <span>

namespace kit {

using ViewControllerFactory = std::function<ViewController *()>;

enum class SegueKind {
    Push,  // onto the source's navigation stack (presented when it has none)
    Modal, // presented over the full screen
};

class StoryboardSegue final
{
public:
    StoryboardSegue(QString identifier, ViewController *source, ViewController *destination)
        : m_identifier(std::move(identifier)), m_source(source), m_destination(destination)
    {
    }
    [[nodiscard]] QString identifier() const { return m_identifier; }
    [[nodiscard]] ViewController *sourceViewController() const { return m_source; }
    [[nodiscard]] ViewController *destinationViewController() const { return m_destination; }

private:
    QString m_identifier;
    ViewController *m_source;
    ViewController *m_destination;
};

struct SegueDefinition
{
    SegueKind kind = SegueKind::Push;
    ViewControllerFactory factory;
    bool placeholder = false;
    // A placeholder's class name.
    QString className;
};

// A screen other areas name: the class it answers to and the title its
// stand-in shows until the real screen is registered.
struct ScreenName
{
    const char *className;
    const char *title;
};

// One stand-in link: from screens of class `source` by `identifier` to
// `target`.
struct StandIn
{
    const char *source;
    const char *identifier;
    ScreenName target;
};

// The class name a screen class answers to (ViewController::className(), no
// namespace), as segue sources name it.
template <typename Screen>
[[nodiscard]] QString classNameOf()
{
    const QString name = QString::fromLatin1(Screen::staticMetaObject.className());
    return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

// One segue registration as the checks of every area together read it.
struct SegueRecord
{
    QString source;
    QString identifier;
    bool placeholder = false;
    QString className; // a placeholder's class name
};

// The stand-in screen: an empty page with the target's title.
class PlaceholderViewController final : public ViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlaceholderViewController)
public:
    PlaceholderViewController(QString className, const QString &title, QObject *parent = nullptr);

    [[nodiscard]] QString className() const override { return m_className; }
    // The sender of the segue that opened it (empty for a scene).
    [[nodiscard]] QVariant sender() const { return m_sender; }
    void setSender(const QVariant &sender) { m_sender = sender; }

private:
    QString m_className;
    QVariant m_sender;
};

class Storyboard final
{
public:
    Storyboard() = delete;

    static inline constexpr char kAnySource[] = "*";

    // Scenes by storyboard identifier ("touzixiangqing" and the like). False
    // (logged) when a real scene is already registered under `identifier`.
    static bool registerViewController(const QString &identifier, ViewControllerFactory factory);
    // A stand-in scene, kept only while no real scene is registered.
    static void registerPlaceholder(const QString &identifier, const QString &className, const QString &title);
    // Whether a real (not placeholder) scene is registered.
    [[nodiscard]] static bool hasViewController(const QString &identifier);
    // Whether the identifier has a scene of either kind.
    [[nodiscard]] static bool hasScene(const QString &identifier);
    // A new screen, or nullptr (logged) when the identifier is unknown.
    [[nodiscard]] static ViewController *instantiateViewControllerWithIdentifier(const QString &identifier);

    // False (logged) when a real segue is already registered for the pair.
    static bool registerSegue(const QString &sourceClass, const QString &identifier, SegueKind kind,
                              ViewControllerFactory factory);
    static void registerSeguePlaceholder(const QString &sourceClass, const QString &identifier,
                                         const QString &className, const QString &title,
                                         SegueKind kind = SegueKind::Push);
    // A push from screens of class `sourceClass` to a new Screen.
    template <typename Screen>
    static bool registerPush(const QString &sourceClass, const QString &identifier)
    {
        return registerSegue(sourceClass, identifier, SegueKind::Push, [] { return new Screen; });
    }
    // Push stand-ins, one per row; one alone for an identifier made at run time.
    static void registerStandIns(std::span<const StandIn> standIns);
    static void registerStandIn(const QString &sourceClass, const QString &identifier, ScreenName target);
    [[nodiscard]] static std::optional<SegueDefinition> segue(const QString &sourceClass, const QString &identifier);
    // Whether a real segue is registered for exactly this source (not "*").
    [[nodiscard]] static bool hasSegue(const QString &sourceClass, const QString &identifier);

    // Tests: every segue registration, real and placeholder, and the
    // identifiers of the real scenes.
    [[nodiscard]] static QList<SegueRecord> segueRecords();
    [[nodiscard]] static QStringList sceneIdentifiers();

    // Tests: a refused duplicate registration aborts the program.
    static void setFailOnDuplicate(bool fail);
    // Tests: forget every registration.
    static void reset();
};

} // namespace kit
