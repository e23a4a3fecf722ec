# The chat's voice readers: AMR and WAV files as they arrive.
vlk_fuzz_target(NAME chat_amr SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_chat_amr.cpp
  LIBS chat_voice_codec CORPUS corpus/chat_amr)
vlk_fuzz_target(NAME chat_wav SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_chat_wav.cpp
  LIBS chat_voice_codec CORPUS corpus/chat_wav)
