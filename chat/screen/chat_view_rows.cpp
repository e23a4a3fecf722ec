// ChatViewController's rows: the conversation read a page at a time into
// message rows with time rows between them, a row added or replaced, the
// table's data source, and the messaging client's callbacks that change the
// rows.
#include "chat/screen/chat_view_controller.h"

#include "chat/core/chat_strings.h"
#include "chat/rows/em_chat_view_cell.h"
#include "chat/rows/ns_date_category.h"
#include "platform/core/log.h"
#include "platform/core/scheduler.h"
#include "platform/kit/image_named.h"
#include "platform/ui/image_view.h"

#include <QDateTime>
#include <QSet>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Where a page read from the store leaves the list: at its bottom, or with
// row `top` at its top.
struct PagePlace
{
    bool bottom = false;
    int top = 0;
};

// `rows` are the page's rows, `shown` the messages the `old` rows showed
// before it, `above` how many rows stood above the first of them (its time
// row). Messages after the last one shown (those that came while the
// connection was down, which the end of the offline messages reads) bring
// the list to its bottom, as a message arriving live does, even when older
// ones came in front as well: the newest is what the person has not seen.
// Otherwise older messages went in front (a pull): the row just above the
// rows that were there before comes to the top, so the earlier first row
// sits right below it. Those rows start where the first message shown
// before now stands, less the rows that stood above it, whatever the page
// put in between or after. The first page shows its last row.
PagePlace placeAfterPage(const QList<ChatRow> &rows, const QSet<QString> &shown, int old, int above)
{
    const int count = int(rows.size());
    if (old == 0)
        return {false, std::max(count - 1, 0)};
    int first = -1;
    int last = -1;
    for (int row = 0; row < count; ++row) {
        if (!rows.at(row).isTime() && shown.contains(rows.at(row).model->messageId())) {
            if (first < 0)
                first = row;
            last = row;
        }
    }
    for (int row = last + 1; row < count; ++row) {
        if (!rows.at(row).isTime())
            return {true, count - 1};
    }
    return {false, std::max(first - above - 1, 0)};
}

} // namespace

// --- rows -----------------------------------------------------------------------

void ChatViewController::loadMoreMessages()
{
    readPage(false);
}

void ChatViewController::readPage(bool keepBottom)
{
    // The bound is the later of now and the latest message, so that messages
    // stamped ahead of a slow clock stay in every page.
    qint64 bound = platform::Scheduler::instance().nowMs();
    if (const platform::ImMessagePtr latest = m_conversation.latestMessage())
        bound = std::max(bound, latest->timestamp);
    // The largest bound reads up to the latest message already.
    if (bound < std::numeric_limits<qint64>::max())
        ++bound;
    const QList<platform::ImMessagePtr> page =
        m_conversation.loadNumbersOfMessages_before(int(m_messages.size()) + kPageSize, bound);
    if (page.isEmpty())
        return;
    m_messages = page;
    const int old = int(m_dataSource.size());
    QSet<QString> shown;
    for (const ChatRow &row : std::as_const(m_dataSource)) {
        if (!row.isTime())
            shown.insert(row.model->messageId());
    }
    int above = 0;
    while (above < old && m_dataSource.at(above).isTime())
        ++above;
    m_dataSource = formatMessages(page);
    PagePlace place = placeAfterPage(m_dataSource, shown, old, above);
    if (keepBottom)
        place.bottom = true;
    // What the page adds is fetched, wherever it lands: older messages go in
    // front, those that came while the connection was down at the end.
    for (const ChatRow &row : std::as_const(m_dataSource)) {
        if (!row.isTime() && !shown.contains(row.model->messageId()))
            downloadMessageAttachments(row.model);
    }
    QPointer<ChatViewController> self(this);
    platform::Scheduler::instance().runOnMain([self, place] {
        if (!self || !self->m_tableView)
            return;
        self->reloadTable();
        if (place.bottom)
            self->scrollViewToBottom(false);
        else
            self->m_tableView->scrollToRowAtIndexPath({0, std::min(place.top, int(self->m_dataSource.size()) - 1)});
    });
}

QList<ChatRow> ChatViewController::formatMessages(const QList<platform::ImMessagePtr> &messages)
{
    QList<ChatRow> rows;
    for (const platform::ImMessagePtr &message : messages) {
        if (!message)
            continue;
        const QDateTime date = chat::NSDateCategory::dateWithTimeIntervalInMilliSecondSince1970(double(message->timestamp));
        const qint64 time = date.toMSecsSinceEpoch();
        // Apart in doubles: two time stamps far apart (any qint64 may come)
        // have no qint64 difference.
        const double seconds = (double(time) - double(m_chatTagDate)) / 1000.0;
        if (date.isValid() && (seconds > 60 || seconds < -60)) {
            rows.append(ChatRow::timeRow(chat::NSDateCategory::formattedTime(date)));
            m_chatTagDate = time;
        }
        rows.append(ChatRow::messageRow(MessageModelManager::modelWithMessage(message, m_client)));
    }
    return rows;
}

QList<ChatRow> ChatViewController::formatMessage(const platform::ImMessagePtr &message)
{
    return formatMessages({message});
}

void ChatViewController::addMessage(const platform::ImMessagePtr &message)
{
    if (!message)
        return;
    // Held once: a page read since it was stored may hold it already.
    const QString id = message->messageId;
    const auto same = [&](const platform::ImMessagePtr &held) {
        return held == message || (held && !id.isEmpty() && held->messageId == id);
    };
    if (std::none_of(m_messages.cbegin(), m_messages.cend(), same))
        m_messages.append(message);
    const QList<ChatRow> rows = formatMessage(message);
    for (const ChatRow &row : rows) {
        if (!row.isTime())
            downloadMessageAttachments(row.model);
    }
    QPointer<ChatViewController> self(this);
    platform::Scheduler::instance().runOnMain([self, rows, id] {
        if (!self)
            return;
        // A rebuild since (a page read from the store, reloadData) shows the
        // message already, with its time row: it is not added again.
        if (!id.isEmpty() && self->rowOfMessage(id) >= 0)
            return;
        self->m_dataSource += rows;
        self->reloadTable();
        self->scrollViewToBottom(true);
    });
}

void ChatViewController::reloadData()
{
    m_dataSource = formatMessages(m_messages);
    reloadTable();
}

void ChatViewController::reloadTable()
{
    if (m_tableView)
        m_tableView->reloadData();
}

int ChatViewController::rowOfMessage(const QString &messageId) const
{
    for (int row = 0; row < m_dataSource.size(); ++row) {
        const ChatRow &entry = m_dataSource.at(row);
        if (!entry.isTime() && entry.model->messageId() == messageId)
            return row;
    }
    return -1;
}

int ChatViewController::rowOfModel(const MessageModelPtr &model) const
{
    for (int row = 0; row < m_dataSource.size(); ++row) {
        if (m_dataSource.at(row).model == model)
            return row;
    }
    return -1;
}

void ChatViewController::reloadTableViewDataWithMessage(const platform::ImMessagePtr &message)
{
    if (!message || message->conversationChatter != m_conversation.chatter())
        return;
    if (rowOfMessage(message->messageId) < 0)
        return;
    MessageModelPtr model = MessageModelManager::modelWithMessage(message, m_client);
    QPointer<ChatViewController> self(this);
    platform::Scheduler::instance().runOnMain([self, model, id = message->messageId] {
        if (!self)
            return;
        // The row is looked up again: a rebuild may have moved it.
        const int row = self->rowOfMessage(id);
        if (row < 0)
            return;
        self->m_dataSource[row] = ChatRow::messageRow(model);
        self->reloadTable();
    });
}

void ChatViewController::scrollViewToBottom(bool)
{
    if (!m_tableView)
        return;
    const int height = m_tableView->viewport()->height();
    if (m_tableView->contentHeight() > height)
        m_tableView->setContentOffset(m_tableView->contentHeight() - height);
}

// --- table ----------------------------------------------------------------------

int ChatViewController::tableView_numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_dataSource.size());
}

platform::TableViewCell *ChatViewController::tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                                           const platform::IndexPath &indexPath)
{
    const ChatRow &row = m_dataSource.at(indexPath.row);
    if (row.isTime()) {
        const QString identifier = u"MessageCellTime"_s;
        platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(identifier);
        if (!cell) {
            cell = new chat::EMChatTimeCell(platform::TableViewCell::Style::Default, identifier);
            cell->setBackgroundColor(Qt::transparent);
            cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
        }
        cell->textLabel()->setText(row.time);
        return cell;
    }
    const QString identifier = chat::EMChatViewCell::cellIdentifierForMessageModel(*row.model);
    auto *cell = qobject_cast<chat::EMChatViewCell *>(tableView->dequeueReusableCellWithIdentifier(identifier));
    if (!cell) {
        cell = new chat::EMChatViewCell(row.model, identifier);
        cell->setBackgroundColor(Qt::transparent);
        cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
        cell->headImageView->setImage(
            kit::imageNamed(row.model->isSender ? u"usrPhoto"_s : u"kefu"_s).toImage());
    }
    cell->setMessageModel(row.model);
    return cell;
}

double ChatViewController::tableView_heightForRowAtIndexPath(platform::TableView *tableView,
                                                             const platform::IndexPath &indexPath)
{
    const ChatRow &row = m_dataSource.at(indexPath.row);
    if (row.isTime())
        return kTimeRowHeight;
    return chat::EMChatViewCell::tableView_heightForRowAtIndexPath_withObject(tableView, indexPath, *row.model);
}

// --- the client's callbacks -----------------------------------------------------

void ChatViewController::didReceiveMessage(const platform::ImMessagePtr &message)
{
    if (message && message->conversationChatter == m_conversation.chatter())
        addMessage(message);
}

void ChatViewController::didReceiveCmdMessage(const platform::ImMessagePtr &message)
{
    if (message && message->conversationChatter == m_conversation.chatter())
        showHint(chat::localizedString("receiveCmd"));
}

void ChatViewController::didSendMessage(const platform::ImMessagePtr &message, const platform::ImResult &)
{
    if (!message)
        return;
    const int row = rowOfMessage(message->messageId);
    if (row >= 0 && m_dataSource.at(row).model->message)
        m_dataSource.at(row).model->message->deliveryState = message->deliveryState;
    reloadTable();
}

void ChatViewController::didMessageAttachmentsStatusChanged(const platform::ImMessagePtr &message,
                                                            const platform::ImResult &error)
{
    const platform::ImMessageBody *body = message ? message->firstBody() : nullptr;
    if (error || !body)
        return;
    const bool picture = (body->type == platform::kImBodyImage || body->type == platform::kImBodyVideo)
                         && body->thumbnailDownloadState == platform::kImDownloaded;
    const bool voice = body->type == platform::kImBodyVoice && body->downloadState == platform::kImDownloaded;
    if (picture || voice)
        reloadTableViewDataWithMessage(message);
}

void ChatViewController::didFetchingMessageAttachments(const platform::ImMessagePtr &, double progress)
{
    VLK_DLOG(u"didFetchingMessageAttachment: %1"_s.arg(progress, 0, 'f', 6));
}

// The page read at the end of the offline messages is no pull: a list at
// its bottom (messages that came while the connection was down may have been
// added one by one already) stays at its bottom, whatever came in front.
void ChatViewController::didFinishedReceiveOfflineMessages()
{
    readPage(m_tableView
             && m_tableView->contentOffset() + m_tableView->viewport()->height() >= m_tableView->contentHeight());
}
