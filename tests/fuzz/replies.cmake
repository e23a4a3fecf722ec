# The reply handling of the server layer fed raw bytes, without a network.
find_package(simdjson REQUIRED)
vlk_fuzz_target(NAME replies
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_replies.cpp
  LIBS server simdjson::simdjson
  CORPUS corpus/replies)
