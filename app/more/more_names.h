#pragma once
// Texts, tags and numbers of the More tab and the about pages, typed once.

#include <QString>
#include <QUrl>

namespace more {

// Segue identifiers.
inline constexpr char kInformationSegue[] = "information"; // More -> news list
inline constexpr char kAboutVLKSegue[] = "aboutVLK";       // More -> about page
inline constexpr char kDetailSegue[] = "detail";           // about -> platform introduction
inline constexpr char kAboutSegue[] = "about";             // about -> certificates

// Alert tags of the about page.
inline constexpr int kWeChatCopiedAlertTag = 19000;
inline constexpr int kCallAlertTag = 19002;

inline constexpr char kCallAlertTitle[] = "客服电话";
inline constexpr char kDialButton[] = "拨打";

// The platform's second and third customer-service numbers (fixed texts).
inline constexpr char kSecondServiceNumber[] = "021-6888-1688";
inline constexpr char kThirdServiceNumber[] = "021-6888-1699";

// The chat screen's title.
inline constexpr char kChatTitle[] = "移动客服";

// The tel: URL that dials `number`. Everything but digits and the visual
// separators is percent-encoded, so a number cannot add a host, a path or
// a fragment to the address.
[[nodiscard]] QUrl telUrl(const QString &number);

} // namespace more
