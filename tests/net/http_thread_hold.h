#pragma once
// Holds Qt's HTTP thread for a few milliseconds right after it has written a
// request that carries a body, as a machine busy with other work may hold
// it: a server quick to answer then has its whole reply there before Qt goes
// on to wait for one. This makes certain a race that a loaded machine only
// makes likely.
//
// It uses Qt's process-wide signal hook (the one QtTest's -vs signal dump
// uses), from construction to destruction; one at a time, on the main thread.

class HttpThreadHold
{
public:
    explicit HttpThreadHold(int ms);
    ~HttpThreadHold();
    HttpThreadHold(const HttpThreadHold &) = delete;
    HttpThreadHold &operator=(const HttpThreadHold &) = delete;

    // How many times the thread was held: one per request written, so that a
    // test notices when Qt no longer reports the write as it did.
    [[nodiscard]] int holds() const;
};
