target_sources(game PRIVATE
  ${CMAKE_SOURCE_DIR}/core/ABTestConfig.cpp
  ${CMAKE_SOURCE_DIR}/core/AdFrequencyConfiguration.cpp
  ${CMAKE_SOURCE_DIR}/core/EngineOptions.cpp
  ${CMAKE_SOURCE_DIR}/core/GameData.cpp
  ${CMAKE_SOURCE_DIR}/core/GameManager.cpp
  ${CMAKE_SOURCE_DIR}/core/Main.cpp
  ${CMAKE_SOURCE_DIR}/core/RemoteConfigLoader.cpp
  ${CMAKE_SOURCE_DIR}/core/StartUp.cpp
  ${CMAKE_SOURCE_DIR}/core/StringExtension.cpp)
target_sources(game PRIVATE ${CMAKE_SOURCE_DIR}/core/GameFlow.cpp)
