# The main request catalogue, its reply stores, the session user and the
# session-cookie archive.
target_sources(server PRIVATE
  catalogue.cmake
  date_stamp.cpp date_stamp.h
  notification_names.h
  reply_store.cpp reply_store.h
  reply_stores.cpp reply_stores.h
  reply_stores_account.h reply_stores_bank.h reply_stores_funds.h
  reply_stores_product.h reply_stores_sso.h
  session_cookies.cpp session_cookies.h
  vlk_url_request.cpp vlk_url_request.h vlk_url_request_p.h
  vlk_url_request_account.cpp vlk_url_request_funds.cpp
  vlk_url_request_product.cpp vlk_url_request_sso.cpp
  vlk_user.cpp vlk_user.h)
# The per-row reply handling stays optimised in every build type: the
# benchmark judges it against Qt's own (optimised) JSON parser.
set_source_files_properties(reply_store.cpp date_stamp.cpp
  DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} TARGET_DIRECTORY server
  PROPERTIES COMPILE_OPTIONS "-O2")
