/*
 * Declares the stores of the sign-in, registration, SMS code and password replies.
 * loginInformation is written out as a class that adds a failure count to the VLK_STATUS_ONLY
 * members; registration keeps uid and username.
 */
#pragma once
// Reply stores of the sign-in, registration and password requests.

#include "server/reply_store.h"

// The sign-in reply; `num` is the server's count of failed attempts.
class loginInformation final : public ReplyStore
{
    VLK_STORE_MEMBERS(VLK_STATUS_ONLY)
    static loginInformation *sharedManager();
    [[nodiscard]] int num() const { return m_num; }
    void setNum(int num) { m_num = num; }
    // Clears the base store first and then the count, so a reset store reports num() as 0.
    void reset() override
    {
        ReplyStore::reset();
        m_num = 0;
    }

private:
    // The constructor is private, so sharedManager() in reply_stores.cpp is the only way to obtain
    // an instance.
    loginInformation() : ReplyStore(storeSchema()) {}
    int m_num = 0;
};

#define VLK_DO_REGISTER_INFORMATION(F, C) \
    F(uid, Uid, "uid")                    \
    F(username, Username, "username")
VLK_SHARED_STORE(doRegisterInformation, sharedManager, VLK_DO_REGISTER_INFORMATION)

VLK_SHARED_STORE(sendLoginSmsInformation, sharedManager, VLK_STATUS_ONLY)
VLK_SHARED_STORE(sendRegisterSmsInformation, sharedManager, VLK_STATUS_ONLY)
VLK_SHARED_STORE(checkRegisterSmsInformation, sharedManager, VLK_STATUS_ONLY)
VLK_SHARED_STORE(sendUpdatePwdSmsInformation, sharedManager, VLK_STATUS_ONLY)
VLK_SHARED_STORE(checkUpdatePwdSmsInformation, sharedManager, VLK_STATUS_ONLY)
VLK_SHARED_STORE(updatePasswordInformation, sharedManager, VLK_STATUS_ONLY)
VLK_SHARED_STORE(setPayPasswordInformation, sharedManager, VLK_STATUS_ONLY)
VLK_SHARED_STORE(setRegisterInviteInformation, sharedManager, VLK_STATUS_ONLY)
