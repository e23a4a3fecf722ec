# The web-to-app action parser of the web pages and adverts.
vlk_fuzz_target(NAME web_actions
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_web_actions.cpp
  LIBS app_web
  CORPUS corpus/web_actions)
