/*
 * Maps each reply record's JSON keys to its members for the shared reply parsing. Each table is a
 * static constexpr array, so the span returned points at storage that lives for the whole program.
 * A key must match the server's field name exactly for its member to be filled. The invite-list
 * and invite-total records both read "register_award", "invest_award" and "vouchers".
 */
#include "rewards/invite/invite_records.h"

std::span<const ReplyField<GetInviteFriendInviteList>> GetInviteFriendInviteList::fields()
{
    using F = GetInviteFriendInviteList;
    static constexpr ReplyField<F> kFields[] = {
        {"userfriend_name", &F::userfriend_name},
        {"addtime", &F::addtime},
        {"register_award", &F::register_award},
        {"invest_award", &F::invest_award},
        {"vouchers", &F::vouchers},
        {"userfriend_id", &F::userfriend_id},
    };
    return kFields;
}

std::span<const ReplyField<GetInviteFriendDetail>> GetInviteFriendDetail::fields()
{
    using D = GetInviteFriendDetail;
    static constexpr ReplyField<D> kFields[] = {
        {"user_id", &D::user_id},
        {"total_money", &D::total_money},
        {"add_time", &D::add_time},
        {"product_name", &D::product_name},
    };
    return kFields;
}

std::span<const ReplyField<GetUserIviteDateInformation>> GetUserIviteDateInformation::fields()
{
    using C = GetUserIviteDateInformation;
    static constexpr ReplyField<C> kFields[] = {
        {"count", &C::count},
        {"invest_award", &C::invest_award},
        {"vouchers", &C::vouchers},
        {"register_award", &C::register_award},
    };
    return kFields;
}

std::span<const ReplyField<ShareContentInformation>> ShareContentInformation::fields()
{
    using S = ShareContentInformation;
    static constexpr ReplyField<S> kFields[] = {
        {"title", &S::title},
        {"content", &S::content},
        {"imgurl", &S::imgurl},
        {"type", &S::type},
    };
    return kFields;
}
