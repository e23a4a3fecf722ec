# Push routing, the More tab and its pages, the news list and article.
target_sources(app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/more/table_view_controller.cpp ${CMAKE_CURRENT_LIST_DIR}/more/table_view_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/more/more_names.cpp ${CMAKE_CURRENT_LIST_DIR}/more/more_names.h
  ${CMAKE_CURRENT_LIST_DIR}/more/customer_service_chat.cpp ${CMAKE_CURRENT_LIST_DIR}/more/customer_service_chat.h
  ${CMAKE_CURRENT_LIST_DIR}/more/vlk_menu_table_view_cell.cpp ${CMAKE_CURRENT_LIST_DIR}/more/vlk_menu_table_view_cell.h
  ${CMAKE_CURRENT_LIST_DIR}/more/vlk_more_table_view_controller.cpp ${CMAKE_CURRENT_LIST_DIR}/more/vlk_more_table_view_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/more/vlk_about_vlk_table_view_controller.cpp ${CMAKE_CURRENT_LIST_DIR}/more/vlk_about_vlk_table_view_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/more/about_pages.cpp ${CMAKE_CURRENT_LIST_DIR}/more/about_pages.h
  ${CMAKE_CURRENT_LIST_DIR}/more/ce_view_controller.cpp ${CMAKE_CURRENT_LIST_DIR}/more/ce_view_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/more/content_scenes.cpp ${CMAKE_CURRENT_LIST_DIR}/more/content_scenes.h
  ${CMAKE_CURRENT_LIST_DIR}/news/vlk_information_table_view_cell.cpp ${CMAKE_CURRENT_LIST_DIR}/news/vlk_information_table_view_cell.h
  ${CMAKE_CURRENT_LIST_DIR}/news/vlk_information_table_view_controller.cpp ${CMAKE_CURRENT_LIST_DIR}/news/vlk_information_table_view_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/news/vlk_information_details_view_controller.cpp ${CMAKE_CURRENT_LIST_DIR}/news/vlk_information_details_view_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/push/push_router.cpp ${CMAKE_CURRENT_LIST_DIR}/push/push_router.h
  ${CMAKE_CURRENT_LIST_DIR}/push/push_scenes.cpp ${CMAKE_CURRENT_LIST_DIR}/push/push_scenes.h)
