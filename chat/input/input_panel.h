#pragma once
// What the input bar's panels (faces, more, questions) share: their
// background colour.

#include "chat/core/background_colour.h"

namespace chat {

inline const QColor kInputPanelBackground{220, 221, 221};

inline void fillAsInputPanel(QWidget *panel)
{
    setBackgroundColor(panel, kInputPanelBackground);
}

} // namespace chat
