/*
 * Only the constructor, passing the parent to kit::ViewController.
 */
#include "app/shell/vlk_tabbar.h"

VLKTabbar::VLKTabbar(QObject *parent)
    : kit::ViewController(parent)
{
}
