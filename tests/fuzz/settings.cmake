# The settings file reader and the cookie archive decoder.
vlk_fuzz_target(NAME settings
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_settings.cpp
  LIBS platform_core
  CORPUS corpus/settings)
vlk_fuzz_target(NAME cookies
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_cookies.cpp
  LIBS platform_net
  CORPUS corpus/cookies)
