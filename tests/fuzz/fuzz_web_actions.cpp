// The web-to-app action codes read from addresses and advert texts, and what
// each code does on each host. Beyond crashes: a code read from an address is
// 0 when the address has no marker, and a plan exists only for codes 1 to 7.
#include "app/web/web_action.h"
#include "tests/fuzz/fuzz_input.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::Input input(data, size);
    const QString url = input.text(0);
    const int code = web::webActionCodeOfUrl(url);
    if (!web::hasWebActionCode(url) && code != 0)
        std::abort();
    const int advert = web::webActionCodeOfText(input.text(1));
    for (const int c : {code, advert}) {
        for (const web::WebActionHost host : {web::WebActionHost::ActivityPage, web::WebActionHost::NewsPage,
                                              web::WebActionHost::HomeAdvert, web::WebActionHost::InvestResultAdvert}) {
            for (const bool signedIn : {false, true}) {
                const web::WebActionPlan plan = web::webActionPlan(host, c, signedIn);
                if ((c < 1 || c > 7) && !plan.isEmpty())
                    std::abort();
            }
        }
    }
    return 0;
}
