#include "platform/kit/storyboard.h"

#include <QHash>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcStoryboard, "vlk.kit.storyboard")

namespace kit {

namespace {
struct Registry
{
    QHash<QString, ViewControllerFactory> scenes;
    QHash<QString, SegueDefinition> segues; // "source\nidentifier"
};

Registry &registry()
{
    static Registry r;
    return r;
}

QString segueKey(const QString &source, const QString &identifier)
{
    return source + QLatin1Char('\n') + identifier;
}
} // namespace

void Storyboard::registerViewController(const QString &identifier, ViewControllerFactory factory)
{
    registry().scenes.insert(identifier, std::move(factory));
}

bool Storyboard::hasViewController(const QString &identifier)
{
    return registry().scenes.contains(identifier);
}

ViewController *Storyboard::instantiateViewControllerWithIdentifier(const QString &identifier)
{
    const auto it = registry().scenes.constFind(identifier);
    if (it == registry().scenes.constEnd() || !*it) {
        qCWarning(lcStoryboard) << "no scene with identifier" << identifier;
        return nullptr;
    }
    return (*it)();
}

void Storyboard::registerSegue(const QString &sourceClass, const QString &identifier, SegueKind kind,
                               ViewControllerFactory factory)
{
    registry().segues.insert(segueKey(sourceClass, identifier), SegueDefinition{kind, std::move(factory)});
}

std::optional<SegueDefinition> Storyboard::segue(const QString &sourceClass, const QString &identifier)
{
    const auto &segues = registry().segues;
    auto it = segues.constFind(segueKey(sourceClass, identifier));
    if (it == segues.constEnd())
        it = segues.constFind(segueKey(QString::fromLatin1(kAnySource), identifier));
    if (it == segues.constEnd())
        return std::nullopt;
    return *it;
}

void Storyboard::reset()
{
    registry().scenes.clear();
    registry().segues.clear();
}

} // namespace kit
