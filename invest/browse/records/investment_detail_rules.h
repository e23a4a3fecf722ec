#pragma once
// The investment detail's rules, without widgets: the rows of the project
// and investment sections, the allocations of a detail reply, the contract
// row and the address it may open.

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

namespace invest::records {

inline constexpr char kRepaymentText[] = "按月付息，到期还本";
inline constexpr char kContractPendingText[] = "合同审核中";
inline constexpr char kContractDoneText[] = "已完成 [点击下载]";
inline constexpr char kContractMadeText[] = "已生成";
inline constexpr int kRowsPerSection = 6;
inline constexpr int kContractSection = 1;
inline constexpr int kContractRow = 5;

// Seconds since 1970 as "yyyy-MM-dd\n   HH:mm" in the device's time zone.
[[nodiscard]] QString dateText(const QJsonValue &seconds);

// The detail reply's content with the keys the table adds: "huankuan" and
// "type" (by the integer value of "compact_status").
[[nodiscard]] QJsonObject detailDictionary(const QJsonObject &content);

// The allocations "0", "1", ... up to the first missing number.
[[nodiscard]] QList<QJsonObject> allocations(const QJsonObject &content);

// Whether the contract is ready (the record's state is not "0").
[[nodiscard]] bool contractDone(const QString &compactStatus);

struct DetailRow
{
    QString title;
    QString value;
    bool red = false;
};
// Row `row` of section 0 (project) or 1 (investment).
[[nodiscard]] DetailRow detailRow(const QJsonObject &dictionary, int section, int row,
                                  const QString &compactStatus);

// Sections of the detail table: none before the reply, the allocation
// section only when there is an allocation.
[[nodiscard]] int sectionCount(bool replied, int allocationCount);
// The height of the allocation row: a row per loan plus the column header.
[[nodiscard]] double allocationRowHeight(int allocationCount);

// The contract's address when the server sent a valid http or https one;
// anything else opens nothing.
[[nodiscard]] std::optional<QUrl> contractUrl(const QJsonValue &url);

} // namespace invest::records
