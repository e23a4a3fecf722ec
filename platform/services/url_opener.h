#pragma once
// Opening URLs outside the application: tel: to dial, weixin: to open
// WeChat, the store page. The platform refuses what it cannot handle.

#include "platform/services/service_call_log.h"

#include <QList>
#include <QUrl>

namespace platform {

class UrlOpener
{
    Q_DISABLE_COPY_MOVE(UrlOpener)
public:
    UrlOpener() = default;
    virtual ~UrlOpener() = default;

    static UrlOpener &instance();
    static void setInstance(UrlOpener *opener); // not owned; nullptr restores the default

    virtual bool canOpenURL(const QUrl &url) const = 0;
    // False when refused.
    virtual bool openURL(const QUrl &url) = 0;
};

// The desktop's handlers (QDesktopServices); invalid URLs are refused.
class DesktopUrlOpener final : public UrlOpener
{
public:
    bool canOpenURL(const QUrl &url) const override;
    bool openURL(const QUrl &url) override;
};

class RecordingUrlOpener final : public UrlOpener, public RecordingService
{
public:
    bool canOpenURL(const QUrl &url) const override { return url.isValid() && m_accepts; }
    bool openURL(const QUrl &url) override
    {
        m_opened.append(url);
        record(QStringLiteral("url.open"));
        return canOpenURL(url);
    }
    [[nodiscard]] const QList<QUrl> &openedUrls() const { return m_opened; }
    void setAccepts(bool accepts) { m_accepts = accepts; }
    void clear()
    {
        m_opened.clear();
        clearCalls();
    }

private:
    QList<QUrl> m_opened;
    bool m_accepts = true;
};

} // namespace platform
