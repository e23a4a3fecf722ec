#pragma once
// "立即投资": a product chosen on the home page (a card or a paged cell)
// asks for its details and is announced; the home page opens it.

#include <QJsonObject>

namespace invest::home {

void investNow(const QJsonObject &product);

} // namespace invest::home
