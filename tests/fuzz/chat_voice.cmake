# The chat's voice readers: AMR and WAV files as they arrive.
vlk_fuzz_target(NAME fuzz_chat_amr SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_chat_amr.cpp
  LIBS chat_voice_codec CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/chat_amr)
vlk_fuzz_target(NAME fuzz_chat_wav SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_chat_wav.cpp
  LIBS chat_voice_codec CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/chat_wav)
