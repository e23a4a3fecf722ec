/*
 * Small styling and focus helpers for widgets built in code. Each public function returns at once
 * on a null widget and otherwise changes only the properties it names.
 */
#include "invest/product/product_style.h"

#include "platform/kit/plain_text.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace invest {

void setFontPixels(QWidget *widget, int pixels, bool bold)
{
    if (!widget)
        return;
    // Starts from the widget's current font, so family and other settings carry over and only
    // pixel size and weight change.
    QFont font = widget->font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    widget->setFont(font);
}

void takeNoClickFocus(QWidget *root)
{
    if (!root)
        return;
    // findChildren searches recursively, so nested buttons and tables are covered; widgets that
    // are neither are left as they are.
    for (QWidget *child : root->findChildren<QWidget *>()) {
        // A field's own clear button stays out of the walk, as the field's.
        if (qobject_cast<QLineEdit *>(child->parentWidget()))
            continue;
        if (qobject_cast<QAbstractButton *>(child))
            child->setFocusPolicy(Qt::TabFocus);
        else if (qobject_cast<QAbstractScrollArea *>(child))
            child->setFocusPolicy(Qt::NoFocus);
    }
    // findChildren does not return the root itself, so a button passed as the root is handled
    // here.
    if (qobject_cast<QAbstractButton *>(root))
        root->setFocusPolicy(Qt::TabFocus);
}

void styleFilledButton(QAbstractButton *button, const QColor &background, const QColor &titleColor, int cornerRadius)
{
    if (!button)
        return;
    // The title colour is repeated for the disabled state, so a disabled button keeps its title
    // colour. The second arg call fills %3 with the radius in pixels.
    button->setStyleSheet(QStringLiteral("QAbstractButton{background-color:%1;color:%2;border:none;border-radius:%3px;}"
                                         "QAbstractButton:disabled{color:%2;}")
                              .arg(kit::css(background), kit::css(titleColor))
                              .arg(cornerRadius));
}

} // namespace invest
