#pragma once
// What the location screen asks of the device, behind interfaces of our own:
// a position source (the user's position, reported again as it changes) and
// a reverse geocoder (the places at a coordinate). The desktop has neither:
// its forms report failure on the next turn of the main loop. Tests and the
// walk give fakes, which report what they are told.

#include <QObject>
#include <QString>
#include <QStringList>
#include <cmath>
#include <functional>
#include <memory>

namespace chat {

struct LocationCoordinate
{
    double latitude = 0;
    double longitude = 0;
    friend bool operator==(const LocationCoordinate &, const LocationCoordinate &) = default;

    // A place on the earth: both finite, the latitude within ±90 and the
    // longitude within ±180 degrees.
    [[nodiscard]] bool isValid() const
    {
        return std::isfinite(latitude) && std::isfinite(longitude) && std::abs(latitude) <= 90
               && std::abs(longitude) <= 180;
    }
};

class PositionSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void startUpdatingLocation() = 0;
    virtual void stopUpdatingLocation() = 0;

Q_SIGNALS:
    void positionUpdated(const chat::LocationCoordinate &coordinate);
    void failed(const QString &reason);
};

class ReverseGeocoder
{
public:
    // `places`: the names found, nearest first; `ok` false on an error.
    using Completion = std::function<void(const QStringList &places, bool ok)>;
    virtual ~ReverseGeocoder() = default;
    // The completion runs once, on the main thread, after the call returns.
    virtual void reverseGeocodeLocation_completionHandler(const LocationCoordinate &coordinate,
                                                          Completion completion) = 0;
};

// The desktop's forms: no position and no places, ever.
class DesktopPositionSource final : public PositionSource
{
    Q_OBJECT
public:
    using PositionSource::PositionSource;
    void startUpdatingLocation() override;
    void stopUpdatingLocation() override { m_running = false; }

private:
    bool m_running = false;
};

class DesktopReverseGeocoder final : public ReverseGeocoder
{
public:
    void reverseGeocodeLocation_completionHandler(const LocationCoordinate &coordinate,
                                                  Completion completion) override;
};

// The location screen's makers; the desktop forms unless replaced.
struct LocationServices
{
    std::function<PositionSource *(QObject *parent)> makePositionSource;
    std::function<std::unique_ptr<ReverseGeocoder>()> makeReverseGeocoder;

    static const LocationServices &current();
    // Empty makers restore the desktop forms.
    static void setCurrent(LocationServices services);
};

// Fakes for tests and the walk.
class FakePositionSource final : public PositionSource
{
    Q_OBJECT
public:
    using PositionSource::PositionSource;
    void startUpdatingLocation() override { m_running = true; }
    void stopUpdatingLocation() override { m_running = false; }
    [[nodiscard]] bool isRunning() const { return m_running; }
    // Reported while running only.
    void report(const LocationCoordinate &coordinate);
    void fail(const QString &reason = QStringLiteral("denied"));

private:
    bool m_running = false;
};

// Answers each lookup with the next planned answer (no answer left: an
// error), on the next turn of the main loop; remembers what it was asked.
class FakeReverseGeocoder final : public ReverseGeocoder
{
public:
    struct Answer
    {
        QStringList places;
        bool ok = true;
    };
    struct Shared
    {
        QList<Answer> planned;
        QList<LocationCoordinate> asked;
    };
    explicit FakeReverseGeocoder(std::shared_ptr<Shared> shared) : m_shared(std::move(shared)) {}
    void reverseGeocodeLocation_completionHandler(const LocationCoordinate &coordinate,
                                                  Completion completion) override;

private:
    std::shared_ptr<Shared> m_shared;
};

} // namespace chat
