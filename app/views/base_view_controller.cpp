/*
 * A screen base that, after the base class's load step, keeps content from extending under the top
 * bar.
 */
#include "app/views/base_view_controller.h"

BaseViewController::BaseViewController(QObject *parent)
    : kit::ViewController(parent)
{
}

void BaseViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    setExtendsUnderTopBar(false);
}
