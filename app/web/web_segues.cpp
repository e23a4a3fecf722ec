#include "app/web/web_segues.h"

#include "app/web/web_names.h"
#include "platform/kit/storyboard.h"

namespace web {

namespace {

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
        for (const Placeholder &target : kPlaceholders) {
            kit::Storyboard::registerSeguePlaceholder(QString::fromLatin1(page), QString::fromUtf8(target.segue),
                                                      QString::fromLatin1(target.className),
                                                      QString::fromUtf8(target.title));
        }
    }
}

} // namespace web
