# The GET/POST helper, the second request catalogue, the request managers and
# the record models they map replies into.
target_sources(server PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/net_work_afn_request.cpp
  ${CMAKE_CURRENT_LIST_DIR}/net_work_afn_request.h
  ${CMAKE_CURRENT_LIST_DIR}/vlk_safe_center_request.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vlk_safe_center_request.h
  ${CMAKE_CURRENT_LIST_DIR}/request_manager_support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/request_manager_support.h
  ${CMAKE_CURRENT_LIST_DIR}/request_managers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/request_managers.h
  ${CMAKE_CURRENT_LIST_DIR}/record_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/record_model.h)
