#pragma once
// A delegate held weakly: the delegate is an interface, and the QObject that
// implements it (`owner`) tells whether it is still there. Once the owner is
// gone the delegate is forgotten; a delegate given without an owner is held
// as it is.

#include <QObject>
#include <QPointer>

namespace chat {

template <class Delegate>
class WeakDelegate final
{
public:
    void set(Delegate *delegate, QObject *owner)
    {
        m_delegate = delegate;
        m_owner = owner;
        m_hasOwner = owner != nullptr;
    }
    [[nodiscard]] Delegate *get() const { return m_hasOwner && !m_owner ? nullptr : m_delegate; }

private:
    Delegate *m_delegate = nullptr;
    QPointer<QObject> m_owner;
    bool m_hasOwner = false;
};

} // namespace chat
