/*
 * Maps a fixed table of emoji code points to bracketed text codes and back. The table's own order
 * lists the panel's emoji. A copy with two entries swapped drives string replacement in both
 * directions. Each emoji string is built from a single code point.
 */
#include "chat/model/emoji.h"

#include <QVariant>

namespace {

// Panel order.
constexpr ConvertToCommonEmoticonsHelper::Pair kFaces[] = {
    {0x1F60A, "[):]"},  {0x1F603, "[:D]"},  {0x1F609, "[;)]"},  {0x1F62E, "[:-o]"}, {0x1F60B, "[:p]"},
    {0x1F60E, "[(H)]"}, {0x1F621, "[:@]"},  {0x1F616, "[:s]"},  {0x1F633, "[:$]"},  {0x1F61E, "[:(]"},
    {0x1F62D, "[:'(]"}, {0x1F610, "[:|]"},  {0x1F607, "[(a)]"}, {0x1F62C, "[8o|]"}, {0x1F606, "[8-|]"},
    {0x1F631, "[+o(]"}, {0x1F385, "[<o)]"}, {0x1F634, "[|-)]"}, {0x1F615, "[*-)]"}, {0x1F637, "[:-#]"},
    {0x1F62F, "[:-*]"}, {0x1F60F, "[^o)]"}, {0x1F611, "[8-)]"}, {0x1F496, "[(|)]"}, {0x1F494, "[(u)]"},
    {0x1F319, "[(S)]"}, {0x1F31F, "[(*)]"}, {0x1F31E, "[(#)]"}, {0x1F308, "[(R)]"}, {0x1F60D, "[({)]"},
    {0x1F61A, "[(})]"}, {0x1F48B, "[(k)]"}, {0x1F339, "[(F)]"}, {0x1F342, "[(W)]"}, {0x1F44D, "[(D)]"},
};

} // namespace

// Makes a one-character string from the code point; a code point above 0xFFFF becomes a surrogate
// pair inside the QString.
QString Emoji::emojiWithCode(char32_t code)
{
    return QString::fromUcs4(&code, 1);
}

QStringList Emoji::allEmoji()
{
    return EmojiEmoticons::allEmoticons();
}

QStringList EmojiEmoticons::allEmoticons()
{
    QStringList out;
    for (const auto &face : kFaces)
        out.append(Emoji::emojiWithCode(face.code));
    return out;
}

QList<ConvertToCommonEmoticonsHelper::Pair> ConvertToCommonEmoticonsHelper::conversionOrder()
{
    QList<Pair> out(std::begin(kFaces), std::end(kFaces));
    // Replacement walks the table with the pairs at positions 29 and 30 traded, so those two are
    // handled in the reverse of their panel order.
    out.swapItemsAt(29, 30);
    return out;
}

QString ConvertToCommonEmoticonsHelper::convertToCommonEmoticons(const QString &text)
{
    QString out = text;
    for (const Pair &pair : conversionOrder())
        out.replace(Emoji::emojiWithCode(pair.code), QString::fromLatin1(pair.textCode));
    return out;
}

QString ConvertToCommonEmoticonsHelper::convertToSystemEmoticons(const QString &text)
{
    // Empty input gives a fresh empty string rather than the input itself.
    if (text.isEmpty())
        return QStringLiteral("");
    QString out = text;
    for (const Pair &pair : conversionOrder())
        out.replace(QString::fromLatin1(pair.textCode), Emoji::emojiWithCode(pair.code));
    return out;
}

QString ConvertToCommonEmoticonsHelper::convertToSystemEmoticons(const QVariant &value)
{
    // A variant not holding a string, an invalid one included, gives an empty string; no
    // conversion from other types is tried.
    if (value.typeId() != QMetaType::QString)
        return QStringLiteral("");
    return convertToSystemEmoticons(value.toString());
}
