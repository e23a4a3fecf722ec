#include "app/more/more_names.h"

namespace more {

QUrl telUrl(const QString &number)
{
    // "+" is the international prefix; "-", ".", "(" and ")" only group the
    // digits for the eye.
    const QByteArray encoded = QUrl::toPercentEncoding(number, "+()");
    return QUrl::fromEncoded("tel:" + encoded, QUrl::StrictMode);
}

} // namespace more
