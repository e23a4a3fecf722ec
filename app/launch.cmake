# Launch and lifecycle, the version check, the application's main function
# and the headless walk through the screens.
target_sources(app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/app_delegate.cpp ${CMAKE_CURRENT_LIST_DIR}/app_delegate.h
  ${CMAKE_CURRENT_LIST_DIR}/app_scenes.cpp ${CMAKE_CURRENT_LIST_DIR}/app_scenes.h
  ${CMAKE_CURRENT_LIST_DIR}/walk/walk_context.cpp ${CMAKE_CURRENT_LIST_DIR}/walk/walk_context.h
  ${CMAKE_CURRENT_LIST_DIR}/launch/session_restore.cpp ${CMAKE_CURRENT_LIST_DIR}/launch/session_restore.h
  ${CMAKE_CURRENT_LIST_DIR}/launch/push_delivery.cpp ${CMAKE_CURRENT_LIST_DIR}/launch/push_delivery.h
  ${CMAKE_CURRENT_LIST_DIR}/launch/push_inbox.cpp ${CMAKE_CURRENT_LIST_DIR}/launch/push_inbox.h
  ${CMAKE_CURRENT_LIST_DIR}/launch/first_frame_watch.cpp ${CMAKE_CURRENT_LIST_DIR}/launch/first_frame_watch.h
  ${CMAKE_CURRENT_LIST_DIR}/version/version_compare.cpp ${CMAKE_CURRENT_LIST_DIR}/version/version_compare.h
  ${CMAKE_CURRENT_LIST_DIR}/version/app_update_detail.cpp ${CMAKE_CURRENT_LIST_DIR}/version/app_update_detail.h
  ${CMAKE_CURRENT_LIST_DIR}/version/app_version.cpp ${CMAKE_CURRENT_LIST_DIR}/version/app_version.h
  ${CMAKE_CURRENT_LIST_DIR}/version/version_check.cpp ${CMAKE_CURRENT_LIST_DIR}/version/version_check.h)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/version/app_version.cpp
  PROPERTIES COMPILE_DEFINITIONS "VLK_APP_VERSION=\"${PROJECT_VERSION}\"")
# Every area's registrations and walk steps, one line per area: above the
# areas' libraries, which sit above `app`.
add_library(app_areas STATIC
  ${CMAKE_CURRENT_LIST_DIR}/areas/all_areas.cpp ${CMAKE_CURRENT_LIST_DIR}/areas/all_areas.h)
target_include_directories(app_areas PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_options(app_areas PRIVATE ${VLK_WARNINGS})
target_link_libraries(app_areas PUBLIC app invest account)
# The main function and the headless walk. Web pages load Qt WebEngine from
# its plugin on first use: built with the application, next to it.
add_library(app_main STATIC
  ${CMAKE_CURRENT_LIST_DIR}/application_main.cpp ${CMAKE_CURRENT_LIST_DIR}/application_main.h
  ${CMAKE_CURRENT_LIST_DIR}/walkthrough.cpp ${CMAKE_CURRENT_LIST_DIR}/walkthrough.h)
target_include_directories(app_main PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_options(app_main PRIVATE ${VLK_WARNINGS})
target_link_libraries(app_main PUBLIC app app_areas Qt6::Network)
target_link_libraries(vlk_app PRIVATE app_main)
if(TARGET vlk_webengine)
  add_dependencies(vlk_app vlk_webengine)
endif()
