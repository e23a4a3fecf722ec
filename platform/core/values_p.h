#pragma once
// Shared by the value readings and the settings store, so that both agree on
// which QVariant types are integers and how each reads into 64 bits.

#include <QMetaType>

namespace platform {

enum class IntegerKind {
    None,     // not an integer type
    Signed,   // toLongLong() reads it exactly (so does every type under 64 bits)
    Unsigned, // ULong and ULongLong: toULongLong() reads it, it may not fit a qint64
};

[[nodiscard]] IntegerKind integerKind(int typeId);

} // namespace platform
