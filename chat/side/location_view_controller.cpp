/*
 * Drives the location screen. In view mode it centres the map on a given coordinate once the view
 * loads. In send mode, viewDidLoad builds a position source from LocationServices, and each
 * reported position is drawn as the user dot and looked up with its own reverse geocoder. A
 * successful lookup passes through removeToLocation, which centres the map, places the single pin
 * and enables Send. sendLocation then hands the last centred coordinate and the remembered place
 * to the weakly held delegate and pops the screen. The HUD shown by startLocation is hidden only
 * by removeToLocation.
 */
#include "chat/side/location_view_controller.h"

#include "chat/core/chat_strings.h"
#include "chat/side/fill_parent.h"
#include "chat/side/map_view.h"
#include "chat/side/view_controller_hud.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/theme.h"

namespace chat {

namespace {
// 0.01 degrees, as the platform's 32-bit span.
const double kSpan = double(0.01f);
} // namespace

LocationViewController::LocationViewController(QObject *parent) : kit::ViewController(parent) {}

// Made without a parent, so the caller owns it; the coordinate is only drawn once viewDidLoad
// runs, by way of removeToLocation.
LocationViewController *LocationViewController::initWithLocation(const LocationCoordinate &locationCoordinate)
{
    auto *screen = new LocationViewController;
    screen->_isSendLocation = false;
    screen->_currentLocationCoordinate = locationCoordinate;
    return screen;
}

LocationViewController *LocationViewController::defaultLocation()
{
    // Held in a QPointer, so once the screen is deleted the next call makes a fresh one instead of
    // returning a dangling pointer.
    static QPointer<LocationViewController> shared;
    if (!shared)
        shared = new LocationViewController;
    return shared;
}

LocationViewController::~LocationViewController() = default;

void LocationViewController::setDelegate(LocationViewDelegate *delegate, QObject *owner)
{
    m_delegate.set(delegate, owner);
}

LocationViewDelegate *LocationViewController::delegate() const
{
    return m_delegate.get();
}

void LocationViewController::viewDidLoad()
{
    setTitle(localizedString("location.messageType"));
    navigationItem()->setLeftBarButtonItem(kit::BarButtonItem::withImage(QStringLiteral("back.png"), [this] {
        if (kit::NavigationController *navigation = navigationController())
            navigation->popViewControllerAnimated(true);
    }));
    _mapView = new MapView(view());
    keepFilling(_mapView, view());
    _mapView->setMapType(MapView::MapType::Standard);
    _mapView->zoomEnabled = true;
    // The HUD is shown and Send disabled before the source starts, so any report, however soon it
    // comes, arrives after them and can hide the HUD through removeToLocation.
    if (_isSendLocation) {
        _mapView->setShowsUserLocation(true);
        setSendEnabled(false);
        startLocation();
        m_positionSource = LocationServices::current().makePositionSource(this);
        connect(m_positionSource, &PositionSource::positionUpdated, this,
                [this](const LocationCoordinate &at) { mapView_didUpdateUserLocation(at); });
        connect(m_positionSource, &PositionSource::failed, this,
                [this](const QString &reason) { mapView_didFailToLocateUserWithError(reason); });
        m_positionSource->startUpdatingLocation();
    } else {
        removeToLocation(_currentLocationCoordinate);
    }
}

bool LocationViewController::isSendEnabled() const
{
    // View mode never offers Send, whatever m_sendEnabled holds.
    return _isSendLocation && m_sendEnabled;
}

void LocationViewController::setSendEnabled(bool enabled)
{
    m_sendEnabled = enabled;
    // A disabled item is greyed and does nothing when tapped.
    kit::BarButtonItem item = kit::BarButtonItem::withTitle(localizedString("send"), [this] {
        if (m_sendEnabled)
            sendLocation();
    });
    item.tintColor = enabled ? kit::theme::kLocationSend : kit::theme::kInactive;
    navigationItem()->setRightBarButtonItem(item);
}

void LocationViewController::startLocation()
{
    if (_isSendLocation)
        setSendEnabled(false);
    showHudInView_hint(this, view(), localizedString("location.ongoning"));
}

void LocationViewController::mapView_didUpdateUserLocation(const LocationCoordinate &userLocation)
{
    if (_mapView)
        _mapView->setUserLocation(userLocation);
    // One geocoder per position; it lives until its answer, which finds the
    // screen only while it is there.
    std::shared_ptr<ReverseGeocoder> geocoder = LocationServices::current().makeReverseGeocoder();
    QPointer<LocationViewController> self(this);
    geocoder->reverseGeocodeLocation_completionHandler(
        userLocation, [self, geocoder, userLocation](const QStringList &places, bool ok) {
            // A failed lookup or one with no places leaves the address, the region and Send as
            // they were; a good one centres on the position that was looked up, not on any later
            // one.
            if (!self || !ok || places.isEmpty())
                return;
            self->m_addressString = places.first();
            self->removeToLocation(userLocation);
        });
}

void LocationViewController::mapView_didFailToLocateUserWithError(const QString &error)
{
    Q_UNUSED(error);
    showHint(this, localizedString("location.fail"));
}

void LocationViewController::removeToLocation(const LocationCoordinate &locationCoordinate)
{
    hideHud(this);
    // This is the coordinate sendLocation reports, so in send mode it changes only after a
    // successful lookup.
    _currentLocationCoordinate = locationCoordinate;
    // Before viewDidLoad there is no map: the coordinate is still stored, and
    // createAnnotationWithCoords returns without setting a pin.
    if (_mapView)
        _mapView->setRegion_animated(_mapView->regionThatFits({locationCoordinate, kSpan, kSpan}), true);
    if (_isSendLocation)
        setSendEnabled(true);
    createAnnotationWithCoords(locationCoordinate);
}

void LocationViewController::createAnnotationWithCoords(const LocationCoordinate &coords)
{
    if (!_mapView)
        return;
    // m_hasPin records that a pin was added, so the previous one is removed before the new
    // coordinate is pinned.
    if (m_hasPin)
        _mapView->removeAnnotation();
    m_hasPin = true;
    _mapView->addAnnotation(coords);
}

void LocationViewController::sendLocation()
{
    if (LocationViewDelegate *target = delegate()) {
        // The delegate may delete this screen while handling the call; the guard then skips the
        // pop, which would otherwise touch a freed object.
        QPointer<LocationViewController> guard(this);
        target->sendLocationLatitude_longitude_andAddress(_currentLocationCoordinate.latitude,
                                                          _currentLocationCoordinate.longitude, m_addressString);
        if (!guard)
            return;
    }
    if (kit::NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

} // namespace chat
