#include "invest/browse/browse_scenes.h"

#include "app/shell/shell_names.h"
#include "invest/browse/browse_names.h"
#include "invest/browse/home/vlk_main_page_table_view_controller.h"
#include "invest/browse/list/vlk_invest_view_controller.h"
#include "invest/browse/loan/loan_screens.h"
#include "invest/browse/records/vlk_investment_item_detail_controller.h"
#include "invest/browse/records/vlk_investment_view_controller.h"
#include "platform/kit/storyboard.h"

namespace invest {

namespace {

QString latin(const char *name)
{
    return QString::fromLatin1(name);
}

// A screen of another area, made by its storyboard identifier.
kit::ViewControllerFactory scene(const char *identifier)
{
    return [identifier] { return kit::Storyboard::instantiateViewControllerWithIdentifier(latin(identifier)); };
}

struct Placeholder
{
    const char *segue;
    const char *className;
    const char *title;
};

// The home page's segues into the sign-in, registration and invitation
// screens; those areas' real registrations replace them.
constexpr Placeholder kHomePlaceholders[] = {
    {kLoginSegue, kLoginScreenClass, "登录"},
    {kRegistSegue, kRegistScreenClass, "注册"},
    {kAdvertRegisterSegue, kRegistScreenClass, "注册"},
    {kShareSegue, kShareScreenClass, "邀请好友"},
};

void registerHome()
{
    using kit::SegueKind;
    using kit::Storyboard;
    Storyboard::registerViewController(latin(shell::kHomeRootScene), [] { return new VLKMainPageTableViewController; });
    const QString home = latin(shell::kHomeRootScene);
    Storyboard::registerSegue(home, latin(kShowProductSegue), SegueKind::Push, scene(kProductPageScene));
    Storyboard::registerSegue(home, latin(kNewSegue), SegueKind::Push, scene(kNewsShowScene));
    Storyboard::registerSegue(home, latin(kNewDetailSegue), SegueKind::Push, scene(kHotActivityScene));
    Storyboard::registerSegue(home, latin(kSafeSegue), SegueKind::Push, scene(kAboutScene));
    for (const Placeholder &target : kHomePlaceholders) {
        Storyboard::registerSeguePlaceholder(home, latin(target.segue), latin(target.className),
                                             QString::fromUtf8(target.title));
    }
}

void registerProductList()
{
    const QString list = latin(shell::kProductListRootScene);
    kit::Storyboard::registerViewController(list, [] { return new VLKInvestViewController; });
    kit::Storyboard::registerSegue(list, latin(kProductDetailSegue), kit::SegueKind::Push, scene(kProductPageScene));
}

// The records are reached from the account tab (and, for the walk, by their
// scene); they are no tab root.
void registerRecords()
{
    using kit::SegueKind;
    using kit::Storyboard;
    Storyboard::registerViewController(latin(kInvestmentScene), [] { return new VLKInvestmentViewController; });
    Storyboard::registerSegue(latin(kAccountScreenClass), latin(kInvestmentSegue), SegueKind::Push,
                              [] { return new VLKInvestmentViewController; });
    Storyboard::registerSegue(latin(kInvestmentScene), latin(kInvestmentItemDetailSegue), SegueKind::Push,
                              [] { return new VLKInvestmentItemDetailController; });
}

// The loan screens: no screen of the program opens the record list; the
// walk opens it by its scene.
void registerLoanScreens()
{
    using kit::SegueKind;
    using kit::Storyboard;
    Storyboard::registerViewController(latin(kLoanRecordScene), [] { return new LoanRecordViewController; });
    Storyboard::registerSegue(latin(kLoanRecordScene), latin(kLoanDetailSegue), SegueKind::Push,
                              [] { return new LoanDetailTableViewController; });
    const QString detail = QStringLiteral("LoanDetailTableViewController");
    Storyboard::registerSegue(detail, latin(kPersonalInfoSegue), SegueKind::Push,
                              [] { return new PersonalInformationTableViewController; });
    Storyboard::registerSegue(detail, latin(kPawnDetailSegue), SegueKind::Push,
                              [] { return new LoanThingsTableViewController; });
}

} // namespace

void registerBrowseScenes()
{
    registerHome();
    registerProductList();
    registerRecords();
    registerLoanScreens();
}

QList<launch::WalkStep> browseWalkSteps(const launch::WalkContext &walk)
{
    Q_UNUSED(walk);
    return {};
}

} // namespace invest
