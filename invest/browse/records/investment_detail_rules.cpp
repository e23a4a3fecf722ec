/*
 * Turns a detail reply into table rows without widgets. detailDictionary adds the repayment and
 * contract-state texts once per reply. detailRow formats each of the twelve project and investment
 * rows from kRows, given the record's compact_status. contractUrl decides which addresses may be
 * opened.
 */
#include "invest/browse/records/investment_detail_rules.h"

#include "platform/core/format.h"
#include "platform/core/sent_text.h"
#include "platform/core/values.h"

#include <QDateTime>
#include <cmath>

namespace invest::records {

namespace {

struct RowDefinition
{
    const char *title;
    const char *key;
    const char *format; // nullptr: computed
};

// Indexed [section][row]. A nullptr format marks the rows detailRow computes: section 1's row 0
// (net amount), rows 2 and 3 (dates) and kContractRow.
constexpr RowDefinition kRows[2][kRowsPerSection] = {
    {
        {"项目名称", "product_name", "%@"},
        {"项目总金额", "product_total_money", "%@元"},
        {"年化收益率", "rate", "%@%%"},
        {"项目期限", "limit_time", "%@个月"},
        {"起投金额", "min_money", "%@元"},
        {"还款方式", "huankuan", "%@"},
    },
    {
        {"投资金额", "total_money", nullptr},
        {"红包/代金券金额", "hongbao", "%@元"},
        {"起息日期", "add_time", nullptr},
        {"结息日期", "end_time", nullptr},
        {"已收收益", "earned", "%@元"},
        {"合同状态", "type", nullptr},
    },
};

QJsonValue valueOf(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1StringView(key));
}

} // namespace

QString dateText(const QJsonValue &seconds)
{
    const double value = platform::doubleValue(seconds);
    // A non-finite value or one beyond 1e13 seconds gives an empty text instead of an out-of-range
    // date. For example, 1700000000 seconds becomes 1700000000000 ms.
    if (!std::isfinite(value) || std::abs(value) > 1e13)
        return {};
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(value * 1000)), Qt::LocalTime);
    return time.toString(QStringLiteral("yyyy-MM-dd\n   HH:mm"));
}

QJsonObject detailDictionary(const QJsonObject &content)
{
    QJsonObject dictionary = content;
    dictionary.insert(QStringLiteral("huankuan"), QString::fromUtf8(kRepaymentText));
    // Any non-zero integer state counts as made; 0 gives the pending text.
    const bool made = platform::integerValue(valueOf(content, "compact_status")) != 0;
    dictionary.insert(QStringLiteral("type"), QString::fromUtf8(made ? kContractMadeText : kContractPendingText));
    return dictionary;
}

QList<QJsonObject> allocations(const QJsonObject &content)
{
    QList<QJsonObject> list;
    // Walks keys "0", "1", ... and stops at the first gap, so "0", "1" and "3" yield two
    // allocations. A non-object value appends an empty object.
    for (int i = 0;; ++i) {
        const auto found = content.constFind(QString::number(i));
        if (found == content.constEnd())
            break;
        list.append(found.value().toObject());
    }
    return list;
}

bool contractDone(const QString &compactStatus)
{
    return compactStatus != QLatin1String("0");
}

DetailRow detailRow(const QJsonObject &dictionary, int section, int row, const QString &compactStatus)
{
    // Out-of-range indexes give an empty row rather than reading outside kRows.
    if (section < 0 || section > 1 || row < 0 || row >= kRowsPerSection)
        return {};
    const RowDefinition &definition = kRows[section][row];
    DetailRow result{QString::fromUtf8(definition.title), {}, false};
    if (definition.format) {
        // Amounts, rates and terms show the server's text as sent ("1,000.00",
        // "8-10", "1-3"); amounts and terms show their empty form ("0元",
        // "0个月") for a value no screen may show, a rate nothing before its
        // sign. Names show their text.
        const QString format = QString::fromUtf8(definition.format);
        const QJsonValue value = valueOf(dictionary, definition.key);
        if (format == QLatin1String("%@")) {
            result.value = platform::format(format, platform::textValue(value));
        } else {
            const bool amountOrTerm = format.endsWith(u'元') || format.endsWith(QStringView(u"个月"));
            const QString emptyForm = amountOrTerm ? QStringLiteral("0") : QString();
            result.value = platform::format(format, platform::asSentText(value, emptyForm));
        }
    } else if (row == 0) {
        // A missing amount counts as 0. A total of 1000 and a hongbao of 50 give "950.00元".
        const double total = platform::amountValue(valueOf(dictionary, "total_money")).value_or(0);
        const double packet = platform::amountValue(valueOf(dictionary, "hongbao")).value_or(0);
        result.value = platform::format(QStringLiteral("%.2f元"), total - packet);
    } else if (row == kContractRow) {
        // Done-ness comes from the compactStatus argument, not the dictionary. When done, the row
        // turns red and shows the download text; otherwise it shows the "type" text set by
        // detailDictionary.
        result.red = contractDone(compactStatus);
        result.value = result.red ? QString::fromUtf8(kContractDoneText) : platform::textValue(valueOf(dictionary, "type"));
    } else {
        // The remaining computed rows are the two dates.
        result.value = dateText(valueOf(dictionary, definition.key));
    }
    return result;
}

int sectionCount(bool replied, int allocationCount)
{
    if (!replied)
        return 0;
    // A reply always gives the project and investment sections. The allocation section is added
    // only when there is at least one allocation.
    return allocationCount > 0 ? 3 : 2;
}

double allocationRowHeight(int allocationCount)
{
    // 3 loans give 60 × 3 + 60 = 240.
    return 60.0 * allocationCount + 60;
}

std::optional<QUrl> contractUrl(const QJsonValue &url)
{
    if (!url.isString())
        return std::nullopt;
    // StrictMode parsing and the host and scheme checks reject relative, hostless and non-web
    // addresses.
    const QUrl address(url.toString(), QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || address.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return std::nullopt;
    return address;
}

} // namespace invest::records
