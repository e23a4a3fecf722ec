#include "program/walkthrough.h"

#include "app/launch/app_delegate.h"
#include "program/all_areas.h"
#include "platform/core/scheduler.h"
#include "platform/kit/window.h"
#include "platform/net/http_client.h"
#include "platform/services/im/im_client.h"
#include "platform/ui/image_loader.h"
#include "platform/ui/web_view.h"

#include <QDir>
#include <QPixmap>
#include <QTimer>

namespace launch {

namespace {

// Pages settle (web pages paint a moment after they load) before the picture.
constexpr int kSettleMs = 800;
constexpr int kPollMs = 100;
constexpr int kMaxWaitMs = 8000;
// A web page paints a moment after it has loaded.
constexpr int kWebPaintMs = 700;
// How closely a countdown's tick is followed, and how long one is awaited.
constexpr int kTickPollMs = 5;
constexpr int kMaxTickWaitMs = 1500;

// The application's scheduler, when it is the real one (not in tests).
platform::RealScheduler *realScheduler()
{
    return dynamic_cast<platform::RealScheduler *>(&platform::Scheduler::instance());
}

// The visible web views of the window.
QList<platform::WebView *> visibleWebViews(kit::Window *window)
{
    QList<platform::WebView *> views;
    if (!window)
        return views;
    for (platform::WebView *view : window->findChildren<platform::WebView *>()) {
        if (view->isVisible())
            views.append(view);
    }
    return views;
}

// Requests, pictures, web pages and animation steps (rate bars, fades) still
// under way: a picture now would catch them half done.
bool busy(kit::Window *window)
{
    if (platform::HttpClient::shared().requestsInFlight() > 0 || platform::ImageLoader::shared().loadsInFlight() > 0
        || platform::ImClient::shared().requestsInFlight() > 0)
        return true;
    if (const platform::RealScheduler *scheduler = realScheduler(); scheduler && scheduler->pendingAnimationSteps() > 0)
        return true;
    for (platform::WebView *view : visibleWebViews(window)) {
        if (view->isLoading())
            return true;
    }
    return false;
}

} // namespace

Walkthrough::Walkthrough(AppDelegate &delegate, QString folder, QObject *parent)
    : QObject(parent), m_delegate(delegate), m_context(delegate), m_folder(std::move(folder))
{
    m_steps = allWalkSteps(m_context);
}

void Walkthrough::start()
{
    QDir().mkpath(m_folder);
    QTimer::singleShot(0, this, [this] { runStep(0); });
}

void Walkthrough::runStep(int index)
{
    if (index >= m_steps.size()) {
        Q_EMIT finished(0);
        return;
    }
    const Step &step = m_steps.at(index);
    if (!step.action()) {
        m_skipped.append(step.name);
        QTimer::singleShot(0, this, [this, index] { runStep(index + 1); });
        return;
    }
    const int settleMs = step.screenshot && !step.fleeting ? kSettleMs : kPollMs;
    QTimer::singleShot(settleMs, this, [this, index, settleMs] { waitAndShoot(index, settleMs); });
}

void Walkthrough::waitAndShoot(int index, int waitedMs)
{
    if (busy(m_delegate.window()) && waitedMs < kMaxWaitMs) {
        QTimer::singleShot(kPollMs, this, [this, index, waitedMs] { waitAndShoot(index, waitedMs + kPollMs); });
        return;
    }
    const Step &step = m_steps.at(index);
    if (!step.screenshot) {
        runStep(index + 1);
        return;
    }
    const int paintMs = visibleWebViews(m_delegate.window()).isEmpty() ? 0 : kWebPaintMs;
    QTimer::singleShot(paintMs, this, [this, index] {
        // A countdown always has a tick due: the picture follows its next
        // tick at once, so that every run shows the same count.
        const platform::RealScheduler *scheduler = realScheduler();
        if (scheduler && scheduler->countdownRunning())
            shootAfterTick(index, scheduler->countdownTicks(), 0);
        else
            shootAndGoOn(index);
    });
}

void Walkthrough::shootAfterTick(int index, quint64 ticks, int waitedMs)
{
    const platform::RealScheduler *scheduler = realScheduler();
    if (scheduler && scheduler->countdownTicks() == ticks && waitedMs < kMaxTickWaitMs) {
        QTimer::singleShot(kTickPollMs, Qt::PreciseTimer, this,
                           [this, index, ticks, waitedMs] { shootAfterTick(index, ticks, waitedMs + kTickPollMs); });
        return;
    }
    shootAndGoOn(index);
}

void Walkthrough::shootAndGoOn(int index)
{
    if (!shoot(m_steps.at(index).name)) {
        Q_EMIT finished(1);
        return;
    }
    runStep(index + 1);
}

bool Walkthrough::shoot(const QString &name)
{
    kit::Window *window = m_delegate.window();
    if (!window)
        return false;
    ++m_shotNumber;
    const QString path = QDir(m_folder).filePath(QStringLiteral("%1-%2.png").arg(m_shotNumber, 2, 10, QLatin1Char('0')).arg(name));
    if (!window->grab().save(path, "PNG"))
        return false;
    m_saved.append(path);
    return true;
}

} // namespace launch
