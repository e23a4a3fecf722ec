#pragma once
// The storyboard: screens by identifier and the segues between them.
//
// Each area registers its scenes once at start-up (identifier -> factory) and
// its segues as (source class name, identifier) -> destination factory and
// kind. A segue registered with the source "*" serves every source that has no
// registration of its own for that identifier.

#include <QString>
#include <functional>
#include <optional>

namespace kit {

class ViewController;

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
};

class Storyboard final
{
public:
    Storyboard() = delete;

    static inline constexpr char kAnySource[] = "*";

    // Scenes by storyboard identifier ("touzixiangqing" and the like).
    static void registerViewController(const QString &identifier, ViewControllerFactory factory);
    [[nodiscard]] static bool hasViewController(const QString &identifier);
    // A new screen, or nullptr (logged) when the identifier is unknown.
    [[nodiscard]] static ViewController *instantiateViewControllerWithIdentifier(const QString &identifier);

    static void registerSegue(const QString &sourceClass, const QString &identifier, SegueKind kind,
                              ViewControllerFactory factory);
    [[nodiscard]] static std::optional<SegueDefinition> segue(const QString &sourceClass, const QString &identifier);

    // Tests: forget every registration.
    static void reset();
};

} // namespace kit
