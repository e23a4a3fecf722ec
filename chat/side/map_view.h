#pragma once
// A map view of our own for the location screen (there is no map module
// here): a region (centre and span in degrees) drawn as a plain grid with
// its lines' coordinates, the centre's coordinate at the bottom, at most one
// pin and, when shown, the user's position as a blue dot. The region that
// fits keeps the span of latitude and widens the longitude to the view's
// shape.

#include "chat/side/location_services.h"

#include <QWidget>
#include <optional>

namespace chat {

struct MapRegion
{
    LocationCoordinate center;
    double latitudeDelta = 0;
    double longitudeDelta = 0;
};

class MapView final : public QWidget
{
    Q_OBJECT
public:
    enum class MapType { Standard };

    explicit MapView(QWidget *parent = nullptr);

    [[nodiscard]] MapType mapType() const { return m_mapType; }
    void setMapType(MapType type) { m_mapType = type; }
    bool zoomEnabled = true;
    [[nodiscard]] bool showsUserLocation() const { return m_showsUser; }
    void setShowsUserLocation(bool shows);
    void setUserLocation(const std::optional<LocationCoordinate> &coordinate);
    [[nodiscard]] std::optional<LocationCoordinate> userLocation() const { return m_user; }

    [[nodiscard]] MapRegion region() const { return m_region; }
    [[nodiscard]] MapRegion regionThatFits(const MapRegion &region) const;
    void setRegion_animated(const MapRegion &region, bool animated);

    // The one pin.
    [[nodiscard]] std::optional<LocationCoordinate> annotation() const { return m_pin; }
    void addAnnotation(const LocationCoordinate &coordinate);
    void removeAnnotation();
    // Where a coordinate lies in the view.
    [[nodiscard]] QPointF pointForCoordinate(const LocationCoordinate &coordinate) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    MapType m_mapType = MapType::Standard;
    bool m_showsUser = false;
    std::optional<LocationCoordinate> m_user;
    MapRegion m_region{{0, 0}, 0.01, 0.01};
    std::optional<LocationCoordinate> m_pin;
};

} // namespace chat
