// The value readings of texts and JSON values, "%@" and the printf-style
// formatting, and the shown-value rule, fed arbitrary texts. Beyond crashes
// and undefined behaviour: integer readings clamp (the 32-bit reading is the
// 64-bit one clamped), and a shown amount is finite and at most 15 digits.
#include "platform/core/format.h"
#include "platform/core/values.h"
#include "tests/fuzz/fuzz_input.h"

#include <QJsonArray>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::Input input(data, size);
    const QString text = input.text(0);

    const qint64 wide = platform::integerValueOfText(text);
    const int narrow = platform::intValueOfText(text);
    const qint64 clamped = std::clamp<qint64>(wide, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (narrow != clamped)
        std::abort();
    const double number = platform::doubleValueOfText(text);
    (void)platform::boolValueOfText(text);

    const QJsonValue values[] = {QJsonValue(text), QJsonValue(number), QJsonValue(wide), QJsonValue(QJsonValue::Null),
                                 QJsonValue(QJsonValue::Undefined), QJsonValue(QJsonArray{text, number})};
    for (const QJsonValue &value : values) {
        (void)platform::integerValue(value);
        (void)platform::intValue(value);
        (void)platform::doubleValue(value);
        (void)platform::boolValue(value);
        (void)platform::describe(value);
        (void)platform::textValue(value);
        if (const std::optional<double> amount = platform::amountValue(value)) {
            if (!std::isfinite(*amount) || std::abs(*amount) >= 1e15)
                std::abort();
        }
        (void)platform::amountText(QStringLiteral("%.2f元"), value);
        (void)platform::amountText(QStringLiteral("%@元"), value);
        (void)platform::alertMessage(value);
    }
    (void)platform::describeNumber(number);
    (void)platform::truncateToInt64(number);
    (void)platform::parseJson(input.bytes());

    // The second part is a format, the others its arguments.
    if (input.count() > 1) {
        const QString format = input.text(1);
        (void)platform::format(format, text, number, wide, input.text(2), values[3], values[4]);
        (void)platform::format(format);
    }
    return 0;
}
