#pragma once
// Names fixed by the system for the web pages and their web-to-app actions:
// segue identifiers, alert tags and texts.

namespace web {

// Segues of the two web pages (activity page and the page the home page
// opens for its buttons).
inline constexpr char kHotRegisterSegue[] = "hotRegister";
inline constexpr char kHotLoginSegue[] = "hotLogin";
inline constexpr char kHotShareSegue[] = "hotShare";

// Segues of the home pop-up advert.
inline constexpr char kHomeAdvertRegisterSegue[] = "homepagetohotRegister";
inline constexpr char kHomeAdvertLoginSegue[] = "login";
inline constexpr char kHomeAdvertShareSegue[] = "share";

// Segues of the invest-result advert.
inline constexpr char kInvestResultRegisterSegue[] = "touzitohotRegister";
inline constexpr char kInvestResultLoginSegue[] = "touzitohotLogin";
inline constexpr char kInvestResultShareSegue[] = "touzitohotShare";

// Tags of the "official-account name copied" alert, one per host.
inline constexpr int kActivityPageWeChatAlertTag = 19980423;
inline constexpr int kHomeAdvertWeChatAlertTag = 19980422;
inline constexpr int kInvestResultWeChatAlertTag = 19980421;

inline constexpr char kWeChatAlertTitle[] = "微信公众号";
inline constexpr char kWeChatAlertMessage[] = "已复制，请到微信中进行搜索并关注";
inline constexpr char kWeChatAlertOpen[] = "打开微信";
inline constexpr char kWeChatAppUrl[] = "weixin://";
inline constexpr char kQqAppUrl[] = "mqq://";

} // namespace web
