#pragma once
// The home page's rules, without widgets: sizes by screen width, what a
// product card shows, which cards the deck gets, where a banner tap or a
// function button leads, and whether the pop-up advert shows.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariant>

namespace invest::home {

// The size factor of the home page's views: 1.0 for a width of 320, 1.13
// for 375, 1.29 for any other (single precision, as the views compute it).
[[nodiscard]] float scaleForWidth(int width);
[[nodiscard]] double functionRowHeight(int width);
[[nodiscard]] double bannerHeight(int width);
// Where the deck's cards start below the top of the footer.
[[nodiscard]] int cardTop(int width);

inline constexpr double kFooterHeight = 250;
inline constexpr double kCardHeight = 250;
inline constexpr double kSectionHeaderHeight = 1;

struct CardTexts
{
    QString name;
    QString yield;
    QString during;
    QString startAmount; // " %@元起投 "
    double ringPercent = 0; // the raw quotient: not a number for a total of 0
    bool full = false;      // "full_status" other than "0"
};
[[nodiscard]] CardTexts cardTexts(const QJsonObject &product);

// The groups that get a card, in the order "type_1", "type_2", "type_3";
// a missing or empty group (or one whose first product is no object) gives
// no card. A card shows the first product of its group.
[[nodiscard]] QList<QJsonArray> deckGroups(const QJsonValue &products);
// The height of the footer that holds the title and the deck.
[[nodiscard]] double footerHeight(int width);

// What a tap leads to: a segue with its sender, or a tab-switch
// notification; both empty: nothing.
struct Route
{
    QString segue;
    QVariant sender;
    QString notification;
    friend bool operator==(const Route &, const Route &) = default;
};
[[nodiscard]] Route bannerRoute(const QJsonObject &banner, bool signedIn);
[[nodiscard]] Route functionRoute(int index, const QString &apiBaseUrl);

// The advert shows when its content carries a "flag" that differs from the
// flag last closed in the current sign-in state (none stored: differs).
[[nodiscard]] bool advertShows(const QJsonValue &content, const QVariant &storedFlag);
// The settings key of the flag for the sign-in state.
[[nodiscard]] QString advertFlagKey(bool signedIn);

} // namespace invest::home
