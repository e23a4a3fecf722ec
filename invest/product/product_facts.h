#pragma once
// One product as the product page shows and buys it, and what the page
// derives from it for display. No widgets.
//
// The page keeps its own copy of its product: the product-detail store is
// shared by every screen that looks a product up, so the page copies it only
// when the store holds the product the page was opened for. Values stay as
// the server sent them (texts or numbers) and are read as numbers at each use
// through the platform's readings ("" reads 0).

#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

class ProductLookInformation;

namespace invest {

struct ProductFacts
{
    QString pid;
    QJsonValue product_name;
    QJsonValue rate;
    QJsonValue limit_time;
    QJsonValue min_money;
    QJsonValue total_money;
    QJsonValue total_money_yes;
    QJsonValue add_date;
    QJsonValue product_type;
    QJsonValue earn_type;
    QJsonValue product_description;
    QJsonValue product_safe;
    // The investment records, in reply order.
    QList<QJsonValue> username;
    QList<QJsonValue> user_money;
    QList<QJsonValue> addtime;

    // The store's product when the store holds a successful reply whose
    // "pid" reads as `productID`; nullopt otherwise.
    [[nodiscard]] static std::optional<ProductFacts> fromStore(const ProductLookInformation &store,
                                                               const QString &productID);

    // Amount still to be raised: total minus raised, read as doubles and kept
    // as a 32-bit float.
    [[nodiscard]] float surplus() const;
    [[nodiscard]] float minimum() const;
    // Raised over total in 32-bit floats; 0 for a total of 0.
    [[nodiscard]] float raisedRatio() const;
    // Every unit raised (raised over total equals 1 in 32-bit floats).
    [[nodiscard]] bool isSoldOut() const;
    // Tail product as the amount check and the invest rules test it: less left
    // than the minimum.
    [[nodiscard]] bool isTail() const;
    // The amount field's tail look: at most the minimum left, and not nothing.
    [[nodiscard]] bool hasTailLook() const;
    // "%.f" of the minimum (what the minimum label shows before "元").
    [[nodiscard]] QString minimumText() const;
};

// The texts and values of the page's product header.
struct ProductDisplay
{
    QString startAmountText;   // "%.f元" of the minimum
    QString investDateText;    // "%@个月" of the term
    QString incomePercentText; // "%.1f" of the rate in percent, no sign
    QString surplusText;       // "%.f元" of the amount left
    float progress = 0;        // raised over total (32-bit)
    QString percentText;       // whole percent raised, rounded down, with "%"
    QString totalMoneyText;    // the total as received
    QString addTimeText;       // the first 10 characters of the date
    // "%.f" of the amount left when it is at most the minimum: the amount a
    // tail product is bought with.
    std::optional<QString> tailAmount;
};

[[nodiscard]] ProductDisplay displayOf(const ProductFacts &facts);

// Whether a product shown to a signed-in user is full: everything raised, or
// the opener's full flag reads as a non-zero integer. Never full signed out.
[[nodiscard]] bool isFullFor(const ProductFacts &facts, const QString &fullStatus, bool signedIn);

// An investor's name as the record rows show it: the first 3 characters,
// "****", then everything from the 8th character on (an 11-digit phone number
// keeps its first 3 and last 4 digits). Shorter names show at most their
// first 3 characters and "****".
[[nodiscard]] QString maskedUserName(const QString &name);

// Opacity of the navigation bar's background at a vertical scroll offset:
// transparent at the top, fully opaque from 236 points on.
[[nodiscard]] double navigationBarAlpha(double offsetY);

// One 30 ms step of a rate-comparison bar (bar 1 the product, 2 and 3 the
// reference rates, which carry 3 extra points so they always show a stub).
struct RateBarStep
{
    bool stop = false;
    std::optional<QString> label; // the percent label's new text, if it changes
    double width = 0;             // what the bar grows by
};

// Advances `counter` by 0.1 towards `target` and tells what the step shows;
// a counter past its target stops the chain.
[[nodiscard]] RateBarStep rateBarStep(int bar, double &counter, double target, double trackWidth);

} // namespace invest
