/*
 * Replays a remote notification through the app delegate in a chosen application state. It first
 * moves the application object through the lifecycle transitions that state implies, then calls
 * the delegate's fetch-completion handler. The cold-start path puts the payload into the launch
 * options, launches, and then delivers it as Inactive. A small parser maps the three lowercase
 * state words to the enum for callers that receive text.
 */
#include "app/launch/push_delivery.h"

#include "app/launch/app_delegate.h"

namespace launch {

namespace {

void deliver(kit::Application &application, AppDelegate &delegate, const QVariantMap &payload)
{
    // The completion handler is passed as an empty, default-constructed value.
    delegate.application_didReceiveRemoteNotification_fetchCompletionHandler(application, payload, {});
}

} // namespace

void deliverRemoteNotification(kit::Application &application, AppDelegate &delegate, const QVariantMap &payload,
                               kit::ApplicationState state)
{
    switch (state) {
    case kit::ApplicationState::Active:
        application.enterForeground();
        deliver(application, delegate, payload);
        break;
    case kit::ApplicationState::Background:
        application.enterBackground();
        deliver(application, delegate, payload);
        break;
    case kit::ApplicationState::Inactive:
        // A tap on the notification: from the background the application
        // comes forward first; in front it resigns while the system's
        // notification view covers it.
        if (application.applicationState() == kit::ApplicationState::Background)
            application.willEnterForeground();
        else
            application.resignActive();
        // Delivery sits between the transition and becomeActive(), so the delegate runs while the
        // application is not yet active and it ends active.
        deliver(application, delegate, payload);
        application.becomeActive();
        break;
    }
}

bool launchWithRemoteNotification(kit::Application &application, AppDelegate &delegate, const QVariantMap &payload)
{
    QVariantMap options;
    options.insert(QString::fromLatin1(kLaunchOptionsRemoteNotificationKey), payload);
    // Delivery below runs whatever launch() returns; only that result goes back to the caller.
    const bool launched = application.launch(options);
    deliverRemoteNotification(application, delegate, payload, kit::ApplicationState::Inactive);
    return launched;
}

std::optional<kit::ApplicationState> applicationStateFromText(const QString &text)
{
    if (text == QLatin1String("active"))
        return kit::ApplicationState::Active;
    if (text == QLatin1String("background"))
        return kit::ApplicationState::Background;
    if (text == QLatin1String("inactive"))
        return kit::ApplicationState::Inactive;
    // Matching is exact, so "Active" or " active" also give no state.
    return std::nullopt;
}

} // namespace launch
