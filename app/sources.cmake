# The application library: the shell, its screens and the shared views.
add_library(app STATIC)
target_include_directories(app PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_options(app PRIVATE ${VLK_WARNINGS})
target_link_libraries(app PUBLIC server platform_core platform_net resources Qt6::Widgets)
foreach(lib platform_kit platform_ui platform_services)
  if(TARGET ${lib})
    target_link_libraries(app PUBLIC ${lib})
  endif()
endforeach()
# Root tab bar, navigation, toasts.
include(${CMAKE_CURRENT_SOURCE_DIR}/shell/sources.cmake OPTIONAL)
# Shared views.
include(${CMAKE_CURRENT_SOURCE_DIR}/views/sources.cmake OPTIONAL)

add_executable(vlk_app main.cpp)
target_compile_options(vlk_app PRIVATE ${VLK_WARNINGS})
target_link_libraries(vlk_app PRIVATE app)
# Launch, lifecycle, version check and the application's main function.
include(${CMAKE_CURRENT_SOURCE_DIR}/launch.cmake OPTIONAL)
# Push routing, the More tab, about pages and news.
include(${CMAKE_CURRENT_SOURCE_DIR}/content.cmake OPTIONAL)
# Web pages, web-to-app actions and the first-launch guide.
include(${CMAKE_CURRENT_SOURCE_DIR}/web.cmake OPTIONAL)
