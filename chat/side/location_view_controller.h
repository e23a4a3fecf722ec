#pragma once
// LocationViewController: a place on a map (map_view.h), in one of two modes.
//
// View mode (initWithLocation): the map centres on the given coordinate
// (span 0.01°) with the pin; no Send, no address, no position asked for.
// Send mode (the plain constructor): the map follows the user's position
// from the position source (location_services.h); each position is looked
// up with a new reverse geocoder, and the first place of a lookup becomes
// `addressString` and centres the map with the pin on that position, which
// enables "send" (right bar item). While waiting the indicator
// "location.ongoning" shows; a position source that fails shows the hint
// "location.fail" and Send stays disabled (the desktop's source always
// fails). Send hands the delegate the last centred position and its place
// and closes the screen; without a delegate it only closes. The screen holds
// the delegate weakly; a lookup that ends after the screen has gone does
// nothing.

#include "chat/side/location_services.h"
#include "chat/side/weak_delegate.h"

#include "platform/kit/view_controller.h"

#include <memory>

namespace chat {

class MapView;

class LocationViewDelegate
{
public:
    virtual ~LocationViewDelegate() = default;
    virtual void sendLocationLatitude_longitude_andAddress(double latitude, double longitude,
                                                           const QString &address) = 0;
};

class LocationViewController final : public kit::ViewController
{
    Q_OBJECT
public:
    // Send mode.
    explicit LocationViewController(QObject *parent = nullptr);
    // View mode.
    [[nodiscard]] static LocationViewController *initWithLocation(const LocationCoordinate &locationCoordinate);
    // A send-mode screen made once; nothing calls it.
    static LocationViewController *defaultLocation();
    ~LocationViewController() override;

    // Held weakly: forgotten once `owner` is gone.
    void setDelegate(LocationViewDelegate *delegate, QObject *owner);
    [[nodiscard]] LocationViewDelegate *delegate() const;

    [[nodiscard]] bool isSendLocation() const { return _isSendLocation; }
    [[nodiscard]] LocationCoordinate currentLocationCoordinate() const { return _currentLocationCoordinate; }
    [[nodiscard]] QString addressString() const { return m_addressString; }
    [[nodiscard]] MapView *mapView() const { return _mapView; }
    // Whether Send can be tapped (send mode).
    [[nodiscard]] bool isSendEnabled() const;

    void startLocation();
    void mapView_didUpdateUserLocation(const LocationCoordinate &userLocation);
    void mapView_didFailToLocateUserWithError(const QString &error);
    void removeToLocation(const LocationCoordinate &locationCoordinate);
    void createAnnotationWithCoords(const LocationCoordinate &coords);
    void sendLocation();

protected:
    void viewDidLoad() override;

private:
    void setSendEnabled(bool enabled);

    bool _isSendLocation = true;
    LocationCoordinate _currentLocationCoordinate;
    QString m_addressString;
    MapView *_mapView = nullptr;
    bool m_hasPin = false;
    bool m_sendEnabled = false;
    WeakDelegate<LocationViewDelegate> m_delegate;
    PositionSource *m_positionSource = nullptr;
};

} // namespace chat
