#pragma once
// What a person sees on the phone, read for the screen half of the hostile
// table: every visible label, button and field, the toasts and the alerts,
// held to the one rule of what no screen may show ("(null)", "<null>", "nan",
// "inf", a number of more than 20 digits, raw JSON: platform::isGarbageText,
// which the screens that show values as sent apply themselves).

#include "account/account_names.h"
#include "platform/core/sent_text.h"
#include "tests/support/screen_probes.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

namespace hostile {

// Every text a person sees: visible labels, buttons and fields (not the
// password fields), the toasts and the alerts ("title|message").
inline QStringList shownTexts(test_support::AppFixture &phone)
{
    QWidget *window = &phone.kit.window();
    QStringList texts;
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (label->isVisibleTo(window) && !label->text().isEmpty())
            texts.append(label->text());
    }
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (button->isVisibleTo(window) && !button->text().isEmpty())
            texts.append(button->text());
    }
    for (QLineEdit *field : window->findChildren<QLineEdit *>()) {
        if (field->isVisibleTo(window) && field->echoMode() == QLineEdit::Normal && !field->text().isEmpty())
            texts.append(field->text());
    }
    texts += test_support::toastTexts(phone);
    texts += test_support::alertTexts();
    return texts;
}

// What the phone shows that it should not: each garbage text, and each
// alert without a message, prefixed with `context`. The registration's
// grant alert is the one alert whose message may be empty: a grant that
// succeeded without a description shows its title alone, never a failure.
inline QStringList garbageShown(test_support::AppFixture &phone, const QString &context)
{
    QStringList found;
    for (const QString &text : shownTexts(phone)) {
        if (platform::isGarbageText(text))
            found.append(context + text);
    }
    for (const kit::ShownAlert &alert : kit::test::alerts()) {
        if (alert.message.trimmed().isEmpty() && alert.tag != account::kTasteCashAlertTag)
            found.append(context + QStringLiteral("alert without a message: ") + alert.title);
    }
    return found;
}

} // namespace hostile
