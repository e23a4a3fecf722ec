#pragma once
// Names fixed by the system for the shell: the tab-switch notifications and
// the two bar notifications that screens post and nothing observes.

namespace shell {

// TabSwitchNotification: posted without object; each selects one tab.
inline constexpr char kGoProductListNotification[] = "先去逛逛"; // tab 1
inline constexpr char kGoAccountNotification[] = "逛逛账户";     // tab 2
inline constexpr char kGoHomeNotification[] = "去首页";          // tab 0

// Posted by many screens (objects "3", "4" or none); no observer.
inline constexpr char kHideNavigationBarNotification[] = "隐藏导航栏";
inline constexpr char kShowNavigationBarNotification[] = "显示导航栏";

// The tabs of the root, by index.
enum RootTab : int { kHomeTab = 0, kProductListTab = 1, kAccountTab = 2, kMoreTab = 3 };

// Storyboard identifiers of the four tab roots; an area that brings a tab's
// real screen registers it under its identifier before the root is made.
inline constexpr char kHomeRootScene[] = "VLKMainPageTableViewController";
inline constexpr char kProductListRootScene[] = "VLKInvestViewController";
inline constexpr char kAccountRootScene[] = "VLKPersonalInformationTableViewController";
inline constexpr char kMoreRootScene[] = "VLKMoreTableViewController";

} // namespace shell
