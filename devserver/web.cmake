# The web pages of the activity list, activity pages and "关于我们".
target_sources(devserver PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/routes_web.cpp ${CMAKE_CURRENT_LIST_DIR}/routes_web.h)
