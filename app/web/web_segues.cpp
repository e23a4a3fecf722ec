#include "app/web/web_segues.h"

#include "app/shell/screen_names.h"
#include "app/web/web_names.h"
#include "platform/kit/storyboard.h"

namespace web {

void registerWebSegues()
{
    for (const char *page : {screens::kHotActivity.className, screens::kNewsShow.className}) {
        const kit::StandIn standIns[] = {
            {page, kHotRegisterSegue, screens::kRegistration},
            {page, kHotLoginSegue, screens::kSignIn},
            {page, kHotShareSegue, screens::kInviteFriends},
        };
        kit::Storyboard::registerStandIns(standIns);
    }
}

} // namespace web
