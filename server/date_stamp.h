#pragma once
// Reply time stamps (whole seconds since 1970) as texts in the time zone
// "UTC+8", whatever the process's own zone. Plain calendar arithmetic: the
// list handlers format one per row.

#include <QString>

// Codes: 1 "HH:mm", 2 "MM月dd日HH:mm", 3 "yyyy年MM月dd日 HH:mm", 4 "yyyy年MM月dd日",
// 5 "yyyy-MM-dd", 6 "yyyy-MM-dd HH:mm"; any other code gives an empty text.
[[nodiscard]] QString dateStampText(qint64 secondsSince1970, int code);

// A reply value (number or numeric text) read as seconds and formatted; the
// fraction of a second is dropped, never rounded up.
[[nodiscard]] QString dateStampTextOfValue(double secondsSince1970, int code);

// Codes 5 and 6 straight into `out` (at least 17 bytes); returns the length,
// or -1 for any other code. The list handlers' allocation-free path.
int dateStampLatin1(double secondsSince1970, int code, char *out);
