#pragma once
// Web-to-app actions (WebActionType): the platform's web pages steer the
// application by navigating to an address that carries "?type=<code>"; the
// page refuses to load such an address and performs the action instead. The
// home pop-up advert and the invest-result advert carry the same codes as
// their "url" when their "url_style" is "1". One table serves all four hosts,
// each with its own differences (see webActionPlan()).

#include <QString>
#include <QObject>
#include <QUrl>
#include <functional>

namespace kit {
class AlertView;
class AlertViewDelegate;
class ViewController;
} // namespace kit

enum class WebActionType : int {
    Back = 1,
    ProductList = 2,
    Account = 3,
    AccountOrRegister = 4,
    AccountOrLogin = 5,
    ShareOrLogin = 6,
    CopyWeChatName = 7,
};

namespace web {

inline constexpr char kWebActionMarker[] = "?type=";

// True when the address carries an action code (contains "?type=").
[[nodiscard]] bool hasWebActionCode(const QString &url);
// The integer value of the text after the first "?type=" up to the next
// "?type=" or the end: leading digits only ("3&x=1" gives 3), none gives 0.
// 0 when there is no marker.
[[nodiscard]] int webActionCodeOfUrl(const QString &url);
// An advert's "url" read as a code (its integer value; 0 when not a number).
[[nodiscard]] int webActionCodeOfText(const QString &text);

enum class WebActionHost {
    ActivityPage,       // VLKHotActivityViewController: codes 1 to 7
    NewsPage,           // NewsShowViewController: codes 1 to 6
    HomeAdvert,         // the home page's pop-up advert
    InvestResultAdvert, // the invest-result page's advert
};

// What a code does on a host, in the order the fields are listed.
struct WebActionPlan
{
    bool back = false;      // pop the host from its stack, animated
    bool popToRoot = false; // pop the current stack to its root, not animated
    QString notification;   // TabSwitchNotification posted without object
    QString segue;          // storyboard segue performed from the host
    int weChatAlertTag = 0; // non-zero: copy the official-account name, then the alert with this tag

    [[nodiscard]] bool isEmpty() const
    {
        return !back && !popToRoot && notification.isEmpty() && segue.isEmpty() && weChatAlertTag == 0;
    }
    friend bool operator==(const WebActionPlan &, const WebActionPlan &) = default;
};

[[nodiscard]] WebActionPlan webActionPlan(WebActionHost host, int code, bool signedIn);

// Performs `code` for `host` from the screen `source` (the page, or the
// screen showing the advert), reading the sign-in state of the session user
// at call time. `weChatName` is what code 7 copies (nothing when empty);
// `alertDelegate` answers its alert. The copy goes to the general
// pasteboard. Segues that follow a pop to the root
// open on the same stack above its root. Returns the plan it carried out.
WebActionPlan performWebAction(WebActionHost host, int code, kit::ViewController *source,
                               const QString &weChatName, kit::AlertViewDelegate *alertDelegate);

// Code 7 and the about page's official-account row: puts `weChatName` (when
// there is one) on the general pasteboard and shows the "copied" alert with
// `tag`, answered through `delegate`.
void showWeChatCopiedAlert(const QString &weChatName, int tag, kit::AlertViewDelegate *delegate);

// The answer to the "official-account name copied" alert with `tag`: button
// 1 ("打开微信") opens WeChat through the URL opener; anything else does
// nothing. True when `alert`
// was that alert.
bool answerWeChatAlert(const kit::AlertView &alert, int buttonIndex, int tag);

// Opens WeChat (0) or QQ (1) through the URL opener; other values do nothing.
void goToApp(int app);

// The decision every web page runs for each load, the first one included:
// an address without a code is allowed (true); one with a code is refused
// (false), its code logged, and `act` runs with the code after the current
// event (so a screen is never popped in the middle of its own load call).
// `guard` is the screen: once it is gone the action is dropped.
bool decideWebNavigation(const QUrl &url, QObject *guard, std::function<void(int code)> act);

} // namespace web
