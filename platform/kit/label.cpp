/*
 * Builds a plain-text label from LabelArgs and changes only the properties whose fields differ
 * from their defaults, so an unset field leaves the label as plainLabel made it.
 */
#include "platform/kit/label.h"

#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"

#include <QLabel>

namespace kit {

QLabel *makeLabel(const LabelArgs &args)
{
    QLabel *label = plainLabel(args.text, args.parent);
    if (args.name)
        label->setObjectName(QString::fromLatin1(args.name));
    // The font is copied, changed and set back only when a size or weight is given, so otherwise
    // the label keeps inheriting its font.
    if (args.size > 0 || args.bold) {
        QFont font = label->font();
        if (args.size > 0)
            font.setPixelSize(args.size);
        if (args.bold)
            font.setBold(*args.bold);
        label->setFont(font);
    }
    if (args.color.isValid())
        setTextColor(label, args.color);
    if (args.alignment)
        label->setAlignment(args.alignment);
    if (args.wordWrap)
        label->setWordWrap(true);
    if (!args.geometry.isNull())
        label->setGeometry(args.geometry);
    return label;
}

} // namespace kit
