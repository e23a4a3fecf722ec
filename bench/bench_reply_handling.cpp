// Handling a 2,000-row investment-log reply of productLook, side by side with
// parsing the same bytes with QJsonDocument alone:
// - BM_ProductLookReply: from the reply's bytes to a filled
//   ProductLookInformation and a posted "投资详情" (at most 0.5x the parse);
// - BM_ProductLookReadAll: the same, then every log cell read once as the
//   product page's table reads it (at most 1.5x the parse).
// And a 2,000-row reply of the product list (ProductLst/productLst), side by
// side with QJsonDocument's parse of its bytes (BM_ProductListParseOnly):
// - BM_ProductListReply: from the bytes to the list's rows (at most 0.5x);
// - BM_ProductListReadAll: the same, then every row's product made as the
//   list's cells read it (at most 1.5x).
// The other lists the screens ask for themselves go the same way, each a
// 2,000-row reply against QJsonDocument's parse of its bytes
// (BM_<list>ParseOnly), from the bytes to what the screen is handed
// (BM_<list>Reply, at most 0.5x) and then every row's model made with the
// texts its cell shows (BM_<list>ReadAll, at most 1.5x): the recharge
// records and the fund details (the request managers), the invited friends
// and the vouchers (the second catalogue).
#include "invest/browse/list/invest_model.h"
#include "platform/core/notification_center.h"
#include "platform/core/values.h"
#include "rewards/coupons/picker/coupon_rules.h"
#include "rewards/invite/invite_records.h"
#include "server/reply_stores_product.h"
#include "server/request_managers.h"
#include "server/vlk_safe_center_request.h"
#include "server/vlk_url_request.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <benchmark/benchmark.h>

namespace {

// The number of rows in every reply built here; each Reply benchmark reports an error unless it
// gets back exactly this many.
constexpr int kRows = 2000;

// Builds a productLook reply: status 1, an info object for the product, and data.logs with one
// investment per row. Row 7, for example, has money "107", user "138****0007", user id "1007" and
// a time 617 × 7 after the first row's.
QByteArray productLookReply()
{
    QJsonArray logs;
    for (int i = 0; i < kRows; ++i) {
        logs.append(QJsonObject{{QStringLiteral("user_money"), QString::number(100 + i)},
                                {QStringLiteral("username"), QStringLiteral("138****%1").arg(i % 10000, 4, 10, QLatin1Char('0'))},
                                {QStringLiteral("user_id"), QString::number(1000 + i)},
                                {QStringLiteral("add_time"), QString::number(1464743100 + i * 617)}});
    }
    const QJsonObject info{{QStringLiteral("product_name"), QStringLiteral("车辆周转借款")},
                           {QStringLiteral("pid"), QStringLiteral("1")},
                           {QStringLiteral("rate"), QStringLiteral("0.12")},
                           {QStringLiteral("limit_time"), QStringLiteral("3")},
                           {QStringLiteral("min_money"), QStringLiteral("100")},
                           {QStringLiteral("total_money"), QStringLiteral("1000000")},
                           {QStringLiteral("total_money_yes"), QStringLiteral("600000")},
                           {QStringLiteral("full_status"), QStringLiteral("0")}};
    const QJsonObject reply{{QStringLiteral("status"), 1},
                            {QStringLiteral("content"), QStringLiteral("成功")},
                            {QStringLiteral("data"), QJsonObject{{QStringLiteral("info"), info},
                                                                 {QStringLiteral("logs"), logs}}}};
    // Compact output, like every reply here, so the parse baseline and the handlers read the same
    // bytes with no whitespace.
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

// Built on first use, before any timed loop, and shared by the parse baseline and both productLook
// benchmarks.
const QByteArray &replyBytes()
{
    static const QByteArray bytes = productLookReply();
    return bytes;
}

// The baseline for the two productLook benchmarks: QJsonDocument alone on the same bytes.
void BM_ParseOnly(benchmark::State &state)
{
    const QByteArray &bytes = replyBytes();
    for (auto _ : state) {
        QJsonDocument document = QJsonDocument::fromJson(bytes);
        benchmark::DoNotOptimize(document);
    }
}
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond);

void BM_ProductLookReply(benchmark::State &state)
{
    const QByteArray &bytes = replyBytes();
    int posted = 0;
    // Counts every post of that name from any sender, so the check after the loop can require one
    // post per pass.
    const auto observer = platform::NotificationCenter::defaultCenter().addObserver(
        nullptr, QStringLiteral("投资详情"), [&posted](const platform::Notification &) { ++posted; });
    for (auto _ : state)
        VLKUrlRequest::handleProductLookReply(bytes);
    platform::NotificationCenter::defaultCenter().removeObserver(observer);
    // After timing, the store must hold all 2,000 times and the notification must have come once
    // per pass; otherwise the result is marked as an error.
    if (ProductLookInformation::sharedManager()->addtime().size() != kRows || posted != int(state.iterations()))
        state.SkipWithError("the store was not filled");
}
BENCHMARK(BM_ProductLookReply)->Unit(benchmark::kMillisecond);

void BM_ProductLookReadAll(benchmark::State &state)
{
    const QByteArray &bytes = replyBytes();
    qsizetype characters = 0;
    for (auto _ : state) {
        VLKUrlRequest::handleProductLookReply(bytes);
        // Each pass refills the store and then reads it, so the handler's time is included in the
        // read.
        const ProductLookInformation *store = ProductLookInformation::sharedManager();
        // A row shows the investor, the amount and the time as texts.
        for (qsizetype row = 0; row < store->username().size(); ++row) {
            // Each row turns four values into texts, and their lengths are summed so that the
            // reads cannot be optimised away.
            characters += platform::describe(store->username().at(row)).size();
            characters += platform::describe(store->user_money().at(row)).size();
            characters += platform::describe(store->user_id().at(row)).size();
            characters += platform::describe(store->addtime().at(row)).size();
        }
    }
    benchmark::DoNotOptimize(characters);
    // Zero characters means the store had no rows, so the run is marked as an error.
    if (characters == 0)
        state.SkipWithError("nothing was read");
}
BENCHMARK(BM_ProductLookReadAll)->Unit(benchmark::kMillisecond);

// Builds a product-list reply: status 1 and the rows directly under data. add_rate is "0.01" on
// every third row, full_status is "1" on every fourth, and limit_time runs from 1 to 12; row 12,
// for example, has "0.01", "1" and "1".
QByteArray productListReply()
{
    QJsonArray data;
    for (int i = 0; i < kRows; ++i) {
        data.append(QJsonObject{{QStringLiteral("pid"), QString::number(100 + i)},
                                {QStringLiteral("product_name"), QStringLiteral("车辆周转借款%1期").arg(i)},
                                {QStringLiteral("rate"), QStringLiteral("0.12")},
                                {QStringLiteral("add_rate"), i % 3 ? QStringLiteral("0") : QStringLiteral("0.01")},
                                {QStringLiteral("full_status"), i % 4 ? QStringLiteral("0") : QStringLiteral("1")},
                                {QStringLiteral("limit_time"), QString::number(1 + i % 12)},
                                {QStringLiteral("min_money"), QStringLiteral("100")},
                                {QStringLiteral("total_money"), QString::number(1000000 + i * 1000)},
                                {QStringLiteral("total_money_yes"), QString::number(600000 + i * 100)},
                                {QStringLiteral("addtime"), QString::number(1464743100 + i * 617)}});
    }
    const QJsonObject reply{{QStringLiteral("status"), 1}, {QStringLiteral("data"), data}};
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

const QByteArray &listBytes()
{
    static const QByteArray bytes = productListReply();
    return bytes;
}

void BM_ProductListParseOnly(benchmark::State &state)
{
    const QByteArray &bytes = listBytes();
    for (auto _ : state) {
        QJsonDocument document = QJsonDocument::fromJson(bytes);
        benchmark::DoNotOptimize(document);
    }
}
BENCHMARK(BM_ProductListParseOnly)->Unit(benchmark::kMillisecond);

void BM_ProductListReply(benchmark::State &state)
{
    const QByteArray &bytes = listBytes();
    // One list is reused across passes and cleared before each append, so every pass starts empty
    // and the size check after the loop measures the last pass alone.
    investModelList list;
    for (auto _ : state) {
        list.clear();
        list.appendReply(bytes);
    }
    if (list.size() != kRows)
        state.SkipWithError("the list was not filled");
}
BENCHMARK(BM_ProductListReply)->Unit(benchmark::kMillisecond);

void BM_ProductListReadAll(benchmark::State &state)
{
    const QByteArray &bytes = listBytes();
    investModelList list;
    qsizetype characters = 0;
    for (auto _ : state) {
        list.clear();
        list.appendReply(bytes);
        // A row shows every field of its product.
        for (qsizetype row = 0; row < list.size(); ++row) {
            // Each row is copied out and its text fields are measured; min_money is numeric and
            // counts as 1 when it is above zero.
            const investModel model = list.at(row);
            characters += model.pid.size() + model.product_name.size() + model.rate.size() + model.add_rate.size()
                + model.full_status.size() + model.limit_time.size() + model.total_money.size()
                + model.total_money_yes.size() + qsizetype(model.min_money > 0);
        }
    }
    benchmark::DoNotOptimize(characters);
    if (characters == 0)
        state.SkipWithError("nothing was read");
}
BENCHMARK(BM_ProductListReadAll)->Unit(benchmark::kMillisecond);

// The shared parse baseline for the four lists below.
void parseOnly(benchmark::State &state, const QByteArray &bytes)
{
    for (auto _ : state) {
        QJsonDocument document = QJsonDocument::fromJson(bytes);
        benchmark::DoNotOptimize(document);
    }
}

// Builds a recharge-records reply with the rows in data.data beside a count, which is why it is
// read with RecordsAt::DataInData. Payment type alternates between "3" and "8", and every fifth
// row, starting with row 0, has payment status "0".
QByteArray rechargeRecordsReply()
{
    QJsonArray data;
    for (int i = 0; i < kRows; ++i) {
        data.append(QJsonObject{{QStringLiteral("id"), QString::number(51 + i)},
                                {QStringLiteral("order_no"), QStringLiteral("R2016%1").arg(100000 + i)},
                                {QStringLiteral("user_id"), QStringLiteral("1001")},
                                {QStringLiteral("tyep"), QStringLiteral("1")},
                                {QStringLiteral("recharge_money"), QStringLiteral("%1.00").arg(100 + i)},
                                {QStringLiteral("payment_type"), i % 2 ? QStringLiteral("8") : QStringLiteral("3")},
                                {QStringLiteral("payment_status"), i % 5 ? QStringLiteral("1") : QStringLiteral("0")},
                                {QStringLiteral("bankcard"), QStringLiteral("6222020200112233%1").arg(i % 10)},
                                {QStringLiteral("addtime"), QString::number(1464743100 + i * 617)},
                                {QStringLiteral("addip"), QStringLiteral("127.0.0.1")},
                                {QStringLiteral("remark"), i % 2 ? QStringLiteral("网银充值") : QStringLiteral("快捷充值")},
                                {QStringLiteral("verifytime"), QString::number(1464743100 + i * 617)},
                                {QStringLiteral("verifyremark"), QStringLiteral("到账")}});
    }
    const QJsonObject reply{{QStringLiteral("status"), 1},
                            {QStringLiteral("content"), QStringLiteral("成功")},
                            {QStringLiteral("data"), QJsonObject{{QStringLiteral("count"), QString::number(kRows)},
                                                                 {QStringLiteral("data"), data}}}};
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

// Builds a fund-details reply with the rows straight under content (RecordsAt::Content). Money has
// a minus sign except on every third row, so row 1 gives "-101.00" and row 3 gives "103.00";
// created_time cycles through minutes 00 to 59.
QByteArray fundDetailsReply()
{
    QJsonArray content;
    for (int i = 0; i < kRows; ++i) {
        content.append(QJsonObject{{QStringLiteral("id"), QString::number(1 + i)},
                                   {QStringLiteral("typename"), i % 3 ? QStringLiteral("投资") : QStringLiteral("充值")},
                                   {QStringLiteral("money"), QStringLiteral("%1%2.00").arg(i % 3 ? "-" : "").arg(100 + i)},
                                   {QStringLiteral("created_time"), QStringLiteral("2016-06-02 09:%1:00").arg(i % 60, 2, 10, QLatin1Char('0'))},
                                   {QStringLiteral("remark"), i % 3 ? QStringLiteral("投资车辆周转借款%1期").arg(i) : QStringLiteral("快捷充值")}});
    }
    const QJsonObject reply{{QStringLiteral("status"), 1}, {QStringLiteral("content"), content}};
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

const QByteArray &rechargeBytes()
{
    static const QByteArray bytes = rechargeRecordsReply();
    return bytes;
}

const QByteArray &fundDetailBytes()
{
    static const QByteArray bytes = fundDetailsReply();
    return bytes;
}

using request_managers::RecordsAt;

// The records a fund-record operation hands its screen.
VLKRecordList recordsOf(const QByteArray &bytes, RecordsAt where)
{
    // A reply that cannot be read gives an empty list, which the callers' checks then report.
    std::optional<request_managers::RecordsReply> reply = request_managers::readRecordsReply(bytes, where);
    return reply ? std::move(reply->records) : VLKRecordList();
}

// Keeps only the last pass's row count and checks it against kRows after timing.
void recordsReply(benchmark::State &state, const QByteArray &bytes, RecordsAt where)
{
    qsizetype rows = 0;
    for (auto _ : state) {
        const VLKRecordList records = recordsOf(bytes, where);
        rows = records.size();
    }
    if (rows != kRows)
        state.SkipWithError("the list was not filled");
}

// A row shows four texts of its record.
template <typename Texts>
void recordsReadAll(benchmark::State &state, const QByteArray &bytes, RecordsAt where, Texts &&texts)
{
    // texts gives one record's summed text lengths; the total over all passes must come out above
    // zero.
    qsizetype characters = 0;
    for (auto _ : state) {
        const VLKRecordList records = recordsOf(bytes, where);
        for (qsizetype row = 0; row < records.size(); ++row)
            characters += texts(records.at(row));
    }
    benchmark::DoNotOptimize(characters);
    if (characters == 0)
        state.SkipWithError("nothing was read");
}

void BM_RechargeRecordsParseOnly(benchmark::State &state) { parseOnly(state, rechargeBytes()); }
void BM_RechargeRecordsReply(benchmark::State &state) { recordsReply(state, rechargeBytes(), RecordsAt::DataInData); }
void BM_RechargeRecordsReadAll(benchmark::State &state)
{
    recordsReadAll(state, rechargeBytes(), RecordsAt::DataInData, [](const VLKRecordMode &r) {
        // The four texts a recharge row shows: remark, amount, time and payment status.
        return r.remark().size() + r.recharge_money().size() + r.addtime().size() + r.payment_status().size();
    });
}
BENCHMARK(BM_RechargeRecordsParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RechargeRecordsReply)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RechargeRecordsReadAll)->Unit(benchmark::kMillisecond);

void BM_FundDetailsParseOnly(benchmark::State &state) { parseOnly(state, fundDetailBytes()); }
void BM_FundDetailsReply(benchmark::State &state) { recordsReply(state, fundDetailBytes(), RecordsAt::Content); }
void BM_FundDetailsReadAll(benchmark::State &state)
{
    recordsReadAll(state, fundDetailBytes(), RecordsAt::Content, [](const VLKRecordMode &r) {
        // The four texts a fund row shows: type name, amount, time and remark.
        return r.typeName().size() + r.money().size() + r.created_time().size() + r.remark().size();
    });
}
BENCHMARK(BM_FundDetailsParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FundDetailsReply)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FundDetailsReadAll)->Unit(benchmark::kMillisecond);

// Builds an invited-friends reply: names are 139**** followed by the zero-padded row number, the
// day runs from 01 to 28, the invest award from 0 to 30 in steps of 5, and vouchers from 0 to 30
// in steps of 10.
QByteArray friendsReply()
{
    QJsonArray content;
    for (int i = 0; i < kRows; ++i) {
        content.append(QJsonObject{{QStringLiteral("userfriend_id"), QString::number(1002 + i)},
                                   {QStringLiteral("userfriend_name"), QStringLiteral("139****%1").arg(i % 10000, 4, 10, QLatin1Char('0'))},
                                   {QStringLiteral("addtime"), QStringLiteral("2016-06-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0'))},
                                   {QStringLiteral("register_award"), QStringLiteral("10")},
                                   {QStringLiteral("invest_award"), QString::number(i % 7 * 5)},
                                   {QStringLiteral("vouchers"), QString::number(i % 4 * 10)}});
    }
    const QJsonObject reply{{QStringLiteral("status"), 1}, {QStringLiteral("content"), content}};
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

// Builds a vouchers reply: award values 5, 10, 15 and 20 in turn, a threshold text from 1000 to
// 5000, and on every row an end time a fixed 2,592,000 after the add time.
QByteArray vouchersReply()
{
    QJsonArray content;
    for (int i = 0; i < kRows; ++i) {
        content.append(QJsonObject{{QStringLiteral("id"), QString::number(71 + i)},
                                   {QStringLiteral("award_value"), QString::number(5 + i % 4 * 5)},
                                   {QStringLiteral("content"), QStringLiteral("投资满%1元可用").arg(1000 + i % 5 * 1000)},
                                   {QStringLiteral("voucher_remark"), QStringLiteral("注册奖励")},
                                   {QStringLiteral("addtime"), QString::number(1464743100 + i * 617)},
                                   {QStringLiteral("endtime"), QString::number(1467335100 + i * 617)},
                                   {QStringLiteral("activity_id"), QString::number(1 + i % 3)},
                                   {QStringLiteral("deltime"), QStringLiteral("0")},
                                   {QStringLiteral("status"), QStringLiteral("notUse")},
                                   {QStringLiteral("user_id"), QStringLiteral("1001")},
                                   {QStringLiteral("userfriend_id"), QStringLiteral("0")}});
    }
    const QJsonObject reply{{QStringLiteral("status"), 1}, {QStringLiteral("content"), content}};
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

const QByteArray &friendBytes()
{
    static const QByteArray bytes = friendsReply();
    return bytes;
}

const QByteArray &voucherBytes()
{
    static const QByteArray bytes = vouchersReply();
    return bytes;
}

// The list a list operation of the second catalogue hands its screen.
template <typename List>
List contentListOf(const QByteArray &bytes)
{
    using Model = std::decay_t<decltype(std::declval<List>().at(0))>;
    // The model type is what List::at returns, stripped of const and reference. readListReply gets
    // that type's empty rows, and the rows it returns become the list; a reply that cannot be read
    // gives an empty list.
    auto reply = VLKSafeCenterRequest::readListReply(bytes, Model::emptyRows());
    return reply ? List(std::move(reply->second)) : List();
}

// Works like recordsReply, for the second catalogue's lists: only the last pass's size is checked.
template <typename List>
void contentListReply(benchmark::State &state, const QByteArray &bytes)
{
    qsizetype rows = 0;
    for (auto _ : state) {
        const List list = contentListOf<List>(bytes);
        rows = list.size();
    }
    if (rows != kRows)
        state.SkipWithError("the list was not filled");
}

// Works like recordsReadAll: each pass rebuilds the list and sums what texts returns for every
// row.
template <typename List, typename Texts>
void contentListReadAll(benchmark::State &state, const QByteArray &bytes, Texts &&texts)
{
    qsizetype characters = 0;
    for (auto _ : state) {
        const List list = contentListOf<List>(bytes);
        for (qsizetype row = 0; row < list.size(); ++row)
            characters += texts(list.at(row));
    }
    benchmark::DoNotOptimize(characters);
    if (characters == 0)
        state.SkipWithError("nothing was read");
}

void BM_FriendsParseOnly(benchmark::State &state) { parseOnly(state, friendBytes()); }
void BM_FriendsReply(benchmark::State &state) { contentListReply<InviteFriendList>(state, friendBytes()); }
void BM_FriendsReadAll(benchmark::State &state)
{
    // A row shows the friend, the day and the two awards.
    contentListReadAll<InviteFriendList>(state, friendBytes(), [](const GetInviteFriendInviteList &f) {
        // Each value goes through textValue before its length is counted.
        return platform::textValue(f.userfriend_name).size() + platform::textValue(f.addtime).size()
            + platform::textValue(f.vouchers).size() + platform::textValue(f.invest_award).size();
    });
}
BENCHMARK(BM_FriendsParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FriendsReply)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FriendsReadAll)->Unit(benchmark::kMillisecond);

void BM_VouchersParseOnly(benchmark::State &state) { parseOnly(state, voucherBytes()); }
void BM_VouchersReply(benchmark::State &state) { contentListReply<InvestCouponList>(state, voucherBytes()); }
void BM_VouchersReadAll(benchmark::State &state)
{
    // Every text of the voucher made.
    contentListReadAll<InvestCouponList>(state, voucherBytes(), [](const InvestCouponInformation &v) {
        // All eleven text fields of each voucher are counted.
        return v.award_id.size() + v.award_value.size() + v.content.size() + v.voucher_remark.size()
            + v.addtime.size() + v.endtime.size() + v.activity_id.size() + v.deltime.size() + v.status.size()
            + v.user_id.size() + v.userfriend_id.size();
    });
}
BENCHMARK(BM_VouchersParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VouchersReply)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VouchersReadAll)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // A QCoreApplication is enough, because nothing here makes widgets.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // An unknown argument ends the run with status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
