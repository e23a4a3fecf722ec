// ChatViewController's taps and long presses in the rows: a tap's router
// event handed to what it asks for (a link opened, an attachment, a menu
// item sent, a message sent again, the rating, the transfer), and the
// long-press menu that copies or deletes a message.
#include "chat/screen/chat_view_controller.h"

#include "chat/core/chat_strings.h"
#include "chat/rows/em_chat_base_bubble_view.h"
#include "chat/rows/em_chat_view_cell.h"
#include "chat/rows/router.h"
#include "platform/services/pasteboard.h"
#include "platform/services/url_opener.h"

#include <QAction>
#include <QMenu>

using namespace Qt::StringLiterals;

// --- taps in the rows -----------------------------------------------------------

void ChatViewController::routerEventWithName_userInfo(const QString &eventName, const QVariantMap &userInfo)
{
    const auto is = [&eventName](const char *name) { return eventName == QLatin1StringView(name); };
    const MessageModelPtr model = chat::routerMessage(userInfo);
    if (is(chat::kRouterEventTextURLTapEventName)) {
        chatTextCellUrlPressed(userInfo.value(QLatin1StringView(chat::kURLKey)).toUrl());
    } else if (is(chat::kRouterEventAudioBubbleTapEventName)) {
        chatAudioCellBubblePressed(model);
    } else if (is(chat::kRouterEventImageBubbleTapEventName)) {
        chatImageCellBubblePressed(model);
    } else if (is(chat::kRouterEventLocationBubbleTapEventName)) {
        chatLocationCellBubblePressed(model);
    } else if (is(chat::kResendButtonTapEventName)) {
        if (auto *cell = qobject_cast<chat::EMChatViewBaseCell *>(chat::routerCell(userInfo)))
            resendMessage(cell->messageModel());
    } else if (is(chat::kRouterEventChatCellVideoTapEventName)) {
        chatVideoCellPressed(model);
    } else if (is(chat::kRouterEventMenuTapEventName)) {
        sendTextMessage(userInfo.value(QLatin1StringView(chat::kTextKey)).toString());
    } else if (is(chat::kRouterEventSatisfactionBubbleTapEventName)) {
        satisfactionTapped(model);
    } else if (is(chat::kRouterEventTransferBubbleTapEventName)) {
        transferTapped(model);
    }
}

void ChatViewController::chatTextCellUrlPressed(const QUrl &url)
{
    // Only web links leave the application.
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == u"http"_s || scheme == u"https"_s))
        platform::UrlOpener::instance().openURL(url);
}

// --- long-press menu ------------------------------------------------------------

void ChatViewController::handleLongPress(const QPoint &point)
{
    if (m_dataSource.isEmpty() || !m_tableView)
        return;
    const QPoint inContent(point.x(), point.y() + m_tableView->contentOffset());
    for (int row = 0; row < m_dataSource.size(); ++row) {
        if (!m_tableView->rectForRowAtIndexPath({0, row}).contains(inContent))
            continue;
        const ChatRow &entry = m_dataSource.at(row);
        if (entry.isTime())
            return;
        auto *cell = qobject_cast<chat::EMChatViewCell *>(m_tableView->cellForRowAtIndexPath({0, row}));
        if (cell)
            cell->setFocus();
        m_longPressRow = row;
        m_longPressModel = entry.model;
        showMenuViewController_andIndexPath_messageType(cell ? static_cast<QWidget *>(cell->bubbleView) : nullptr,
                                                        row, entry.model->type);
        return;
    }
}

void ChatViewController::showMenuViewController_andIndexPath_messageType(QWidget *showInView, int, qint64 messageType)
{
    if (!m_menu) {
        m_menu = new QMenu;
        // Owned by the screen: clearing the menu deletes the actions it owns.
        m_copyMenuItem = new QAction(chat::localizedString("copy"), this);
        m_deleteMenuItem = new QAction(chat::localizedString("delete"), this);
        connect(m_copyMenuItem, &QAction::triggered, this, [this] { copyMenuAction(); });
        connect(m_deleteMenuItem, &QAction::triggered, this, [this] { deleteMenuAction(); });
    }
    m_menu->clear();
    if (messageType == platform::kImBodyText)
        m_menu->addAction(m_copyMenuItem);
    m_menu->addAction(m_deleteMenuItem);
    if (showInView && showInView->isVisible())
        m_menu->popup(showInView->mapToGlobal(showInView->rect().center()));
}

int ChatViewController::rowOfLongPress() const
{
    // The pressed message is found again: a change while the menu was open
    // may have moved its row, and a rebuild (a page, the application
    // becoming active) has given it a new model.
    if (!m_longPressModel)
        return -1;
    const int row = rowOfModel(m_longPressModel);
    const QString id = m_longPressModel->messageId();
    return row >= 0 || id.isEmpty() ? row : rowOfMessage(id);
}

void ChatViewController::copyMenuAction()
{
    const int row = rowOfLongPress();
    if (row >= 0)
        platform::Pasteboard::generalPasteboard().setString(m_dataSource.at(row).model->content);
    m_longPressRow.reset();
    m_longPressModel.reset();
}

void ChatViewController::deleteMenuAction()
{
    const int row = rowOfLongPress();
    if (row >= 0) {
        const platform::ImMessagePtr message = m_dataSource.at(row).model->message;
        m_conversation.removeMessage(message);
        m_messages.removeAll(message);
        int first = row;
        const bool timeAbove = row > 0 && m_dataSource.at(row - 1).isTime();
        const bool timeOrEndBelow = row + 1 >= m_dataSource.size() || m_dataSource.at(row + 1).isTime();
        if (timeAbove && timeOrEndBelow)
            first = row - 1;
        m_dataSource.remove(first, row - first + 1);
        reloadTable();
    }
    m_longPressRow.reset();
    m_longPressModel.reset();
}
