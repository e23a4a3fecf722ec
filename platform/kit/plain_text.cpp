/*
 * Makes labels show text verbatim by forcing the plain-text format, and round-trips button titles
 * through Qt's mnemonic syntax by doubling each "&" on the way in and collapsing the pairs on the
 * way out.
 */
#include "platform/kit/plain_text.h"

#include <QAbstractButton>
#include <QLabel>

namespace kit {

QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    setPlainText(label, text);
    return label;
}

void setPlainText(QLabel *label, const QString &text)
{
    if (!label)
        return;
    label->setTextFormat(Qt::PlainText);
    // No text interaction as well, so the label's text cannot be selected or have links followed.
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setText(text);
}

QString escapeMnemonic(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('&'), QLatin1String("&&"));
    return escaped;
}

QString unescapeMnemonic(const QString &text)
{
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A doubled "&" yields one "&" and skips its partner, while a lone "&" is dropped. For
        // example, "a&&b&c" becomes "a&bc".
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&')) {
            plain.append(QLatin1Char('&'));
            ++i;
        } else if (text.at(i) != QLatin1Char('&')) {
            plain.append(text.at(i));
        }
    }
    return plain;
}

void setButtonTitle(QAbstractButton *button, const QString &title)
{
    if (button)
        button->setText(escapeMnemonic(title));
}

QString buttonTitle(const QAbstractButton *button)
{
    return button ? unescapeMnemonic(button->text()) : QString();
}

} // namespace kit
