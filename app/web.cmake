# Web pages, web-to-app actions and the first-launch guide.
target_sources(app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/web/web_names.h
  ${CMAKE_CURRENT_LIST_DIR}/web/web_action.cpp ${CMAKE_CURRENT_LIST_DIR}/web/web_action.h
  ${CMAKE_CURRENT_LIST_DIR}/web/web_segues.cpp ${CMAKE_CURRENT_LIST_DIR}/web/web_segues.h
  ${CMAKE_CURRENT_LIST_DIR}/web/vlk_hot_activity_view_controller.cpp ${CMAKE_CURRENT_LIST_DIR}/web/vlk_hot_activity_view_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/web/news_show_view_controller.cpp ${CMAKE_CURRENT_LIST_DIR}/web/news_show_view_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/web/vlk_user_agreement_view_controller.cpp ${CMAKE_CURRENT_LIST_DIR}/web/vlk_user_agreement_view_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/web/home_web_view_controller.cpp ${CMAKE_CURRENT_LIST_DIR}/web/home_web_view_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/guide/ks_guide_manager.cpp ${CMAKE_CURRENT_LIST_DIR}/guide/ks_guide_manager.h
  ${CMAKE_CURRENT_LIST_DIR}/guide/ks_guide_view_cell.cpp ${CMAKE_CURRENT_LIST_DIR}/guide/ks_guide_view_cell.h)
