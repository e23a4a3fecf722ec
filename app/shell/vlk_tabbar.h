#pragma once
// A plain screen of the shell with nothing of its own: its load and
// memory-warning handlers only do what every screen does. Nothing opens it;
// it stays for a storyboard scene that may name it as its class.

#include "platform/kit/view_controller.h"

class VLKTabbar final : public kit::ViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKTabbar)
public:
    explicit VLKTabbar(QObject *parent = nullptr);
};
