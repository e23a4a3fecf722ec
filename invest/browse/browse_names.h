#pragma once
// Names fixed by the system for the home page, the product list, the
// investment records and the loan screens: segue and scene identifiers,
// notification names, settings keys, reply keys and alert tags.

#include "app/shell/screen_names.h"

namespace invest {

// Scenes of other areas, opened by identifier.
inline constexpr char kProductPageScene[] = "touzixiangqing";
inline constexpr const char *kProductPageClass = screens::kProductPage.className;
inline constexpr char kNewsListScene[] = "VLKInformationTableViewController";
inline constexpr char kNewsShowScene[] = "NewsShowViewController";
inline constexpr char kHotActivityScene[] = "VLKHotActivityViewController";
inline constexpr char kAboutScene[] = "aboutViewController";

// Segues of the home page.
inline constexpr char kShowProductSegue[] = "showProduct";
inline constexpr char kNewSegue[] = "new";
inline constexpr char kNewDetailSegue[] = "newDetail";
inline constexpr char kSafeSegue[] = "safe";
using screens::kShareSegue;
using screens::kLoginSegue;
using screens::kRegistSegue;
inline constexpr char kAdvertRegisterSegue[] = "homepagetohotRegister";

// Segue of the product list.
inline constexpr char kProductDetailSegue[] = "productDetail";

// The account tab's segue to the records, the records' segue to a detail.
inline constexpr const char *kAccountScreenClass = screens::kAccountTab.className;
using screens::kInvestmentSegue;
inline constexpr char kInvestmentItemDetailSegue[] = "VLKInvestmentItemDetail";
inline constexpr const char *kInvestmentScene = screens::kInvestmentRecords.className;

// Segues and scenes of the loan screens.
inline constexpr char kLoanRecordScene[] = "LoanRecordViewController";
inline constexpr char kLoanDetailSegue[] = "detail";
inline constexpr char kPersonalInfoSegue[] = "personalInfo";
inline constexpr char kPawnDetailSegue[] = "pawnDetail";

// Notifications.
inline constexpr char kInvestNowNotification[] = "立即投资";     // user info: the product
inline constexpr char kChooseInvestNotification[] = "选择投资";  // object: "0-3", "3-6", "6-12"
inline constexpr char kShowBorrowerNotification[] = "点击查看";  // object: the loan's borrow_id

// Settings keys of the home pop-up advert.
inline constexpr char kAdvertSignedInFlagKey[] = "kHomePageActivityForlogin";
inline constexpr char kAdvertSignedOutFlagKey[] = "kHomePageActivityForZhuxiao";

// The pop-up advert's view tag.
inline constexpr int kHomeAdvertViewTag = 19999;


inline constexpr char kBackTitle[] = "返回";

} // namespace invest
