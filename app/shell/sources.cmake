# Root tab bar, navigation look and toasts.
target_sources(app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/shell_names.h
  ${CMAKE_CURRENT_LIST_DIR}/vlk_navigation_view_controller.cpp ${CMAKE_CURRENT_LIST_DIR}/vlk_navigation_view_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/vlk_tabbar_view_controller.cpp ${CMAKE_CURRENT_LIST_DIR}/vlk_tabbar_view_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/vlk_tabbar.cpp ${CMAKE_CURRENT_LIST_DIR}/vlk_tabbar.h
  ${CMAKE_CURRENT_LIST_DIR}/hud_toast.cpp ${CMAKE_CURRENT_LIST_DIR}/hud_toast.h)
