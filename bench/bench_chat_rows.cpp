// The chat's rows against their floors, on the same data:
// - BM_ModelsAndHeights: 10,000 mixed messages (texts, links, emoji, menus,
//   cards, transfer and satisfaction hints, pictures and videos whose files
//   lie on disk, places, voices) made into row models and given their row
//   heights; BM_MeasurerAlone: the text measurer alone on the texts those
//   heights measure (at most 1.5x);
// - BM_PageOfRows: a page of 20 message rows made, laid out and grabbed
//   offscreen in a platform::TableView; BM_PageOfLabels: the same texts as
//   plain word-wrapped labels in that table, rows of the same heights (at
//   most 3x). bench/run.sh prints the page's time beside a 16 ms frame.
#include "chat/model/message_model.h"
#include "chat/rows/em_chat_view_cell.h"
#include "chat/rows/em_chat_text_bubble_views.h"
#include "chat/rows/text_measurer.h"
#include "platform/kit/application.h"
#include "platform/services/im/im_client.h"
#include "platform/ui/table_view.h"

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// On each pass of BM_ModelsAndHeights, every one of these messages is turned into a model and
// measured.
constexpr int kMessages = 10000;
// Page takes messages from the start until it holds this many rows.
constexpr int kPageRows = 20;

// Ten texts of different lengths, with links and emoji among them; text messages take them in
// turn, so message i gets texts[i % 10].
const QStringList &sampleTexts()
{
    static const QStringList texts{
        QStringLiteral("你好"),
        QStringLiteral("请问这个项目的起投金额是多少？"),
        QStringLiteral("您好，本项目 100 元起投，年化收益 9.6%，期限 12 个月，到期一次还本付息。"),
        QStringLiteral("充值之后多久可以投资？我已经绑定了银行卡 😀"),
        QStringLiteral("详情请见 https://www.vlicai.example/help/recharge?from=chat 或拨打客服电话。"),
        QStringLiteral("ok"),
        QStringLiteral("我昨天提现的钱今天还没有到账，麻烦帮我查一下，谢谢！提现单号是 2016060400012，金额 5000 元。"),
        QStringLiteral("👍👍👍"),
        QStringLiteral("Thank you, the withdrawal arrived this morning."),
        QStringLiteral("请稍等，正在为您查询……"),
    };
    return texts;
}

struct Data
{
    // Declared before client, so the client is destroyed first and the directory, with the
    // pictures and the client's files, is removed last.
    QTemporaryDir dir;
    std::unique_ptr<platform::ImClient> client;
    std::vector<platform::ImMessagePtr> messages;
    // What the heights measure: the text bubbles' texts.
    QStringList measured;

    Data()
    {
        client = std::make_unique<platform::ImClient>(dir.filePath(QStringLiteral("client")));
        QStringList pictures;
        // The eight pictures grow by 40 by 30 pixels a step, from 200x120 to 480x330, and each has
        // its own hue.
        for (int i = 0; i < 8; ++i) {
            QImage image(200 + 40 * i, 120 + 30 * i, QImage::Format_RGB32);
            image.fill(QColor::fromHsv(40 * i, 160, 220));
            const QString path = dir.filePath(QStringLiteral("thumb%1.jpg").arg(i));
            image.save(path);
            pictures << path;
        }
        const QStringList &texts = sampleTexts();
        const QJsonObject menu{{QStringLiteral("msgtype"),
                                QJsonObject{{QStringLiteral("choice"),
                                             QJsonObject{{QStringLiteral("title"), QStringLiteral("请选择您要咨询的问题")},
                                                         {QStringLiteral("list"), QJsonArray{QStringLiteral("如何充值"),
                                                                                             QStringLiteral("如何提现"),
                                                                                             QStringLiteral("忘记密码")}}}}}}};
        const QJsonObject card{{QStringLiteral("msgtype"),
                                QJsonObject{{QStringLiteral("order"),
                                             QJsonObject{{QStringLiteral("title"), QStringLiteral("订单")},
                                                         {QStringLiteral("price"), 12.5}}}}},
                               {QStringLiteral("imageName"), QStringLiteral("kefu")}};
        const auto control = [](const char *type) {
            return QJsonObject{{QStringLiteral("weichat"), QJsonObject{{QStringLiteral("ctrlType"), QString::fromLatin1(type)}}}};
        };
        // In each block of 100 messages, slots 0-59 are text, 60-67 menu, 68-71 card, 72-74
        // transfer hint, 75-76 satisfaction hint, 77-86 picture, 87-89 video, 90-92 place and
        // 93-99 voice. Every third message (i % 3 == 0) is the visitor's own.
        for (int i = 0; i < kMessages; ++i) {
            auto message = std::make_shared<platform::ImMessage>();
            message->messageId = QStringLiteral("m%1").arg(i);
            const bool own = i % 3 == 0;
            message->from = own ? QStringLiteral("VISITOR1") : QStringLiteral("yllgiaxk6");
            message->to = own ? QStringLiteral("yllgiaxk6") : QStringLiteral("VISITOR1");
            message->timestamp = 1465000000000 + i * 1000;
            message->deliveryState = platform::kImDelivered;
            platform::ImMessageBody body;
            // For example, i = 1234 gives slot 34: a text message with texts[4], sent by the other
            // side because 1234 % 3 is 1.
            const int slot = i % 100;
            if (slot < 60) {
                body.text = texts.at(i % texts.size());
            } else if (slot < 68) {
                // A menu's text is empty; what the menu shows comes from the menu object in ext.
                body.text = QStringLiteral("");
                message->ext = menu;
            } else if (slot < 72) {
                body.text = QStringLiteral("[订单]");
                message->ext = card;
            } else if (slot < 75) {
                body.text = QStringLiteral("正在为您转接人工客服，请稍候。");
                message->ext = control("TransferToKfHint");
            } else if (slot < 77) {
                body.text = QStringLiteral("请对本次服务进行评价");
                message->ext = control("inviteEnquiry");
            } else if (slot < 90) {
                body.type = slot < 87 ? platform::kImBodyImage : platform::kImBodyVideo;
                body.thumbnailLocalPath = pictures.at(i % pictures.size());
                body.localPath = body.thumbnailLocalPath;
                // Picture and video bodies get the size of the file they point at, because both
                // the size and the file use index i % 8.
                body.size = QSizeF(200 + 40 * (i % 8), 120 + 30 * (i % 8));
            } else if (slot < 93) {
                body.type = platform::kImBodyLocation;
                body.address = QStringLiteral("上海市浦东新区世纪大道 %1 号").arg(i % 300);
            } else {
                body.type = platform::kImBodyVoice;
                body.duration = i % 90;
                message->ext = QJsonObject{{QStringLiteral("isPlayed"), true}};
            }
            message->bodies = {body};
            messages.push_back(message);
        }
        // The texts the heights measure, found once through the same models.
        for (const platform::ImMessagePtr &message : messages) {
            const MessageModelPtr model = MessageModelManager::modelWithMessage(message, client.get());
            switch (chat::messageRowKind(*model)) {
            case chat::MessageRowKind::Menu:
                measured << chat::EMChatTextMenuBubbleView::_getMessageContent(*model);
                break;
            case chat::MessageRowKind::Text:
            case chat::MessageRowKind::Transfer:
            case chat::MessageRowKind::Satisfaction:
                measured << model->content;
                break;
            default:
                break;
            }
        }
    }
};

// Built on the first call; main calls it before any benchmark, so building the ten thousand
// messages and the pictures is not timed.
Data &data()
{
    static Data shared;
    return shared;
}

// Sums the heights of every measured text at font size 16 and width 200, so the loop does the text
// work and nothing else.
void BM_MeasurerAlone(benchmark::State &state)
{
    const QStringList &texts = data().measured;
    const chat::TextMeasurer &measurer = chat::TextMeasurer::current();
    for (auto _ : state) {
        double total = 0;
        for (const QString &text : texts)
            total += measurer.sizeOfText(text, chat::chatSystemFont(16), 200).height();
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_MeasurerAlone)->Unit(benchmark::kMillisecond);

// Makes a fresh model for each message on each pass, so model building is timed together with the
// row height; no table or index path is passed.
void BM_ModelsAndHeights(benchmark::State &state)
{
    Data &d = data();
    for (auto _ : state) {
        double total = 0;
        for (const platform::ImMessagePtr &message : d.messages) {
            const MessageModelPtr model = MessageModelManager::modelWithMessage(message, d.client.get());
            total += chat::EMChatViewCell::tableView_heightForRowAtIndexPath_withObject(nullptr, {}, *model);
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ModelsAndHeights)->Unit(benchmark::kMillisecond);

// The page: 20 text-family rows of the same texts in both forms.
struct Page : platform::TableViewDataSource, platform::TableViewDelegate
{
    // The first rows, in message order, whose body is text and whose row is not a card.
    QList<MessageModelPtr> models;
    // False builds chat cells and true builds plain labels; runPage sets it before use.
    bool labels = false;

    Page()
    {
        Data &d = data();
        // d.messages.at throws if the messages run out before enough rows qualify.
        for (int i = 0; models.size() < kPageRows; ++i) {
            const MessageModelPtr model = MessageModelManager::modelWithMessage(d.messages.at(std::size_t(i)), d.client.get());
            if (model->type == platform::kImBodyText && chat::messageRowKind(*model) != chat::MessageRowKind::Card)
                models << model;
        }
    }
    int tableView_numberOfRowsInSection(platform::TableView *, int) override { return int(models.size()); }
    platform::TableViewCell *tableView_cellForRowAtIndexPath(platform::TableView *table,
                                                             const platform::IndexPath &at) override
    {
        const MessageModelPtr &model = models.at(at.row);
        // The label sits at x 58 and y 16, is 200 wide and is 24 shorter than the row: a row 80
        // high gets a label 56 high.
        if (labels) {
            auto *cell = new platform::TableViewCell;
            auto *label = new QLabel(chat::EMChatTextMenuBubbleView::isMenuMessage(*model)
                                         ? chat::EMChatTextMenuBubbleView::_getMessageContent(*model)
                                         : model->content,
                                     cell->contentView());
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(true);
            label->setFont(chat::chatSystemFont(16));
            // Taking the label's height from the row's own height keeps the two forms the same
            // size.
            label->setGeometry(58, 16, 200, int(tableView_heightForRowAtIndexPath(table, at)) - 24);
            return cell;
        }
        const QString identifier = chat::EMChatViewCell::cellIdentifierForMessageModel(*model);
        auto *cell = new chat::EMChatViewCell(model, identifier);
        cell->setMessageModel(model);
        return cell;
    }
    // Both forms ask EMChatViewCell for the height, so the label page has rows of exactly the same
    // heights.
    double tableView_heightForRowAtIndexPath(platform::TableView *table, const platform::IndexPath &at) override
    {
        return chat::EMChatViewCell::tableView_heightForRowAtIndexPath_withObject(table, at, *models.at(at.row));
    }
};

// The window is 375 wide and as high as all the rows together, so one grab covers the whole page.
void runPage(benchmark::State &state, bool labels)
{
    Page page;
    page.labels = labels;
    double height = 0;
    for (int row = 0; row < page.models.size(); ++row)
        height += page.tableView_heightForRowAtIndexPath(nullptr, {0, row});
    QWidget window;
    window.resize(375, int(height));
    // The window is shown and settled before timing starts, so only the table's work falls inside
    // the loop.
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        // A new table is made on each pass, so creating it, loading its rows, laying them out and
        // painting them into the grab are all timed.
        auto *table = new platform::TableView(platform::TableView::Style::Plain, &window);
        table->setGeometry(window.rect());
        table->setDataSource(&page);
        table->setDelegate(&page);
        table->show();
        table->reloadData();
        const QPixmap shot = table->grab();
        benchmark::DoNotOptimize(shot.cacheKey());
        // The page outlives the tables, so its links are dropped before each table is deleted.
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
        delete table;
    }
}

void BM_PageOfRows(benchmark::State &state)
{
    runPage(state, false);
}
BENCHMARK(BM_PageOfRows)->Unit(benchmark::kMillisecond);

void BM_PageOfLabels(benchmark::State &state)
{
    runPage(state, true);
}
BENCHMARK(BM_PageOfLabels)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // This is set before QApplication is built, so rows lay out and paint with no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kit::useCjkFont();
    benchmark::Initialize(&argc, argv);
    // An unknown argument ends the run with status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    data();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
