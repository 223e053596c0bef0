target_sources(game PRIVATE
  ${CMAKE_SOURCE_DIR}/quality/DebugQuality.cpp
  ${CMAKE_SOURCE_DIR}/quality/QualityManager.cpp
  ${CMAKE_SOURCE_DIR}/quality/QualityManagerConfig.cpp)
