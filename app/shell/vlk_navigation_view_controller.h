#pragma once
// The navigation stack of every tab: gives every bar of the application the
// same look (bar colour, opaque, white buttons, no hairline).

#include "platform/kit/navigation_controller.h"

class VLKNavigationViewController : public kit::NavigationController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKNavigationViewController)
public:
    explicit VLKNavigationViewController(kit::ViewController *root = nullptr, QObject *parent = nullptr);

    void viewDidLoad() override;
    void didReceiveMemoryWarning() override {}
};
