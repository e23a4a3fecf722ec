#include "platform/core/sent_text.h"

#include "platform/core/values.h"

namespace platform {

namespace {

// Letters as an ASCII letter class matches them without regard to case:
// the Kelvin sign and the long s fold to "k" and "s".
bool isLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'\u212A' || c == u'\u017F';
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool isSpace(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// One character against a lower-case ASCII letter or another ASCII
// character, letters without regard to case.
bool sameLetter(char16_t c, char16_t lower)
{
    if (c == lower)
        return true;
    if (lower < u'a' || lower > u'z')
        return false;
    return c == lower - (u'a' - u'A') || (lower == u'k' && c == u'\u212A') || (lower == u's' && c == u'\u017F');
}

// `word` (its letters lower case) at `at`, letters without regard to case.
bool wordAt(QStringView text, qsizetype at, std::u16string_view word)
{
    if (at + qsizetype(word.size()) > text.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i) {
        if (!sameLetter(text[at + qsizetype(i)].unicode(), word[i]))
            return false;
    }
    return true;
}

// `word` at `at` with no letter right after it.
bool wholeWordAt(QStringView text, qsizetype at, std::u16string_view word)
{
    const qsizetype end = at + qsizetype(word.size());
    return wordAt(text, at, word) && (end == text.size() || !isLetter(text[end].unicode()));
}

// What follows an opening bracket or brace at `at` that makes the text raw
// JSON: after any white space, a quote, a digit, another opening bracket or
// brace, or a literal of JSON.
bool jsonOpensAt(QStringView text, qsizetype at)
{
    qsizetype i = at + 1;
    while (i < text.size() && isSpace(text[i].unicode()))
        ++i;
    if (i == text.size())
        return false;
    const char16_t c = text[i].unicode();
    if (c == u'"' || isDigit(c) || c == u'[' || c == u'{')
        return true;
    return wholeWordAt(text, i, u"null") || wholeWordAt(text, i, u"true") || wholeWordAt(text, i, u"false");
}

// A quote, any white space and a colon: a JSON key.
bool jsonKeyAt(QStringView text, qsizetype at)
{
    qsizetype i = at + 1;
    while (i < text.size() && isSpace(text[i].unicode()))
        ++i;
    return i < text.size() && text[i] == u':';
}

} // namespace

// One pass over the text, without a regular expression: this runs for every
// value a screen shows as sent, the home page's cards among them, and a
// compiled pattern with its matcher cost more resident memory than the rule.
bool isGarbageText(const QString &text)
{
    const QStringView view(text);
    qsizetype digits = 0;
    for (qsizetype i = 0; i < view.size(); ++i) {
        const char16_t c = view[i].unicode();
        if (isDigit(c)) {
            if (++digits > 20)
                return true;
            continue;
        }
        digits = 0;
        switch (c) {
        case u'(':
            if (wordAt(view, i + 1, u"null)"))
                return true;
            break;
        case u'<':
            if (wordAt(view, i + 1, u"null>"))
                return true;
            break;
        case u'[':
        case u'{':
            if (jsonOpensAt(view, i))
                return true;
            break;
        case u'"':
            if (jsonKeyAt(view, i))
                return true;
            break;
        default:
            if ((i == 0 || !isLetter(view[i - 1].unicode()))
                && (wholeWordAt(view, i, u"nan") || wholeWordAt(view, i, u"inf")))
                return true;
            break;
        }
    }
    return false;
}

QString asSentText(const QJsonValue &value, const QString &emptyForm)
{
    if (value.isString()) {
        const QString text = value.toString();
        return text.isEmpty() || isGarbageText(text) ? emptyForm : text;
    }
    if (!value.isDouble())
        return emptyForm;
    const QString number = textValue(value);
    return number.isEmpty() ? emptyForm : number;
}

} // namespace platform
