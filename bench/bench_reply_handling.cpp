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
#include "invest/browse/list/invest_model.h"
#include "platform/core/notification_center.h"
#include "platform/core/values.h"
#include "server/reply_stores_product.h"
#include "server/vlk_url_request.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 2000;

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
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

const QByteArray &replyBytes()
{
    static const QByteArray bytes = productLookReply();
    return bytes;
}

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
    const auto observer = platform::NotificationCenter::defaultCenter().addObserver(
        nullptr, QStringLiteral("投资详情"), [&posted](const platform::Notification &) { ++posted; });
    for (auto _ : state)
        VLKUrlRequest::handleProductLookReply(bytes);
    platform::NotificationCenter::defaultCenter().removeObserver(observer);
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
        const ProductLookInformation *store = ProductLookInformation::sharedManager();
        // A row shows the investor, the amount and the time as texts.
        for (qsizetype row = 0; row < store->username().size(); ++row) {
            characters += platform::describe(store->username().at(row)).size();
            characters += platform::describe(store->user_money().at(row)).size();
            characters += platform::describe(store->user_id().at(row)).size();
            characters += platform::describe(store->addtime().at(row)).size();
        }
    }
    benchmark::DoNotOptimize(characters);
    if (characters == 0)
        state.SkipWithError("nothing was read");
}
BENCHMARK(BM_ProductLookReadAll)->Unit(benchmark::kMillisecond);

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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
