#pragma once
// The extension dictionary ("ext") that travels with a chat message between
// the visitor and the agents' side: its keys, and the one place that reads
// what the agents' side sends. Rows read the ext only through these
// functions.
//
// Values from the agents' side are read as texts: a text as it is, a number
// in its text form, anything else absent (no menu item, an empty label). A
// "weichat", "msgtype" or "choice" that is not a dictionary makes the message
// plain text; an "order" or "track" that is not a dictionary is absent.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <optional>

namespace ChatMessageExtKeys {

// Top level.
inline constexpr char kWeichat[] = "weichat";
inline constexpr char kMsgtype[] = "msgtype";
inline constexpr char kHasTransfer[] = "hasTransfer";
inline constexpr char kIsPlayed[] = "isPlayed";
inline constexpr char kImageName[] = "imageName";
// Inside "weichat".
inline constexpr char kVisitor[] = "visitor";
inline constexpr char kQueueName[] = "queueName";
inline constexpr char kCtrlType[] = "ctrlType";
inline constexpr char kCtrlArgs[] = "ctrlArgs";
inline constexpr char kEnable[] = "enable";
// Inside "ctrlArgs".
inline constexpr char kLabel[] = "label";
inline constexpr char kDetail[] = "detail";
inline constexpr char kSummary[] = "summary";
// Inside "msgtype".
inline constexpr char kChoice[] = "choice";
inline constexpr char kOrder[] = "order";
inline constexpr char kTrack[] = "track";
inline constexpr char kTitle[] = "title";
inline constexpr char kList[] = "list";
inline constexpr char kOrderTitle[] = "order_title";
inline constexpr char kDesc[] = "desc";
inline constexpr char kPrice[] = "price";
// Values.
inline constexpr char kQueuePreSale[] = "shouqian";
inline constexpr char kQueueAfterSale[] = "shouhou";
inline constexpr char kTransferHint[] = "TransferToKfHint";
inline constexpr char kInviteEnquiry[] = "inviteEnquiry";
inline constexpr char kEnquiry[] = "enquiry";

// What a text message shows as, tested in this order.
enum class TextKind { Menu, Card, TransferHint, SatisfactionInvitation, Plain };

using Ext = std::optional<QJsonObject>;

// A text as it is, a number as text; anything else: no value.
[[nodiscard]] std::optional<QString> textValue(const QJsonValue &value);

[[nodiscard]] TextKind textKind(const Ext &ext);
[[nodiscard]] bool isMenuMessage(const Ext &ext);
[[nodiscard]] bool isCardMessage(const Ext &ext);
[[nodiscard]] bool isTransferMessage(const Ext &ext);
[[nodiscard]] bool isSatisfactionMessage(const Ext &ext);

// The "weichat" dictionary, when it is one.
[[nodiscard]] std::optional<QJsonObject> weichat(const Ext &ext);
// Its "ctrlArgs", when both are dictionaries.
[[nodiscard]] std::optional<QJsonObject> ctrlArgs(const Ext &ext);
// "ctrlType" as text; an NSNull or any non-text counts as absent.
[[nodiscard]] QString ctrlType(const Ext &ext);

// A robot menu's items (texts and numbers of "list", in order) and its text:
// the title, then "\n" and each item. Empty for a message that is no menu.
[[nodiscard]] QStringList menuItems(const Ext &ext);
[[nodiscard]] QString menuText(const Ext &ext);

// An order or track card's labels; an absent field is an empty text.
struct CardFields
{
    bool isOrder = false;
    QString title;
    QString orderTitle; // orders only
    QString desc;
    QString price;
    QString imageName;
};
// Empty for a message that is no card; a card without "order" or "track"
// has every label empty.
[[nodiscard]] std::optional<CardFields> cardFields(const Ext &ext);

// "hasTransfer" and "isPlayed" read as every boolean of the application is
// (platform::boolValue: a text is true from its first letter or digit on,
// "t", "y", 1-9; absent: false); whether an invitation was answered
// ("weichat" holds "enable").
[[nodiscard]] bool hasTransfer(const Ext &ext);
[[nodiscard]] bool isPlayed(const Ext &ext);
[[nodiscard]] bool isInvitationAnswered(const Ext &ext);

} // namespace ChatMessageExtKeys
