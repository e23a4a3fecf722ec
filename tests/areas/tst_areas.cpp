// Every area together: the registrations of all areas meet without a
// duplicate (the fixture aborts on one), and the root's tabs and the entry
// points between areas open a screen, real or stand-in, named after the
// screen they lead to.
#include "app/push/push_router.h"
#include "app/shell/shell_names.h"
#include "app/shell/vlk_tabbar_view_controller.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/storyboard.h"
#include "tests/support/app_fixture.h"

#include <QTest>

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
};

QTEST_MAIN(TestAreas)
#include "tst_areas.moc"
