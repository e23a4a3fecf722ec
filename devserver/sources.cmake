# The seed data is read from the source folder at start, so a seed file added
# or changed needs no rebuild.
vlk_library(devserver
  SOURCES
    dev_server.cpp dev_server.h
    routes.h routes_frame.cpp routes_catalogue.cpp routes_managers.cpp
    routes_web.cpp
  LIBS platform_core Qt6::HttpServer Qt6::Network)
target_compile_definitions(devserver PRIVATE
  VLK_DEVSERVER_SEED_DIR="${CMAKE_CURRENT_SOURCE_DIR}/seed")

add_executable(vlk_devserver main.cpp)
target_compile_options(vlk_devserver PRIVATE ${VLK_WARNINGS})
target_link_libraries(vlk_devserver PRIVATE devserver)
