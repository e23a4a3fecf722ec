// Every area together: the registrations of all areas meet without a
// duplicate (the fixture aborts on one), the root's tabs and the entry
// points between areas open a screen named after the screen they lead to,
// and no link between areas has drifted: every stand-in has a real screen of
// its class behind it (the stand-ins of areas not built yet excepted, by
// name), and every real link starts from a screen that some registration
// makes.
#include "app/push/push_router.h"
#include "app/shell/screen_names.h"
#include "app/shell/shell_names.h"
#include "app/shell/vlk_tabbar_view_controller.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/storyboard.h"
#include "tests/support/app_fixture.h"

#include <QSet>
#include <QTest>
#include <memory>

namespace {

// Screens of areas not built yet, whose stand-ins stay (none now).
const QStringList kAwaitedScreens = {};
// Screens that links start from but that no registration makes: the
// registration's trade-password screen, which no screen opens (the walk and
// the tests make it themselves).
const QStringList kMadeOutsideTheStoryboard = {QStringLiteral("VLKTransactionPasswordViewController")};

// The class name of what a factory makes (empty when it makes nothing).
QString classMadeBy(const kit::ViewControllerFactory &factory)
{
    std::unique_ptr<kit::ViewController> screen(factory ? factory() : nullptr);
    return screen ? screen->className() : QString();
}

} // namespace

class TestAreas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tabRootsAnswerToTheirScenes()
    {
        test_support::AppFixture phone;
        phone.showRoot();
        const char *const scenes[] = {shell::kHomeRootScene, shell::kProductListRootScene, shell::kAccountRootScene,
                                      shell::kMoreRootScene};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(phone.tab(i)->viewControllers().first()->className(), QString::fromLatin1(scenes[i]));
    }

    void productPageSceneAlwaysOpensAScreen()
    {
        test_support::AppFixture phone;
        std::unique_ptr<kit::ViewController> page(
            kit::Storyboard::instantiateViewControllerWithIdentifier(QString::fromLatin1(push::kProductScene)));
        QVERIFY(page);
        QCOMPARE(page->className(), QStringLiteral("UIInvestProductViewController"));
    }

    void everyStandInIsReplacedByItsScreen()
    {
        test_support::AppFixture phone;
        QStringList drifted;
        int checked = 0;
        for (const kit::SegueRecord &link : kit::Storyboard::segueRecords()) {
            if (!link.placeholder || kAwaitedScreens.contains(link.className))
                continue;
            ++checked;
            const std::optional<kit::SegueDefinition> segue = kit::Storyboard::segue(link.source, link.identifier);
            const QString made = segue && !segue->placeholder ? classMadeBy(segue->factory) : QString();
            if (made != link.className)
                drifted << link.source + QLatin1Char('/') + link.identifier + QStringLiteral(" -> ") + link.className
                        + QStringLiteral(" (") + (made.isEmpty() ? QStringLiteral("stand-in") : made) + QLatin1Char(')');
        }
        drifted.sort();
        QVERIFY2(drifted.isEmpty(), qPrintable(drifted.join(QStringLiteral("; "))));
        // Areas declare the links into other areas as stand-ins: none seen
        // means the registrations were not read, not that nothing drifted.
        QVERIFY2(checked > 0, "no stand-in link was registered");
    }

    void everyRealLinkStartsFromAKnownScreen()
    {
        test_support::AppFixture phone;
        const QList<kit::SegueRecord> links = kit::Storyboard::segueRecords();
        QSet<QString> known{QString::fromLatin1(kit::Storyboard::kAnySource)};
        for (const QString &screen : kMadeOutsideTheStoryboard)
            known.insert(screen);
        for (const QString &scene : kit::Storyboard::sceneIdentifiers()) {
            std::unique_ptr<kit::ViewController> screen(kit::Storyboard::instantiateViewControllerWithIdentifier(scene));
            if (screen)
                known.insert(screen->className());
        }
        for (const kit::SegueRecord &link : links) {
            if (!link.placeholder)
                known.insert(classMadeBy(kit::Storyboard::segue(link.source, link.identifier)->factory));
        }
        QStringList unknown;
        int checked = 0;
        for (const kit::SegueRecord &link : links) {
            if (link.placeholder)
                continue;
            ++checked;
            if (!known.contains(link.source))
                unknown << link.source + QLatin1Char('/') + link.identifier;
        }
        unknown.sort();
        QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(QStringLiteral("; "))));
        QVERIFY2(checked > 0, "no real link was registered");
    }
};

QTEST_MAIN(TestAreas)
#include "tst_areas.moc"
