#pragma once
// The application's colours, declared once and named by what they are for,
// not by how they look; the two ways a view takes one (its text colour, its
// background) and the way a style sheet writes one (css()). Components are
// 0-255 RGB values, the fourth an alpha. Two roles may share a value: each
// keeps its own name, so one can change without the other.
//
// Plain white, black and transparent are not listed: they are the same in
// every palette.

#include <QColor>
#include <QPalette>
#include <QString>
#include <QWidget>

namespace kit::theme {

// A colour of 16-bit components (0-65535, the fourth an alpha), as QColor
// keeps them. A few colours were first written as fractions of full
// intensity; they keep the exact values that gave, which 0-255 components
// cannot all express, so that they paint as they always have. Every colour
// here is a constant: a colour made by a function that is not constexpr
// (QColor::fromRgbF, a name) would be made by a static initialiser in each of
// the hundred-odd files that include this one, before main.
constexpr QColor rgb16(ushort red, ushort green, ushort blue, ushort alpha = 0xffff)
{
    return QColor(QColor::Rgb, alpha, red, green, blue);
}

// --- Accent -----------------------------------------------------------------

// Bars, main buttons, links, and the chosen item of a filter or a strip.
inline constexpr QColor kAccent{66, 118, 186};
// Selected tab titles and segments, secondary buttons ("I know", confirm),
// ticked boxes.
inline constexpr QColor kTint{82, 148, 232};
// The platform's own tint, where the screen keeps the default: the pickers'
// text buttons, the bar and the outlined invest label of the home page's
// product cards, the map's own place.
inline constexpr QColor kSystemTint{0, 122, 255};
// Captions on an accent-coloured header.
inline constexpr QColor kTextOnAccent{220, 230, 245};
// The invest buttons, the product's raising bar and its available balance.
inline constexpr QColor kInvest{255, 181, 20};

// --- Texts, darkest first -----------------------------------------------------

// The picked row of a wheel picker.
inline constexpr QColor kPickedText{30, 30, 30};
// Titles, field names and body text.
inline constexpr QColor kText{50, 50, 50};
// Values of the product and record rows.
inline constexpr QColor kValueText{51, 51, 51};
// Record columns.
inline constexpr QColor kRecordText{60, 60, 60};
// Titles of the account page's function grid.
inline constexpr QColor kMenuText{70, 70, 70};
// Figures of a loan's detail rows.
inline constexpr QColor kFigureText{80, 80, 80};
// Choosers of the bank-card form (bank, province, city).
inline constexpr QColor kChooserText{90, 90, 90};
// Days and amounts of the experience-gold ledger.
inline constexpr QColor kLedgerText{99, 99, 99};
// Secondary texts and rules.
inline constexpr QColor kSecondaryText{100, 100, 100};
// Captions of the home page, the product rows and the vouchers.
inline constexpr QColor kCaptionText{107, 114, 142};
// Titles of the account's detail rows.
inline constexpr QColor kRowTitleText{110, 110, 110};
// Notes of a section header, and record times.
inline constexpr QColor kNoteText{120, 120, 120};
// The header row's switched-off button of a loan's details.
inline constexpr QColor kHeaderButtonText{128, 128, 128};
// Captions of the chat's panels, and a received voice's duration.
inline constexpr QColor kChatCaptionText{128, 128, 128};
// Column titles above a list.
inline constexpr QColor kColumnTitleText{135, 135, 135};
// Captions under the account's amounts, and the steps of a form not at hand.
inline constexpr QColor kQuietCaptionText{140, 140, 140};
// Hints and small print, unchosen tab titles of a page.
inline constexpr QColor kHintText{150, 150, 150};
// Empty lists and times.
inline constexpr QColor kTertiaryText{153, 153, 153};
// The version, the chat's names, notices and list titles, a pressed link in a
// message.
inline constexpr QColor kNoticeText{160, 160, 164};
// Captions of the chat's satisfaction page.
inline constexpr QColor kSatisfactionCaptionText{170, 170, 170};
// The message and the cancel title of the custom alert.
inline constexpr QColor kAlertMessageText{192, 192, 192};
inline constexpr QColor kAlertCancelText{211, 211, 211};
// A text view's placeholder.
inline constexpr QColor kPlaceholderText{211, 211, 211};

// --- Amounts and states -------------------------------------------------------

// Amounts, rates and raising figures.
inline constexpr QColor kAmount{237, 40, 57};
// The red-packet balance.
inline constexpr QColor kRedPacketAmount{239, 40, 57};
// A voucher's amount.
inline constexpr QColor kVoucherAmount{245, 66, 88};
// What calls for attention: unread dots, red figures and links, the confirm
// button of an investment, a progress ring's figure, the recording's cancel
// warning, the default selected title of a strip.
inline constexpr QColor kAlert{255, 0, 0};
// Experience gold received and used.
inline constexpr QColor kGained{255, 18, 0};
inline constexpr QColor kSpent{46, 199, 16};
// Switched-off controls and used or expired items: a code button while it
// counts down, a transfer already asked for, grey vouchers.
inline constexpr QColor kInactive{170, 170, 170};
// Titles, captions and rules of the loan page's boxes.
inline constexpr QColor kBoxTitleText{170, 170, 170};
// A sold-out product's ring figure and invest button.
inline constexpr QColor kSoldOut{200, 200, 200};
inline constexpr QColor kSoldOutButton{204, 204, 204};
// Experience-gold buttons with nothing to do (accruing, collected, expired).
inline constexpr QColor kIdleButton{153, 153, 153};
// The SMS-code button while it can be pressed, and the colour the sign-in
// screen returns it to after its countdown.
inline constexpr QColor kCodeButtonReady{245, 66, 88};
inline constexpr QColor kSignInCodeButtonReady{242, 113, 109};
// The withdraw button of the cash page.
inline constexpr QColor kWithdrawButton{242, 113, 109};
// Steps of the success page reached and still to come.
inline constexpr QColor kStepReached{75, 107, 222};
inline constexpr QColor kStepToCome{201, 201, 201};
// The completion header's steps not reached.
inline constexpr QColor kStepPending{200, 200, 200};

// --- Tabs and bars ----------------------------------------------------------

// Unselected tab titles and the hairline under plain bars.
inline constexpr QColor kTabUnselected{146, 146, 146};
inline constexpr QColor kBarHairline{178, 178, 178};

// --- Lines and borders, lightest first ---------------------------------------

// Under a rules panel's title.
inline constexpr QColor kPanelRule{239, 239, 244};
// The lightest lines: inside product and record cards, between filters and
// between functions, under the bank-card form's rows.
inline constexpr QColor kLightSeparator{235, 235, 235};
// Hairlines of the account's function grid.
inline constexpr QColor kGridRule{232, 232, 232};
// Lines between rows and parts, outlines of small buttons.
inline constexpr QColor kSeparator{230, 230, 230};
// The line under the home page's functions.
inline constexpr QColor kFunctionRule{225, 225, 225};
// Dividers between figures.
inline constexpr QColor kDivider{220, 220, 220};
// Borders of boxes, labels and fields on white.
inline constexpr QColor kBorder{220, 220, 220};
// Lines of the invitation tables.
inline constexpr QColor kTableRule{211, 211, 211};
// The chat's text input and the satisfaction remark.
inline constexpr QColor kInputBorder{211, 211, 211};
// The line of the custom alert.
inline constexpr QColor kAlertLine{211, 211, 211};
// The voice button of the chat's bar.
inline constexpr QColor kVoiceButtonBorder{210, 210, 210};
// The line under a row of the chat's lists.
inline constexpr QColor kChatRowRule{207, 210, 213, 178};
// The experience ledger's row lines.
inline constexpr QColor kLedgerRule{204, 204, 204};
// The darker separator: between a strip's tabs, the invitation page's rows.
inline constexpr QColor kStrongSeparator{200, 200, 200};
// Borders of the invest page's fields and of the invitation code.
inline constexpr QColor kFieldBorder{200, 200, 200};
// A white outline on the bank card.
inline constexpr QColor kOnCardBorder{255, 255, 255, 180};
// The selection line of a slip bar, kept invisible.
inline constexpr QColor kSlipLine{23, 94, 150, 0};

// --- Backgrounds --------------------------------------------------------------

// Pages, the home page and the forms.
inline constexpr QColor kBackground{240, 240, 240};
// Grouped tables.
inline constexpr QColor kGroupedBackground{239, 239, 244};
// The experience-gold page and its panels.
inline constexpr QColor kExperienceBackground{235, 235, 235};
// The chat and its satisfaction page.
inline constexpr QColor kChatBackground{235, 235, 235};
// A pressed button of a grid or a bar.
inline constexpr QColor kPressedBackground{235, 235, 235};
// The invitation table's column titles.
inline constexpr QColor kTableHeaderBackground{235, 235, 235};
// Bars above a list or a picker: column titles, a picker's bar, a ledger's day.
inline constexpr QColor kHeaderBackground{247, 247, 247};
// The picked row of a wheel picker.
inline constexpr QColor kPickedBackground{230, 238, 250};
// The chat's panels under its input bar.
inline constexpr QColor kInputPanel{220, 221, 221};
// The strip of product cards on the home page, and their captions.
inline constexpr QColor kProductStripBackground = rgb16(58326, 58326, 58982);
inline constexpr QColor kProductCardCaption = rgb16(11796, 17694, 30146);
// Section headers of the chat's choice lists.
inline constexpr QColor kChoiceSectionBackground = rgb16(57671, 57671, 57671);
// The share page behind its panels.
inline constexpr QColor kShareBackground{230, 230, 230, 230};
// The bank card's face and the captions on it.
inline constexpr QColor kBankCardFace{92, 132, 190};
inline constexpr QColor kOnCardCaption{230, 236, 245};

// --- Overlays, darkest first ----------------------------------------------------

// The chat's "录音时间太短" hint.
inline constexpr QColor kRecordHintBackground{20, 20, 20};
// Behind a picture or a text shown over the whole screen.
inline constexpr QColor kViewerBackdrop{0, 0, 0, 230};
// Behind an alert, an enlarged picture, the share code.
inline constexpr QColor kBackdrop{0, 0, 0, 204};
// The photo browser's bar and toolbar.
inline constexpr QColor kPhotoBar{0, 0, 0, 200};
inline constexpr QColor kPhotoToolbar{0, 0, 0, 160};
// Behind a sheet: the investment details, the invitation's investments.
inline constexpr QColor kSheetBackdrop{0, 0, 0, 153};
// Behind a rules panel.
inline constexpr QColor kRulesBackdrop{0, 0, 0, 128};
// Behind a wheel picker.
inline constexpr QColor kPickerBackdrop{0, 0, 0, 90};
// Behind a loan's detail sheet.
inline constexpr QColor kLoanBackdrop{0, 0, 0, 77};
// A pressed face or key of the face panel, and the chosen row of a pick list.
inline constexpr QColor kPressedShade{0, 0, 0, 25};
inline constexpr QColor kChosenRowShade{0, 0, 0, 20};
// Over the home page's banner.
inline constexpr QColor kBannerShade = rgb16(0, 2556, 16974, 32768);
// Behind a picture's remark in the chat.
inline constexpr QColor kRemarkBackground = rgb16(19661, 19661, 19661, 32768);
// The recording panel.
inline constexpr QColor kRecordingBackground{128, 128, 128, 153};
// Light marks on dark: a guide's other pages, the product bar's track, the
// voice level not reached, a switched-off photo button, the map's caption.
inline constexpr QColor kOtherPageDot{255, 255, 255, 110};
inline constexpr QColor kProgressTrack{255, 255, 255, 90};
inline constexpr QColor kLevelIdle{255, 255, 255, 60};
inline constexpr QColor kPhotoButtonOff{255, 255, 255, 90};
inline constexpr QColor kMapCaptionBox{255, 255, 255, 210};

// --- Controls -----------------------------------------------------------------

// The invest page's third bar and every bar's track.
inline constexpr QColor kBarIdle{160, 160, 160};
inline constexpr QColor kBarTrack{232, 232, 232};
// The first-launch guide's button.
inline constexpr QColor kGuideButtonBorder{128, 128, 128};
// A progress ring's own colours when its owner gives none.
inline constexpr QColor kRingFinished{0, 255, 0};
inline constexpr QColor kRingUnfinished{0, 0, 255};
inline constexpr QColor kRingTrack{192, 192, 192};
// The chat's buttons: transfer to a person, the common questions, sending a
// face, sending a place, the satisfaction commit, the media pages' buttons,
// the invitation to evaluate.
inline constexpr QColor kTransferButton{30, 167, 252};
inline constexpr QColor kQuestionButton{0, 199, 176};
inline constexpr QColor kQuestionButtonBorder{0, 194, 170};
inline constexpr QColor kFaceSendButton{10, 82, 104};
inline constexpr QColor kLocationSend{32, 134, 158};
inline constexpr QColor kSatisfactionCommit{36, 149, 207};
inline constexpr QColor kMediaButton{32, 32, 32};
inline constexpr QColor kEvaluateButton{170, 170, 170};
// A link in a chat message.
inline constexpr QColor kChatLink{242, 83, 131};
// The chat's waiting wheel; each spoke takes its own alpha.
inline constexpr QColor kActivity{110, 110, 110};

// --- Pictures painted by the application ------------------------------------------

// Stand-ins of the loan page's pictures and arrows.
inline constexpr QColor kLoanPictureStandIn{255, 0, 0};
inline constexpr QColor kLoanArrowStandIn{255, 255, 0};
// Flat placeholders of a banner and an advertisement not yet loaded.
inline constexpr QColor kBannerPlaceholder{236, 238, 242};
inline constexpr QColor kPicturePlaceholder{225, 228, 235};
// The rewards' tick box unticked, and the empty-list box.
inline constexpr QColor kTickIdle{190, 190, 190};
inline constexpr QColor kEmptyBox{200, 200, 200};
// The invitation's icons.
inline constexpr QColor kInviteFriendIcon{242, 113, 109};
inline constexpr QColor kCashIcon{255, 159, 0};
inline constexpr QColor kVoucherIcon{245, 66, 88};
inline constexpr QColor kWeChatIcon{26, 173, 25};
inline constexpr QColor kMomentsIcon{40, 190, 120};
inline constexpr QColor kQQIcon{30, 150, 230};
// The chat's map: land, grid, grid figures, the pin and its edge, the caption.
inline constexpr QColor kMapLand{242, 239, 233};
inline constexpr QColor kMapGrid{214, 208, 196};
inline constexpr QColor kMapGridText{150, 140, 125};
inline constexpr QColor kMapPin{230, 50, 45};
inline constexpr QColor kMapPinEdge{150, 20, 20};
inline constexpr QColor kMapCaptionText{60, 60, 60};

} // namespace kit::theme

namespace kit {

// A colour as a style sheet writes it: "rgb(r,g,b)", or "rgba(r,g,b,a)" with
// an alpha of 0-255 when it is not opaque.
inline QString css(const QColor &color)
{
    if (color.alpha() == 255)
        return QStringLiteral("rgb(%1,%2,%3)").arg(color.red()).arg(color.green()).arg(color.blue());
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

// The text colour of a label, a button title or a text input.
inline void setTextColor(QWidget *widget, const QColor &color)
{
    if (!widget)
        return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

// The colour a view is filled with behind its children: a page, a panel, a
// bar, a line.
inline void setBackgroundColor(QWidget *widget, const QColor &color)
{
    if (!widget)
        return;
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

} // namespace kit
