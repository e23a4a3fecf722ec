vlk_library(devserver
  SOURCES dev_server.cpp dev_server.h
  LIBS platform_core Qt6::HttpServer Qt6::Network)
