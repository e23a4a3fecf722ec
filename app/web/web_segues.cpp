#include "app/web/web_segues.h"

#include "app/web/web_names.h"
#include "platform/kit/storyboard.h"
#include "platform/kit/view_controller.h"

namespace web {

namespace {

// An empty screen standing for a screen of a later area: it answers to that
// screen's class name (so tests and the storyboard see the right target) and
// carries its title.
class WebPlaceholderViewController final : public kit::ViewController
{
public:
    WebPlaceholderViewController(QString className, const QString &title)
        : m_className(std::move(className))
    {
        setTitle(title);
    }
    [[nodiscard]] QString className() const override { return m_className; }

private:
    QString m_className;
};

struct Placeholder
{
    const char *segue;
    const char *className;
    const char *title;
};

constexpr Placeholder kPlaceholders[] = {
    {kHotRegisterSegue, "VLKRegistTableViewController", "注册"},
    {kHotLoginSegue, "VLKLoginTableViewController", "登录"},
    {kHotShareSegue, "ShareViewController", "邀请好友"},
};

constexpr const char *kWebPages[] = {"VLKHotActivityViewController", "NewsShowViewController"};

} // namespace

void registerWebSegues()
{
    for (const char *page : kWebPages) {
        const QString source = QString::fromLatin1(page);
        for (const Placeholder &target : kPlaceholders) {
            const QString identifier = QString::fromUtf8(target.segue);
            if (kit::Storyboard::segue(source, identifier))
                continue;
            const QString className = QString::fromLatin1(target.className);
            const QString title = QString::fromUtf8(target.title);
            kit::Storyboard::registerSegue(source, identifier, kit::SegueKind::Push, [className, title] {
                return new WebPlaceholderViewController(className, title);
            });
        }
    }
}

} // namespace web
