vlk_library(devserver
  SOURCES
    dev_server.cpp dev_server.h
    routes.h routes_frame.cpp routes_catalogue.cpp routes_managers.cpp
  LIBS platform_core Qt6::HttpServer Qt6::Network)
