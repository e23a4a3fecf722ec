#pragma once
// A screen base whose content starts below the navigation bar, also when the
// bar is translucent.

#include "platform/kit/view_controller.h"

class BaseViewController : public kit::ViewController
{
    Q_OBJECT
public:
    explicit BaseViewController(QObject *parent = nullptr);

protected:
    void viewDidLoad() override;
};
