/*
 * Copies a product out of the shared product store and works out what the product page shows.
 * fromStore yields the copy only for a successful reply for the requested pid. The other functions
 * read the copied JSON values as numbers each time they are used. The free functions also build
 * the display texts, decide fullness, mask investor names, compute the navigation bar's opacity
 * and step the rate-bar animation.
 */
#include "invest/product/product_facts.h"

#include "platform/core/format.h"
#include "platform/core/sent_text.h"
#include "platform/core/values.h"
#include "server/reply_stores_product.h"

#include <cmath>

namespace invest {

namespace {

// Takes any iterable column of QJsonValue (an abbreviated template) and rebuilds it element by
// element as a QList in the same order.
QList<QJsonValue> copyColumn(const auto &column)
{
    QList<QJsonValue> copy;
    copy.reserve(column.size());
    for (const QJsonValue &value : column)
        copy.append(value);
    return copy;
}

// Reads through the platform's double reading, then narrows to float, so every float-based check
// below shares that rounding.
float asFloat(const QJsonValue &value)
{
    return float(platform::doubleValue(value));
}

} // namespace

std::optional<ProductFacts> ProductFacts::fromStore(const ProductLookInformation &store, const QString &productID)
{
    // A status of 0 or a pid for another product gives nullopt. The pid goes through
    // platform::describe before the comparison, so the stored value and the requested text are
    // compared as text.
    if (store.status() == 0 || platform::describe(store.pid()) != productID)
        return std::nullopt;
    ProductFacts facts;
    facts.pid = productID;
    facts.product_name = store.product_name();
    facts.rate = store.rate();
    facts.limit_time = store.limit_time();
    facts.min_money = store.min_money();
    facts.total_money = store.total_money();
    facts.total_money_yes = store.total_money_yes();
    facts.add_date = store.add_date();
    facts.product_type = store.product_type();
    facts.earn_type = store.earn_type();
    facts.product_description = store.product_description();
    facts.product_safe = store.product_safe();
    facts.username = copyColumn(store.username());
    facts.user_money = copyColumn(store.user_money());
    facts.addtime = copyColumn(store.addtime());
    return facts;
}

float ProductFacts::surplus() const
{
    // Subtracts in double and narrows once. For example, 100000 minus 53000 gives 47000.0f.
    return float(platform::doubleValue(total_money) - platform::doubleValue(total_money_yes));
}

float ProductFacts::minimum() const
{
    return asFloat(min_money);
}

float ProductFacts::raisedRatio() const
{
    const float total = asFloat(total_money);
    // Guards against division by zero, so a missing or "" total reads 0 and gives a ratio of 0.
    return total == 0.0f ? 0.0f : asFloat(total_money_yes) / total;
}

bool ProductFacts::isSoldOut() const
{
    // Compares exactly, so any ratio that rounds to 1.0f in float counts as sold out.
    return raisedRatio() == 1.0f;
}

bool ProductFacts::isTail() const
{
    // Strictly less than the minimum. With 100 left of a minimum of 100 this is false, while
    // hasTailLook is true; with 0 left this is true, while hasTailLook is false.
    return surplus() < minimum();
}

bool ProductFacts::hasTailLook() const
{
    return surplus() <= minimum() && surplus() != 0.0f;
}

QString ProductFacts::minimumText() const
{
    // "%.f" prints no decimals, so a minimum of 100.4 shows as "100".
    return platform::format(QStringLiteral("%.f"), min_money);
}

ProductDisplay displayOf(const ProductFacts &facts)
{
    ProductDisplay display;
    display.startAmountText = platform::format(QStringLiteral("%.f元"), facts.min_money);
    // The term is shown as sent, "0" when absent, so a term of 6 shows "6个月".
    display.investDateText = platform::asSentText(facts.limit_time, QStringLiteral("0")) + QStringLiteral("个月");
    // The rate arrives as a fraction: 0.125 gives "12.5".
    display.incomePercentText = platform::format(QStringLiteral("%.1f"), platform::doubleValue(facts.rate) * 100);
    const float surplus = facts.surplus();
    display.surplusText = platform::format(QStringLiteral("%.f元"), double(surplus));
    display.progress = facts.raisedRatio();
    // The percent in double precision: 53000 of 100000 is 53 %, which the
    // 32-bit ratio times 100 would cut to 52.
    const double total = platform::doubleValue(facts.total_money);
    const double percent = total == 0 ? 0 : std::floor(platform::doubleValue(facts.total_money_yes) * 100 / total);
    // isfinite turns an infinite or NaN quotient into "0%".
    display.percentText = platform::format(QStringLiteral("%.f%%"), std::isfinite(percent) ? percent : 0.0);
    display.totalMoneyText = platform::asSentText(facts.total_money, QString());
    display.addTimeText = platform::textValue(facts.add_date).left(10);
    // Unlike hasTailLook, this also fires when nothing is left: a surplus of 0 sets tailAmount to
    // "0".
    if (surplus <= facts.minimum())
        display.tailAmount = platform::format(QStringLiteral("%.f"), double(surplus));
    return display;
}

bool isFullFor(const ProductFacts &facts, const QString &fullStatus, bool signedIn)
{
    // The full flag is parsed as an integer, so "" or "0" count as not full, and signing out
    // overrides both tests.
    return signedIn && (facts.isSoldOut() || platform::intValueOfText(fullStatus) != 0);
}

QString maskedUserName(const QString &name)
{
    constexpr qsizetype kKept = 3;
    constexpr qsizetype kTailFrom = 7;
    const QString stars = QStringLiteral("****");
    // For a name under 7 characters, "abcde" becomes "abc****", and a 2-character name keeps both
    // characters.
    if (name.size() < kTailFrom)
        return name.left(kKept) + stars;
    // "13812345678" keeps "138", then "****", then "5678" from index 7 on.
    return name.left(kKept) + stars + name.mid(kTailFrom);
}

double navigationBarAlpha(double offsetY)
{
    constexpr double kOpaqueAt = 236.0;
    constexpr double kLastStep = 300.0;
    // A pull-down (negative offset) stays transparent, and anything past 300 is fully opaque.
    if (offsetY < 0)
        return 0;
    if (offsetY > kLastStep)
        return 1;
    // Between 0 and 300, the rounded offset over 236 is capped at 1: an offset of 118 gives 0.5,
    // and any offset from 236 to 300 gives 1.
    return std::min(1.0, std::round(std::fabs(offsetY)) / kOpaqueAt);
}

RateBarStep rateBarStep(int bar, double &counter, double target, double trackWidth)
{
    // The reference bars span 15 points of rate; the product bar its own.
    constexpr double kReferenceSpan = 15.0;
    constexpr double kReferenceOffset = 3.0;
    // Counted in exact tenths, so that the last label shows the rate itself
    // (adding 0.1 in binary reaches 4.5 exactly and would stop 1.5 % at
    // 1.40 %, but stays below 12 and shows 12.00 %).
    constexpr double kTolerance = 1e-6;
    RateBarStep step;
    // Adds 0.1, then snaps to the nearest tenth, so the counter stays on exact tenths however many
    // steps run.
    counter = std::round((counter + 0.1) * 10) / 10;
    // With a target of 1.5, the counter shows 0.1 through 1.5; the step that reaches 1.6 stops
    // without a label or width.
    if (counter > target + kTolerance) {
        step.stop = true;
        return step;
    }
    // Only bar 1 labels the raw counter. The reference bars stay unlabelled for their first 3
    // points and then show the counter less 3, so 4.0 shows "1.00%".
    if (bar == 1)
        step.label = platform::format(QStringLiteral("%.2f%%"), counter);
    else if (counter >= kReferenceOffset)
        step.label = platform::format(QStringLiteral("%.2f%%"), counter - kReferenceOffset);
    // Every step adds a tenth of the per-point width. With a track of 200 and a target of 8, each
    // step adds 2.5, and the 80 steps to the target add 200; a reference bar fills 200 after 150
    // steps of 200/15/10.
    step.width = (bar == 1 ? trackWidth / target : trackWidth / kReferenceSpan) / 10;
    return step;
}

} // namespace invest
