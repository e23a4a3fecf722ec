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

// --- Accent -----------------------------------------------------------------

// Bars, main buttons, links, and the chosen item of a filter or a strip.
inline const QColor kAccent{66, 118, 186};
// Selected tab titles and segments, secondary buttons ("I know", confirm),
// ticked boxes.
inline const QColor kTint{82, 148, 232};
// The platform's own tint, where the screen keeps the default: the pickers'
// text buttons, the bar and the outlined invest label of the home page's
// product cards, the map's own place.
inline const QColor kSystemTint{0, 122, 255};
// Captions on an accent-coloured header.
inline const QColor kTextOnAccent{220, 230, 245};
// The invest buttons, the product's raising bar and its available balance.
inline const QColor kInvest{255, 181, 20};

// --- Texts, darkest first -----------------------------------------------------

// The picked row of a wheel picker.
inline const QColor kPickedText{30, 30, 30};
// Titles, field names and body text.
inline const QColor kText{50, 50, 50};
// Values of the product and record rows.
inline const QColor kValueText{51, 51, 51};
// Record columns.
inline const QColor kRecordText{60, 60, 60};
// Titles of the account page's function grid.
inline const QColor kMenuText{70, 70, 70};
// Figures of a loan's detail rows.
inline const QColor kFigureText{80, 80, 80};
// Choosers of the bank-card form (bank, province, city).
inline const QColor kChooserText{90, 90, 90};
// Days and amounts of the experience-gold ledger.
inline const QColor kLedgerText{99, 99, 99};
// Secondary texts and rules.
inline const QColor kSecondaryText{100, 100, 100};
// Captions of the home page, the product rows and the vouchers.
inline const QColor kCaptionText{107, 114, 142};
// Titles of the account's detail rows.
inline const QColor kRowTitleText{110, 110, 110};
// Notes of a section header, and record times.
inline const QColor kNoteText{120, 120, 120};
// The header row's switched-off button of a loan's details.
inline const QColor kHeaderButtonText{128, 128, 128};
// Captions of the chat's panels, and a received voice's duration.
inline const QColor kChatCaptionText{128, 128, 128};
// Column titles above a list.
inline const QColor kColumnTitleText{135, 135, 135};
// Captions under the account's amounts, and the steps of a form not at hand.
inline const QColor kQuietCaptionText{140, 140, 140};
// Hints and small print, unchosen tab titles of a page.
inline const QColor kHintText{150, 150, 150};
// Empty lists and times.
inline const QColor kTertiaryText{153, 153, 153};
// The version, the chat's names, notices and list titles, a pressed link in a
// message.
inline const QColor kNoticeText{160, 160, 164};
// Captions of the chat's satisfaction page.
inline const QColor kSatisfactionCaptionText{170, 170, 170};
// The message and the cancel title of the custom alert.
inline const QColor kAlertMessageText{192, 192, 192};
inline const QColor kAlertCancelText{211, 211, 211};
// A text view's placeholder.
inline const QColor kPlaceholderText{211, 211, 211};

// --- Amounts and states -------------------------------------------------------

// Amounts, rates and raising figures.
inline const QColor kAmount{237, 40, 57};
// The red-packet balance.
inline const QColor kRedPacketAmount{239, 40, 57};
// A voucher's amount.
inline const QColor kVoucherAmount{245, 66, 88};
// What calls for attention: unread dots, red figures and links, the confirm
// button of an investment, a progress ring's figure, the recording's cancel
// warning, the default selected title of a strip.
inline const QColor kAlert{255, 0, 0};
// Experience gold received and used.
inline const QColor kGained{255, 18, 0};
inline const QColor kSpent{46, 199, 16};
// Switched-off controls and used or expired items: a code button while it
// counts down, a transfer already asked for, grey vouchers.
inline const QColor kInactive{170, 170, 170};
// Titles, captions and rules of the loan page's boxes.
inline const QColor kBoxTitleText{170, 170, 170};
// A sold-out product's ring figure and invest button.
inline const QColor kSoldOut{200, 200, 200};
inline const QColor kSoldOutButton{204, 204, 204};
// Experience-gold buttons with nothing to do (accruing, collected, expired).
inline const QColor kIdleButton{153, 153, 153};
// The SMS-code button while it can be pressed, and the colour the sign-in
// screen returns it to after its countdown.
inline const QColor kCodeButtonReady{245, 66, 88};
inline const QColor kSignInCodeButtonReady{242, 113, 109};
// The withdraw button of the cash page.
inline const QColor kWithdrawButton{242, 113, 109};
// Steps of the success page reached and still to come.
inline const QColor kStepReached{75, 107, 222};
inline const QColor kStepToCome{201, 201, 201};
// The completion header's steps not reached.
inline const QColor kStepPending{200, 200, 200};

// --- Tabs and bars ----------------------------------------------------------

// Unselected tab titles and the hairline under plain bars.
inline const QColor kTabUnselected{146, 146, 146};
inline const QColor kBarHairline{178, 178, 178};

// --- Lines and borders, lightest first ---------------------------------------

// Under a rules panel's title.
inline const QColor kPanelRule{239, 239, 244};
// The lightest lines: inside product and record cards, between filters and
// between functions, under the bank-card form's rows.
inline const QColor kLightSeparator{235, 235, 235};
// Hairlines of the account's function grid.
inline const QColor kGridRule{232, 232, 232};
// Lines between rows and parts, outlines of small buttons.
inline const QColor kSeparator{230, 230, 230};
// The line under the home page's functions.
inline const QColor kFunctionRule{225, 225, 225};
// Dividers between figures.
inline const QColor kDivider{220, 220, 220};
// Borders of boxes, labels and fields on white.
inline const QColor kBorder{220, 220, 220};
// Lines of the invitation tables.
inline const QColor kTableRule{211, 211, 211};
// The chat's text input and the satisfaction remark.
inline const QColor kInputBorder{211, 211, 211};
// The line of the custom alert.
inline const QColor kAlertLine{211, 211, 211};
// The voice button of the chat's bar.
inline const QColor kVoiceButtonBorder{210, 210, 210};
// The line under a row of the chat's lists.
inline const QColor kChatRowRule{207, 210, 213, 178};
// The experience ledger's row lines.
inline const QColor kLedgerRule{204, 204, 204};
// The darker separator: between a strip's tabs, the invitation page's rows.
inline const QColor kStrongSeparator{200, 200, 200};
// Borders of the invest page's fields and of the invitation code.
inline const QColor kFieldBorder{200, 200, 200};
// A white outline on the bank card.
inline const QColor kOnCardBorder{255, 255, 255, 180};
// The selection line of a slip bar, kept invisible.
inline const QColor kSlipLine{23, 94, 150, 0};

// --- Backgrounds --------------------------------------------------------------

// Pages, the home page and the forms.
inline const QColor kBackground{240, 240, 240};
// Grouped tables.
inline const QColor kGroupedBackground{239, 239, 244};
// The experience-gold page and its panels.
inline const QColor kExperienceBackground{235, 235, 235};
// The chat and its satisfaction page.
inline const QColor kChatBackground{235, 235, 235};
// A pressed button of a grid or a bar.
inline const QColor kPressedBackground{235, 235, 235};
// The invitation table's column titles.
inline const QColor kTableHeaderBackground{235, 235, 235};
// Bars above a list or a picker: column titles, a picker's bar, a ledger's day.
inline const QColor kHeaderBackground{247, 247, 247};
// The picked row of a wheel picker.
inline const QColor kPickedBackground{230, 238, 250};
// The chat's panels under its input bar.
inline const QColor kInputPanel{220, 221, 221};
// The strip of product cards on the home page, and their captions.
inline const QColor kProductStripBackground = QColor::fromRgbF(0.89f, 0.89f, 0.9f);
inline const QColor kProductCardCaption = QColor::fromRgbF(0.18f, 0.27f, 0.46f);
// Section headers of the chat's choice lists.
inline const QColor kChoiceSectionBackground = QColor::fromRgbF(0.88f, 0.88f, 0.88f);
// The share page behind its panels.
inline const QColor kShareBackground{230, 230, 230, 230};
// The bank card's face and the captions on it.
inline const QColor kBankCardFace{92, 132, 190};
inline const QColor kOnCardCaption{230, 236, 245};

// --- Overlays, darkest first ----------------------------------------------------

// The chat's "录音时间太短" hint.
inline const QColor kRecordHintBackground{20, 20, 20};
// Behind a picture or a text shown over the whole screen.
inline const QColor kViewerBackdrop{0, 0, 0, 230};
// Behind an alert, an enlarged picture, the share code.
inline const QColor kBackdrop{0, 0, 0, 204};
// The photo browser's bar and toolbar.
inline const QColor kPhotoBar{0, 0, 0, 200};
inline const QColor kPhotoToolbar{0, 0, 0, 160};
// Behind a sheet: the investment details, the invitation's investments.
inline const QColor kSheetBackdrop{0, 0, 0, 153};
// Behind a rules panel.
inline const QColor kRulesBackdrop{0, 0, 0, 128};
// Behind a wheel picker.
inline const QColor kPickerBackdrop{0, 0, 0, 90};
// Behind a loan's detail sheet.
inline const QColor kLoanBackdrop{0, 0, 0, 77};
// A pressed face or key of the face panel, and the chosen row of a pick list.
inline const QColor kPressedShade{0, 0, 0, 25};
inline const QColor kChosenRowShade{0, 0, 0, 20};
// Over the home page's banner.
inline const QColor kBannerShade = QColor::fromRgbF(0, 0.039f, 0.259f, 0.5f);
// Behind a picture's remark in the chat.
inline const QColor kRemarkBackground = QColor::fromRgbF(0.3f, 0.3f, 0.3f, 0.5f);
// The recording panel.
inline const QColor kRecordingBackground{128, 128, 128, 153};
// Light marks on dark: a guide's other pages, the product bar's track, the
// voice level not reached, a switched-off photo button, the map's caption.
inline const QColor kOtherPageDot{255, 255, 255, 110};
inline const QColor kProgressTrack{255, 255, 255, 90};
inline const QColor kLevelIdle{255, 255, 255, 60};
inline const QColor kPhotoButtonOff{255, 255, 255, 90};
inline const QColor kMapCaptionBox{255, 255, 255, 210};

// --- Controls -----------------------------------------------------------------

// The invest page's third bar and every bar's track.
inline const QColor kBarIdle{160, 160, 160};
inline const QColor kBarTrack{232, 232, 232};
// The first-launch guide's button.
inline const QColor kGuideButtonBorder{128, 128, 128};
// A progress ring's own colours when its owner gives none.
inline const QColor kRingFinished{0, 255, 0};
inline const QColor kRingUnfinished{0, 0, 255};
inline const QColor kRingTrack{192, 192, 192};
// The chat's buttons: transfer to a person, the common questions, sending a
// face, sending a place, the satisfaction commit, the media pages' buttons,
// the invitation to evaluate.
inline const QColor kTransferButton{30, 167, 252};
inline const QColor kQuestionButton{0, 199, 176};
inline const QColor kQuestionButtonBorder{0, 194, 170};
inline const QColor kFaceSendButton{10, 82, 104};
inline const QColor kLocationSend{32, 134, 158};
inline const QColor kSatisfactionCommit{36, 149, 207};
inline const QColor kMediaButton{32, 32, 32};
inline const QColor kEvaluateButton{170, 170, 170};
// A link in a chat message.
inline const QColor kChatLink{242, 83, 131};
// The chat's waiting wheel; each spoke takes its own alpha.
inline const QColor kActivity{110, 110, 110};

// --- Pictures painted by the application ------------------------------------------

// Stand-ins of the loan page's pictures and arrows.
inline const QColor kLoanPictureStandIn{255, 0, 0};
inline const QColor kLoanArrowStandIn{255, 255, 0};
// Flat placeholders of a banner and an advertisement not yet loaded.
inline const QColor kBannerPlaceholder{236, 238, 242};
inline const QColor kPicturePlaceholder{225, 228, 235};
// The rewards' tick box unticked, and the empty-list box.
inline const QColor kTickIdle{190, 190, 190};
inline const QColor kEmptyBox{200, 200, 200};
// The invitation's icons.
inline const QColor kInviteFriendIcon{242, 113, 109};
inline const QColor kCashIcon{255, 159, 0};
inline const QColor kVoucherIcon{245, 66, 88};
inline const QColor kWeChatIcon{26, 173, 25};
inline const QColor kMomentsIcon{40, 190, 120};
inline const QColor kQQIcon{30, 150, 230};
// The chat's map: land, grid, grid figures, the pin and its edge, the caption.
inline const QColor kMapLand{242, 239, 233};
inline const QColor kMapGrid{214, 208, 196};
inline const QColor kMapGridText{150, 140, 125};
inline const QColor kMapPin{230, 50, 45};
inline const QColor kMapPinEdge{150, 20, 20};
inline const QColor kMapCaptionText{60, 60, 60};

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
