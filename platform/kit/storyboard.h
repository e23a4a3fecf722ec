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

#include "platform/kit/view_controller.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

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
    [[nodiscard]] static std::optional<SegueDefinition> segue(const QString &sourceClass, const QString &identifier);
    // Whether a real segue is registered for exactly this source (not "*").
    [[nodiscard]] static bool hasSegue(const QString &sourceClass, const QString &identifier);

    // Tests: a refused duplicate registration aborts the program.
    static void setFailOnDuplicate(bool fail);
    // Tests: forget every registration.
    static void reset();
};

} // namespace kit
