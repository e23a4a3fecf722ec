#pragma once
// The root of the interface: four tabs (home, product list, account, More),
// each a VLKNavigationViewController. Screens switch tabs by posting a
// TabSwitchNotification; the home tab is selected each time this controller
// appears (at launch and whenever a full-screen modal screen over it goes).

#include "platform/kit/tab_bar_controller.h"

class VLKTabbarViewController : public kit::TabBarController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKTabbarViewController)
public:
    // Builds the four tabs from the storyboard scenes of shell_names.h; a tab
    // whose scene is not registered shows an empty screen with its title.
    explicit VLKTabbarViewController(QObject *parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void didReceiveMemoryWarning() override {}

    void setBarItemImages();
    void viewOther(); // tab 1
    void Other();     // tab 2
    void tohomepage(); // tab 0
};
