/*
 * Keeps one process-wide registry of four hash tables: real scenes, placeholder scenes, real
 * segues and placeholder segues. Segue keys join the source class and the identifier with a
 * newline. Real registrations refuse a second entry under the same key, while placeholder
 * registrations overwrite one another and never touch the real tables. Look-ups try the real table
 * before the placeholder one, so a real entry wins whatever the registration order. reset clears
 * all four tables but leaves failOnDuplicate as set.
 */
#include "platform/kit/storyboard.h"

#include <QHash>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcStoryboard, "vlk.kit.storyboard")

namespace kit {

namespace {
// Real and placeholder entries live in separate tables, which is what keeps a placeholder from
// ever replacing a real registration.
struct Registry
{
    QHash<QString, ViewControllerFactory> scenes;
    QHash<QString, ViewControllerFactory> scenePlaceholders;
    QHash<QString, SegueDefinition> segues;      // "source\nidentifier"
    QHash<QString, SegueDefinition> seguePlaceholders;
    bool failOnDuplicate = false;
};

Registry &registry()
{
    // The registry is a function-local static, built on the first call and shared by every later
    // one.
    static Registry r;
    return r;
}

QString segueKey(const QString &source, const QString &identifier)
{
    // For example, source "HomeVC" and identifier "open" give "HomeVC\nopen"; segueRecords splits
    // keys again at the first newline.
    return source + QLatin1Char('\n') + identifier;
}

void refuseDuplicate(const char *what, const QString &name)
{
    qCCritical(lcStoryboard) << "a second" << what << "registration for" << name << "was refused";
    // The refusal is always logged, and only with failOnDuplicate set does qFatal end the process.
    if (registry().failOnDuplicate)
        qFatal("duplicate %s registration: %s", what, qPrintable(name));
}

ViewControllerFactory placeholderFactory(const QString &className, const QString &title)
{
    // The class name and title are captured by value, and each call of the factory builds a fresh
    // placeholder.
    return [className, title] { return new PlaceholderViewController(className, title); };
}
} // namespace

PlaceholderViewController::PlaceholderViewController(QString className, const QString &title, QObject *parent)
    : ViewController(parent), m_className(std::move(className))
{
    setTitle(title);
}

bool Storyboard::registerViewController(const QString &identifier, ViewControllerFactory factory)
{
    Registry &r = registry();
    if (r.scenes.contains(identifier)) {
        refuseDuplicate("scene", identifier);
        return false;
    }
    r.scenes.insert(identifier, std::move(factory));
    return true;
}

void Storyboard::registerPlaceholder(const QString &identifier, const QString &className, const QString &title)
{
    // insert silently overwrites an earlier placeholder for the same identifier.
    registry().scenePlaceholders.insert(identifier, placeholderFactory(className, title));
}

bool Storyboard::hasViewController(const QString &identifier)
{
    return registry().scenes.contains(identifier);
}

bool Storyboard::hasScene(const QString &identifier)
{
    return registry().scenes.contains(identifier) || registry().scenePlaceholders.contains(identifier);
}

ViewController *Storyboard::instantiateViewControllerWithIdentifier(const QString &identifier)
{
    const Registry &r = registry();
    // value() yields an empty std::function for a missing key, which tests false, so the
    // placeholder table is consulted only when no real scene exists.
    ViewControllerFactory factory = r.scenes.value(identifier);
    if (!factory)
        factory = r.scenePlaceholders.value(identifier);
    if (!factory) {
        qCWarning(lcStoryboard) << "no scene with identifier" << identifier;
        return nullptr;
    }
    // The factory runs anew on each call, so every instantiation returns a separate controller.
    return factory();
}

bool Storyboard::registerSegue(const QString &sourceClass, const QString &identifier, SegueKind kind,
                               ViewControllerFactory factory)
{
    const QString key = segueKey(sourceClass, identifier);
    Registry &r = registry();
    if (r.segues.contains(key)) {
        refuseDuplicate("segue", sourceClass + QLatin1Char('/') + identifier);
        return false;
    }
    // Fields are in struct order: kind, factory, placeholder, className. Real segues carry an
    // empty className.
    r.segues.insert(key, SegueDefinition{kind, std::move(factory), false, {}});
    return true;
}

void Storyboard::registerSeguePlaceholder(const QString &sourceClass, const QString &identifier,
                                          const QString &className, const QString &title, SegueKind kind)
{
    // Placeholder segues keep their class name so that segueRecords can report it.
    registry().seguePlaceholders.insert(segueKey(sourceClass, identifier),
                                        SegueDefinition{kind, placeholderFactory(className, title), true, className});
}

void Storyboard::registerStandIns(std::span<const StandIn> standIns)
{
    for (const StandIn &standIn : standIns)
        registerStandIn(QString::fromUtf8(standIn.source), QString::fromUtf8(standIn.identifier), standIn.target);
}

void Storyboard::registerStandIn(const QString &sourceClass, const QString &identifier, ScreenName target)
{
    registerSeguePlaceholder(sourceClass, identifier, QString::fromUtf8(target.className),
                             QString::fromUtf8(target.title));
}

QList<SegueRecord> Storyboard::segueRecords()
{
    const Registry &r = registry();
    QList<SegueRecord> records;
    // Real segues are listed before placeholders; within each table the order is the hash's own.
    for (const auto *table : {&r.segues, &r.seguePlaceholders}) {
        for (auto it = table->cbegin(); it != table->cend(); ++it) {
            // Splitting at the first newline recovers the source and the identifier from the key.
            const qsizetype cut = it.key().indexOf(QLatin1Char('\n'));
            records.append({it.key().left(cut), it.key().mid(cut + 1), it->placeholder, it->className});
        }
    }
    return records;
}

QStringList Storyboard::sceneIdentifiers()
{
    return registry().scenes.keys();
}

std::optional<SegueDefinition> Storyboard::segue(const QString &sourceClass, const QString &identifier)
{
    const Registry &r = registry();
    const QString own = segueKey(sourceClass, identifier);
    const QString any = segueKey(QString::fromLatin1(kAnySource), identifier);
    // Looping over tables on the outside and keys on the inside is what yields the header's
    // look-up order; the first hit is returned as a copy.
    for (const auto *table : {&r.segues, &r.seguePlaceholders}) {
        for (const QString &key : {own, any}) {
            const auto it = table->constFind(key);
            if (it != table->constEnd())
                return *it;
        }
    }
    return std::nullopt;
}

bool Storyboard::hasSegue(const QString &sourceClass, const QString &identifier)
{
    // Only the exact-source real table is checked; "*" entries and placeholders are ignored.
    return registry().segues.contains(segueKey(sourceClass, identifier));
}

void Storyboard::setFailOnDuplicate(bool fail)
{
    registry().failOnDuplicate = fail;
}

void Storyboard::reset()
{
    // failOnDuplicate is left as it was.
    Registry &r = registry();
    r.scenes.clear();
    r.scenePlaceholders.clear();
    r.segues.clear();
    r.seguePlaceholders.clear();
}

} // namespace kit
