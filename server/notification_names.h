/*
 * Names every notification as a constexpr UTF-8 char array, so each translation unit sees the same
 * text. Screens convert it with QString::fromUtf8 when adding observers, as the staff screens do.
 * The text, not the constant's name, is what an observer is registered under.
 */
#pragma once
// Names of the notifications the main request catalogue and the session user
// post (object nil unless told), each typed once here.

// Sign-in, registration and passwords.
inline constexpr char kLoginNotification[] = "登录";
inline constexpr char kAutoLoginAfterRegisterNotification[] = "注册后自动登录";
inline constexpr char kSendLoginSmsNotification[] = "登录验证码";
inline constexpr char kSendRegisterSmsNotification[] = "注册验证码";
inline constexpr char kCheckRegisterSmsNotification[] = "验证注册验证码";
inline constexpr char kRegisterNotification[] = "注册";
inline constexpr char kSendUpdatePwdSmsNotification[] = "忘记密码验证码";
inline constexpr char kCheckUpdatePwdSmsNotification[] = "验证忘记密码验证码";
inline constexpr char kUpdatePasswordNotification[] = "修改密码";
inline constexpr char kSetPayPasswordNotification[] = "设置交易密码";

// Account, invitation, staff and news.
inline constexpr char kUserInfoNotification[] = "用户信息";
// The share screen's getInviteCountDataInformation observes this name, not
// kInviteCountDataNotification.
inline constexpr char kResetStaffChannelNotification[] = "重置员工通道";
// VLKTieUserViewController::isStaffOk observes this and takes the status from GetStaffInformation,
// not from the notification.
inline constexpr char kChangeStaffNumberNotification[] = "更改员工编号";
// VLKStaffOnlyViewController::staffIsOk observes this and reads its result from the
// GetStaffInformation store.
inline constexpr char kStaffChannelNotification[] = "员工通道";
// Object "1" (found) or "0".
inline constexpr char kQueryStaffChannelNotification[] = "查询员工通道";
inline constexpr char kIntroducerNotification[] = "设置推荐人";
inline constexpr char kInviteCountDataNotification[] = "getInviteCountDataInformation";
inline constexpr char kInviteFriendsAwardNotification[] = "getInviteFriendsAwardInformation";
inline constexpr char kFriendBorrowDetailNotification[] = "getFriendborrowDetail";
inline constexpr char kNewsListNotification[] = "资讯列表";
inline constexpr char kNewsDetailNotification[] = "资讯详情";
inline constexpr char kSendRedPackageNotification[] = "送代金券";
inline constexpr char kSendTasteCashNotification[] = "送体验金";

// Home, product and trade.
inline constexpr char kIndexDataNotification[] = "IndexData";
inline constexpr char kProductLookNotification[] = "投资详情";
inline constexpr char kEarnByUserInputNotification[] = "计算收益";
inline constexpr char kConfirmTradeNotification[] = "ConfirmTradeInformation";
inline constexpr char kCheckTradePayPasswordNotification[] = "交易密码";
inline constexpr char kDoTradeNotification[] = "投资";

// Bank cards (spelled as the screens observe them).
inline constexpr char kBankCardListNotification[] = "BANK_CARD_LIST_NOTIFICATION";
inline constexpr char kUserBankInfoNotification[] = "GET_USER_INFO_NOTIFICATION";
inline constexpr char kOpeningBankListNotification[] = "OPENING_BANK_LIST_NOTIFICATION";
inline constexpr char kBankAreaNotification[] = "ARAE_OF_BANK_NOTIFICATION";
inline constexpr char kAddBankCardNotification[] = "ADD_BANK_CARD_NOTIFICATION";
inline constexpr char kUpdateBankCardNotification[] = "UPDATE_BANK_CARD_INFO_NOTIFICATION";
inline constexpr char kDeleteBankCardNotification[] = "DELET_BANK_CARD_NOTIFICATION";
