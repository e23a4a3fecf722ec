/*
 * Holds the process-wide toast presenter: the installed one when set, otherwise a recording
 * presenter built on first use and kept after that.
 */
#include "platform/services/toast_presenter.h"

namespace platform {

namespace {
ToastPresenter *g_presenter = nullptr;

ToastPresenter &fallback()
{
    static RecordingToastPresenter presenter;
    return presenter;
}
} // namespace

ToastPresenter &ToastPresenter::instance()
{
    return g_presenter ? *g_presenter : fallback();
}

void ToastPresenter::setInstance(ToastPresenter *presenter)
{
    g_presenter = presenter;
}

} // namespace platform
