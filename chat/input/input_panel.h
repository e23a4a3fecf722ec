#pragma once
// What the input bar's panels (faces, more, questions) share: their
// background colour.

#include "platform/kit/theme.h"

namespace chat {

inline const QColor kInputPanelBackground{220, 221, 221};

inline void fillAsInputPanel(QWidget *panel)
{
    kit::setBackgroundColor(panel, kInputPanelBackground);
}

} // namespace chat
