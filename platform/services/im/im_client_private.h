#pragma once
// What the files of ImClient share and no one else reads: a request waiting
// for the service's answer, the call of every chat delegate, and the error of
// a failure.

#include "platform/core/scheduler.h"
#include "platform/services/im/im_client.h"

namespace platform {

struct ImClient::Pending
{
    enum class Kind { Account, Send, Ext };
    Kind kind = Kind::Account;
    ImMessagePtr message;
    Completion done;
    MessageCompletion sent;
    Scheduler::TimerId timer = 0;
};

template <typename F> void ImClient::forEachDelegate(F &&call)
{
    // A delegate may remove itself or another while being called.
    const QList<ImChatDelegate *> delegates = m_delegates;
    for (ImChatDelegate *delegate : delegates) {
        if (m_delegates.contains(delegate))
            call(delegate);
    }
}

[[nodiscard]] inline ImError error(int code, const QString &description)
{
    return ImError{code, description};
}

} // namespace platform
