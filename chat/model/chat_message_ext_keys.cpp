/*
 * Reads a message's ext dictionary defensively. Small helpers fetch a key only when it holds a
 * dictionary, textValue turns texts and numbers into text, and textKind classifies a text message
 * from "msgtype" first and from "weichat"'s "ctrlType" after that. The menu and card readers call
 * the classifiers first, so they only dig into "msgtype" once its shape is known. An absent ext
 * gives empty or false results throughout.
 */
#include "chat/model/chat_message_ext_keys.h"

#include "platform/core/values.h"

#include <QJsonArray>

namespace ChatMessageExtKeys {

namespace {

std::optional<QJsonObject> dictionary(const QJsonObject &object, const char *key)
{
    // A missing key reads as undefined, so it yields no dictionary, just like a value of another
    // type.
    const QJsonValue value = object.value(QLatin1StringView(key));
    return value.isObject() ? std::optional<QJsonObject>(value.toObject()) : std::nullopt;
}

std::optional<QJsonObject> msgtype(const Ext &ext)
{
    return ext ? dictionary(*ext, kMsgtype) : std::nullopt;
}

QString label(const QJsonObject &object, const char *key)
{
    return textValue(object.value(QLatin1StringView(key))).value_or(QString());
}

} // namespace

std::optional<QString> textValue(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double number = value.toDouble();
        // The range test first: converting a larger number (or NaN) is undefined.
        if (std::abs(number) < 9.0e15 && number == double(qint64(number)))
            return QString::number(qint64(number));
        // An integral number such as 165.0 prints as "165"; 1.5 or 1e16 fall through to at most 15
        // significant digits, giving "1.5" and "1e+16".
        return QString::number(number, 'g', 15);
    }
    return std::nullopt;
}

TextKind textKind(const Ext &ext)
{
    // A "msgtype" dictionary settles the kind on its own: "ctrlType" is then never consulted, even
    // when it names a transfer hint.
    if (const std::optional<QJsonObject> type = msgtype(ext)) {
        const QJsonValue choice = type->value(QLatin1StringView(kChoice));
        if (choice.isObject())
            return TextKind::Menu;
        // A "choice" key present with a non-dictionary value makes plain text, while no "choice"
        // at all makes a card.
        if (choice.isUndefined())
            return TextKind::Card;
        return TextKind::Plain;
    }
    const QString control = ctrlType(ext);
    if (control == QLatin1StringView(kTransferHint))
        return TextKind::TransferHint;
    if (control == QLatin1StringView(kInviteEnquiry))
        return TextKind::SatisfactionInvitation;
    return TextKind::Plain;
}

bool isMenuMessage(const Ext &ext)
{
    return textKind(ext) == TextKind::Menu;
}

bool isCardMessage(const Ext &ext)
{
    return textKind(ext) == TextKind::Card;
}

bool isTransferMessage(const Ext &ext)
{
    return textKind(ext) == TextKind::TransferHint;
}

bool isSatisfactionMessage(const Ext &ext)
{
    return textKind(ext) == TextKind::SatisfactionInvitation;
}

std::optional<QJsonObject> weichat(const Ext &ext)
{
    return ext ? dictionary(*ext, kWeichat) : std::nullopt;
}

std::optional<QJsonObject> ctrlArgs(const Ext &ext)
{
    const std::optional<QJsonObject> block = weichat(ext);
    return block ? dictionary(*block, kCtrlArgs) : std::nullopt;
}

QString ctrlType(const Ext &ext)
{
    const std::optional<QJsonObject> block = weichat(ext);
    if (!block)
        return {};
    const QJsonValue value = block->value(QLatin1StringView(kCtrlType));
    return value.isString() ? value.toString() : QString();
}

QStringList menuItems(const Ext &ext)
{
    QStringList items;
    if (!isMenuMessage(ext))
        return items;
    // The dereference holds because isMenuMessage is only true when "msgtype" is a dictionary;
    // list items that are neither text nor number are dropped.
    const QJsonObject choice = msgtype(ext)->value(QLatin1StringView(kChoice)).toObject();
    const QJsonValue list = choice.value(QLatin1StringView(kList));
    if (!list.isArray())
        return items;
    for (const QJsonValue &item : list.toArray()) {
        if (const std::optional<QString> text = textValue(item))
            items.append(*text);
    }
    return items;
}

QString menuText(const Ext &ext)
{
    if (!isMenuMessage(ext))
        return QStringLiteral("");
    const QJsonObject choice = msgtype(ext)->value(QLatin1StringView(kChoice)).toObject();
    QString text = label(choice, kTitle);
    // A title "A" with list ["x", 2, true] gives "A\nx\n2"; a missing title still leaves each item
    // behind a newline.
    for (const QString &item : menuItems(ext))
        text += u'\n' + item;
    return text;
}

std::optional<CardFields> cardFields(const Ext &ext)
{
    if (!isCardMessage(ext))
        return std::nullopt;
    const QJsonObject type = *msgtype(ext);
    CardFields fields;
    // The image name is read from the top level of the ext, not from inside "msgtype".
    fields.imageName = label(*ext, kImageName);
    // When both are dictionaries, "order" wins, and only it sets isOrder.
    if (const std::optional<QJsonObject> order = dictionary(type, kOrder)) {
        fields.isOrder = true;
        fields.title = label(*order, kTitle);
        fields.orderTitle = label(*order, kOrderTitle);
        fields.desc = label(*order, kDesc);
        fields.price = label(*order, kPrice);
    } else if (const std::optional<QJsonObject> track = dictionary(type, kTrack)) {
        fields.title = label(*track, kTitle);
        fields.desc = label(*track, kDesc);
        fields.price = label(*track, kPrice);
    }
    return fields;
}

bool hasTransfer(const Ext &ext)
{
    return ext && platform::boolValue(ext->value(QLatin1StringView(kHasTransfer)));
}

bool isPlayed(const Ext &ext)
{
    return ext && platform::boolValue(ext->value(QLatin1StringView(kIsPlayed)));
}

bool isInvitationAnswered(const Ext &ext)
{
    const std::optional<QJsonObject> block = weichat(ext);
    // Any value under "enable", false or null included, counts as answered.
    return block && block->contains(QLatin1StringView(kEnable));
}

} // namespace ChatMessageExtKeys
