target_sources(game PRIVATE
  ${CMAKE_SOURCE_DIR}/audio/SoundManager.cpp)
