/*
 * Turns a web action code into a WebActionPlan and carries it out. decideWebNavigation is what a
 * page's load check calls: it refuses any address that holds the marker and queues the code for a
 * callback on the main scheduler. webActionPlan uses the host, the code and the sign-in state to
 * pick a back pop, a pop to the root, a tab notification, a segue or the WeChat alert tag.
 * performWebAction then applies those steps in that order. The alert's answer comes back through
 * answerWeChatAlert, which may open WeChat with goToApp.
 */
#include "app/web/web_action.h"

#include "app/shell/shell_names.h"
#include "app/views/views_names.h"
#include "app/web/web_names.h"
#include "platform/core/log.h"
#include "platform/core/notification_center.h"
#include "platform/core/scheduler.h"
#include "platform/core/values.h"
#include "platform/kit/alert.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/storyboard.h"
#include "platform/kit/view_controller.h"
#include "platform/services/pasteboard.h"
#include "platform/services/url_opener.h"
#include "server/vlk_user.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcWebAction, "vlk.web.action")

namespace web {

bool hasWebActionCode(const QString &url)
{
    // The match is case-sensitive and may be anywhere in the address, so "?TYPE=3" carries no
    // code.
    return url.contains(QLatin1String(kWebActionMarker));
}

int webActionCodeOfUrl(const QString &url)
{
    const QLatin1String marker(kWebActionMarker);
    const qsizetype start = url.indexOf(marker);
    if (start < 0)
        return 0;
    // Only the first marker's text is read, and it is cut at the next marker: "a?type=3?type=5"
    // gives start 1, from 7 and next 8, so the part is "3" and the code is 3. With no later
    // marker, mid takes the rest of the address.
    const qsizetype from = start + marker.size();
    const qsizetype next = url.indexOf(marker, from);
    const QStringView part = QStringView(url).mid(from, next < 0 ? -1 : next - from);
    return platform::intValueOfText(part);
}

int webActionCodeOfText(const QString &text)
{
    return platform::intValueOfText(text);
}

namespace {

// Holds one host's segue identifiers for register, login and share, and the alert tag that code 7
// uses; the news page's tag is 0, so code 7 gives it an empty plan.
struct HostSegues
{
    const char *reg;
    const char *login;
    const char *share;
    int alertTag;
};

HostSegues seguesOf(WebActionHost host)
{
    switch (host) {
    case WebActionHost::ActivityPage:
        return {kHotRegisterSegue, kHotLoginSegue, kHotShareSegue, kActivityPageWeChatAlertTag};
    case WebActionHost::NewsPage:
        return {kHotRegisterSegue, kHotLoginSegue, kHotShareSegue, 0};
    case WebActionHost::HomeAdvert:
        return {kHomeAdvertRegisterSegue, kHomeAdvertLoginSegue, kHomeAdvertShareSegue, kHomeAdvertWeChatAlertTag};
    case WebActionHost::InvestResultAdvert:
        return {kInvestResultRegisterSegue, kInvestResultLoginSegue, kInvestResultShareSegue,
                kInvestResultWeChatAlertTag};
    }
    return {"", "", "", 0};
}

WebActionPlan rootAndPost(const char *notification)
{
    WebActionPlan plan;
    plan.popToRoot = true;
    plan.notification = QString::fromUtf8(notification);
    return plan;
}

// With popToRoot the segue runs after the stack has gone back to its root, so performSegue opens
// it above the root instead of above the source.
WebActionPlan segueOnly(const char *segue, bool popToRoot = false)
{
    WebActionPlan plan;
    plan.popToRoot = popToRoot;
    plan.segue = QString::fromUtf8(segue);
    return plan;
}

} // namespace

WebActionPlan webActionPlan(WebActionHost host, int code, bool signedIn)
{
    const bool page = host == WebActionHost::ActivityPage || host == WebActionHost::NewsPage;
    const HostSegues segues = seguesOf(host);
    WebActionPlan plan;
    switch (code) {
    // Back pops the two pages off their stack; the invest-result advert returns to the root and
    // posts go-home; the home advert gets an empty plan.
    case int(WebActionType::Back):
        if (page)
            plan.back = true;
        else if (host == WebActionHost::InvestResultAdvert)
            plan = rootAndPost(shell::kGoHomeNotification);
        break;
    case int(WebActionType::ProductList):
        plan = rootAndPost(shell::kGoProductListNotification);
        break;
    case int(WebActionType::Account):
        plan = rootAndPost(shell::kGoAccountNotification);
        break;
    case int(WebActionType::AccountOrRegister):
    case int(WebActionType::AccountOrLogin): {
        // For example, code 5 on the home advert while signed out gives segue "login" with no pop;
        // on the activity page it gives "hotLogin" after a pop to the root.
        const char *segue = code == int(WebActionType::AccountOrRegister) ? segues.reg : segues.login;
        // The pages return to the root whatever the state; the adverts only
        // when they switch tabs.
        plan = signedIn ? rootAndPost(shell::kGoAccountNotification) : segueOnly(segue, page);
        break;
    }
    case int(WebActionType::ShareOrLogin):
        // Signed in, the invitation opens above the page itself.
        plan = signedIn ? segueOnly(segues.share) : segueOnly(segues.login, page);
        break;
    case int(WebActionType::CopyWeChatName):
        plan.weChatAlertTag = segues.alertTag;
        break;
    // Unknown codes fall here and give an empty plan, and so does the 0 that is read from an
    // address or text that carries no code.
    default:
        break;
    }
    return plan;
}

namespace {

// The segue of `source`, pushed onto `stack` when the source has left it
// (after a pop to the root the target opens above the root).
void performSegue(kit::ViewController *source, kit::NavigationController *stack, const QString &identifier)
{
    // The ordinary storyboard segue runs while the source is still on a stack, or when no stack
    // was kept; otherwise the destination is built and pushed or presented on the kept stack.
    if (source->navigationController() || !stack) {
        source->performSegueWithIdentifier_sender(identifier);
        return;
    }
    kit::SegueKind kind = kit::SegueKind::Push;
    kit::ViewController *destination = source->prepareSegueDestination(identifier, {}, &kind);
    if (!destination)
        return;
    if (kind == kit::SegueKind::Push)
        stack->pushViewController_animated(destination, true);
    else
        stack->presentViewController_animated_completion(destination, true);
}

} // namespace

WebActionPlan performWebAction(WebActionHost host, int code, kit::ViewController *source, const QString &weChatName,
                               kit::AlertViewDelegate *alertDelegate)
{
    if (!source)
        return {};
    const WebActionPlan plan = webActionPlan(host, code, VLKUser::shareUser()->isLoad());
    // Kept apart from the source: a pop releases it (deleted later).
    QPointer<kit::NavigationController> stack = source->navigationController();
    // Only a source that is on top pops, so a back code from a covered page leaves the screen
    // above it in place.
    if (plan.back && stack && stack->topViewController() == source)
        stack->popViewControllerAnimated(true);
    // This runs before the notification and the segue, without animation, so performSegue already
    // sees the source off the stack.
    if (plan.popToRoot && stack)
        stack->popToRootViewControllerAnimated(false);
    if (!plan.notification.isEmpty())
        platform::NotificationCenter::defaultCenter().post(plan.notification);
    if (!plan.segue.isEmpty())
        performSegue(source, stack.data(), plan.segue);
    if (plan.weChatAlertTag != 0)
        showWeChatCopiedAlert(weChatName, plan.weChatAlertTag, alertDelegate);
    return plan;
}

void showWeChatCopiedAlert(const QString &weChatName, int tag, kit::AlertViewDelegate *delegate)
{
    // An empty name leaves the pasteboard as it was, but the alert is still shown.
    if (!weChatName.isEmpty())
        platform::Pasteboard::generalPasteboard().setString(weChatName);
    kit::AlertView alert(QString::fromUtf8(kWeChatAlertTitle), QString::fromUtf8(kWeChatAlertMessage), delegate,
                         QString::fromUtf8(views::kCancelButton), {QString::fromUtf8(kWeChatAlertOpen)});
    alert.setTag(tag);
    alert.show();
}

bool answerWeChatAlert(const kit::AlertView &alert, int buttonIndex, int tag)
{
    if (alert.tag() != tag)
        return false;
    if (buttonIndex == 1)
        goToApp(0);
    return true;
}

void goToApp(int app)
{
    if (app == 0)
        platform::UrlOpener::instance().openURL(QUrl(QString::fromUtf8(kWeChatAppUrl)));
    else if (app == 1)
        platform::UrlOpener::instance().openURL(QUrl(QString::fromUtf8(kQqAppUrl)));
}

bool decideWebNavigation(const QUrl &url, QObject *guard, std::function<void(int code)> act)
{
    // The marker is looked for in the fully encoded form of the address.
    const QString address = url.toString(QUrl::FullyEncoded);
    if (!hasWebActionCode(address))
        return true;
    const int code = webActionCodeOfUrl(address);
    VLK_DLOG(QString::number(code));
    // The QPointer becomes null if the guard is destroyed before the queued call runs, and the
    // action is then skipped; a null guard means the action never runs.
    QPointer<QObject> alive(guard);
    platform::Scheduler::instance().runOnMain([alive, code, act = std::move(act)] {
        if (alive)
            act(code);
    });
    // The load is refused at once, before the action has run.
    return false;
}

} // namespace web
