# Shared views: the progress ring, the tab strip, the security row cell and
# the small pieces beside the screens.
target_sources(app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/tt_progress_timer.cpp ${CMAKE_CURRENT_LIST_DIR}/tt_progress_timer.h
  ${CMAKE_CURRENT_LIST_DIR}/slip_nav_bar.cpp ${CMAKE_CURRENT_LIST_DIR}/slip_nav_bar.h
  ${CMAKE_CURRENT_LIST_DIR}/tittle_with_button_table_view_cell.cpp ${CMAKE_CURRENT_LIST_DIR}/tittle_with_button_table_view_cell.h
  ${CMAKE_CURRENT_LIST_DIR}/custom_alert_view.cpp ${CMAKE_CURRENT_LIST_DIR}/custom_alert_view.h
  ${CMAKE_CURRENT_LIST_DIR}/progress_view.cpp ${CMAKE_CURRENT_LIST_DIR}/progress_view.h
  ${CMAKE_CURRENT_LIST_DIR}/us_table_view_controller.cpp ${CMAKE_CURRENT_LIST_DIR}/us_table_view_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/wk_model.cpp ${CMAKE_CURRENT_LIST_DIR}/wk_model.h
  ${CMAKE_CURRENT_LIST_DIR}/dismiss_keyboard.cpp ${CMAKE_CURRENT_LIST_DIR}/dismiss_keyboard.h
  ${CMAKE_CURRENT_LIST_DIR}/string_valid.cpp ${CMAKE_CURRENT_LIST_DIR}/string_valid.h
  ${CMAKE_CURRENT_LIST_DIR}/base_view_controller.cpp ${CMAKE_CURRENT_LIST_DIR}/base_view_controller.h
)
