/*
 * Supplies the factories for the position source and reverse geocoder, with desktop defaults that
 * only fail and fakes that give scripted answers. A single stored LocationServices gets a default
 * for any missing factory, either lazily in current() or when setCurrent replaces it. Geocoder
 * answers and the desktop failure are posted through the scheduler to the main thread, while the
 * fake position source emits at once.
 */
#include "chat/side/location_services.h"

#include "platform/core/scheduler.h"

#include <QPointer>

namespace chat {

namespace {
LocationServices &stored()
{
    // One instance for the life of the program, shared by current and setCurrent.
    static LocationServices services;
    return services;
}

LocationServices withDefaults(LocationServices services)
{
    // Only missing factories are filled; any the caller set are kept.
    if (!services.makePositionSource)
        services.makePositionSource = [](QObject *parent) { return new DesktopPositionSource(parent); };
    if (!services.makeReverseGeocoder)
        services.makeReverseGeocoder = [] { return std::make_unique<DesktopReverseGeocoder>(); };
    return services;
}
} // namespace

void DesktopPositionSource::startUpdatingLocation()
{
    m_running = true;
    QPointer<DesktopPositionSource> self(this);
    platform::Scheduler::instance().runOnMain([self] {
        // Checked when the posted call runs: if the source was destroyed or stopped in the
        // meantime, no failure is reported.
        if (self && self->m_running)
            Q_EMIT self->failed(QStringLiteral("no position source on this device"));
    });
}

void DesktopReverseGeocoder::reverseGeocodeLocation_completionHandler(const LocationCoordinate &,
                                                                      Completion completion)
{
    platform::Scheduler::instance().runOnMain([completion = std::move(completion)] {
        if (completion)
            completion({}, false);
    });
}

const LocationServices &LocationServices::current()
{
    LocationServices &services = stored();
    if (!services.makePositionSource || !services.makeReverseGeocoder)
        services = withDefaults(services);
    return services;
}

void LocationServices::setCurrent(LocationServices services)
{
    stored() = withDefaults(std::move(services));
}

void FakePositionSource::report(const LocationCoordinate &coordinate)
{
    // Reports only while started; otherwise nothing is emitted.
    if (m_running)
        Q_EMIT positionUpdated(coordinate);
}

void FakePositionSource::fail(const QString &reason)
{
    if (m_running)
        Q_EMIT failed(reason);
}

void FakeReverseGeocoder::reverseGeocodeLocation_completionHandler(const LocationCoordinate &coordinate,
                                                                   Completion completion)
{
    m_shared->asked.append(coordinate);
    // Planned answers are used first in, first out; once they run out, each request gets no places
    // and false.
    const Answer answer = m_shared->planned.isEmpty() ? Answer{{}, false} : m_shared->planned.takeFirst();
    platform::Scheduler::instance().runOnMain([answer, completion = std::move(completion)] {
        if (completion)
            completion(answer.places, answer.ok);
    });
}

} // namespace chat
