/*
 * Registers the browse area's screens and segues with the storyboard: the home root, the product
 * list root, the investment records with their detail, and the loan record screens with their
 * detail pushes. registerBrowseScenes runs four groups, and each group registers a factory for a
 * scene name before the segues that leave that scene. Screens of other areas are reached through
 * scene(), which builds them by identifier only when the factory runs.
 */
#include "invest/browse/browse_scenes.h"

#include "app/shell/shell_names.h"
#include "invest/browse/browse_names.h"
#include "invest/browse/home/vlk_main_page_table_view_controller.h"
#include "invest/browse/list/vlk_invest_view_controller.h"
#include "invest/browse/loan/loan_screens.h"
#include "invest/browse/records/vlk_investment_item_detail_controller.h"
#include "invest/browse/records/vlk_investment_view_controller.h"
#include "invest/browse/home/home_page_adv_view.h"
#include "invest/browse/home/home_page_rules.h"
#include "platform/core/settings_store.h"
#include "platform/core/values.h"
#include "invest/browse/records/investment_record_cells.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/storyboard.h"
#include "platform/ui/card_stack_view.h"
#include "platform/ui/refresh_control.h"

#include <QPushButton>

namespace invest {

namespace {


// A screen of another area, made by its storyboard identifier.
kit::ViewControllerFactory scene(const char *identifier)
{
    // The identifier pointer is captured, not copied into a QString, so it must outlive the
    // factory; every caller here passes a constexpr array from browse_names.
    return [identifier] { return kit::Storyboard::instantiateViewControllerWithIdentifier(QString::fromLatin1(identifier)); };
}

// The home page's segues into the sign-in, registration and invitation
// screens; those areas' real registrations replace them.
constexpr kit::StandIn kHomeStandIns[] = {
    {shell::kHomeRootScene, kLoginSegue, screens::kSignIn},
    {shell::kHomeRootScene, kRegistSegue, screens::kRegistration},
    {shell::kHomeRootScene, kAdvertRegisterSegue, screens::kRegistration},
    {shell::kHomeRootScene, kShareSegue, screens::kInviteFriends},
};

void registerHome()
{
    using kit::SegueKind;
    using kit::Storyboard;
    Storyboard::registerViewController(QString::fromLatin1(shell::kHomeRootScene), [] { return new VLKMainPageTableViewController; });
    const QString home = QString::fromLatin1(shell::kHomeRootScene);
    // Each home segue pushes a screen of another area built by identifier; for example,
    // kShowProductSegue builds kProductPageScene.
    Storyboard::registerSegue(home, QString::fromLatin1(kShowProductSegue), SegueKind::Push, scene(kProductPageScene));
    Storyboard::registerSegue(home, QString::fromLatin1(kNewSegue), SegueKind::Push, scene(kNewsShowScene));
    Storyboard::registerSegue(home, QString::fromLatin1(kNewDetailSegue), SegueKind::Push, scene(kHotActivityScene));
    Storyboard::registerSegue(home, QString::fromLatin1(kSafeSegue), SegueKind::Push, scene(kAboutScene));
    // Adds the segues listed in kHomeStandIns; the plain registration segue and the advert's
    // registration segue both lead to screens::kRegistration.
    Storyboard::registerStandIns(kHomeStandIns);
}

void registerProductList()
{
    const QString list = QString::fromLatin1(shell::kProductListRootScene);
    kit::Storyboard::registerViewController(list, [] { return new VLKInvestViewController; });
    // The list's detail segue builds the same product page scene as the home page's
    // kShowProductSegue.
    kit::Storyboard::registerSegue(list, QString::fromLatin1(kProductDetailSegue), kit::SegueKind::Push, scene(kProductPageScene));
}

// The records are reached from the account tab (and, for the walk, by their
// scene); they are no tab root.
void registerRecords()
{
    using kit::SegueKind;
    using kit::Storyboard;
    // kInvestmentScene is the records class name, so this factory and the detail push in the line
    // after next are keyed by the same name.
    Storyboard::registerViewController(QString::fromLatin1(kInvestmentScene), [] { return new VLKInvestmentViewController; });
    // The account tab's investment segue pushes a records screen, keyed by the account screen's
    // class name.
    Storyboard::registerPush<VLKInvestmentViewController>(kAccountScreenClass, kInvestmentSegue);
    Storyboard::registerPush<VLKInvestmentItemDetailController>(kInvestmentScene, kInvestmentItemDetailSegue);
}

// The loan screens: no screen of the program opens the record list; the
// walk opens it by its scene.
void registerLoanScreens()
{
    using kit::SegueKind;
    using kit::Storyboard;
    Storyboard::registerViewController(QString::fromLatin1(kLoanRecordScene), [] { return new LoanRecordViewController; });
    Storyboard::registerPush<LoanDetailTableViewController>(kLoanRecordScene, kLoanDetailSegue);
    // The personal-information and pawn-detail pushes are keyed by the name classNameOf gives the
    // loan detail class, which is pushed from the record list just above.
    const QString detail = kit::classNameOf<LoanDetailTableViewController>();
    Storyboard::registerPush<PersonalInformationTableViewController>(detail, kPersonalInfoSegue);
    Storyboard::registerPush<LoanThingsTableViewController>(detail, kPawnDetailSegue);
}

} // namespace

void registerBrowseScenes()
{
    registerHome();
    registerProductList();
    registerRecords();
    registerLoanScreens();
}

} // namespace invest
