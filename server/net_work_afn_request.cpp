/*
 * Forwards each GET or POST, with its URL, parameters and callbacks unchanged, to the shared
 * platform HttpClient. The callbacks are moved in, not wrapped.
 */
#include "server/net_work_afn_request.h"

platform::HttpClient &NetWorkAFNRequest::manager()
{
    return platform::HttpClient::shared();
}

void NetWorkAFNRequest::Get_parameters_success_failure(const QString &url, const Parameters &parameters,
                                                       Success success, Failure failure)
{
    manager().get(url, parameters, std::move(success), std::move(failure));
}

void NetWorkAFNRequest::Post_parameters_success_failure(const QString &url, const Parameters &parameters,
                                                        Success success, Failure failure)
{
    manager().post(url, parameters, std::move(success), std::move(failure));
}
