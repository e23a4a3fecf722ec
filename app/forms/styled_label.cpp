#include "app/forms/styled_label.h"

#include "platform/kit/application.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"

#include <QLabel>

namespace account {

QLabel *styledLabel(QWidget *parent, int pixels, const QColor &colour, const char *objectName, const QString &text,
                    Qt::Alignment alignment)
{
    QLabel *label = kit::plainLabel(text, parent);
    if (objectName)
        label->setObjectName(QString::fromLatin1(objectName));
    label->setAlignment(alignment);
    QFont f = label->font();
    f.setPixelSize(pixels);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
    return label;
}

QWidget *makeGreyPage()
{
    auto *view = new QWidget;
    view->setAutoFillBackground(true);
    QPalette grey = view->palette();
    grey.setColor(QPalette::Window, kit::theme::kHomeBackground);
    view->setPalette(grey);
    view->resize(kit::Application::shared().screenSize());
    return view;
}

} // namespace account
