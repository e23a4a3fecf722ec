/*
 * Builds a parentless widget, sized to the screen and filled with the theme background, for the
 * caller to own.
 */
#include "app/forms/styled_label.h"

#include "platform/kit/application.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"

#include <QLabel>

namespace forms {

QWidget *makeGreyPage()
{
    auto *view = new QWidget;
    kit::setBackgroundColor(view, kit::theme::kBackground);
    view->resize(kit::Application::shared().screenSize());
    return view;
}

} // namespace forms
