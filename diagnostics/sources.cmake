target_sources(game PRIVATE
  ${CMAKE_SOURCE_DIR}/diagnostics/DevelopmentModeOnly.cpp
  ${CMAKE_SOURCE_DIR}/diagnostics/LogConsole.cpp
  ${CMAKE_SOURCE_DIR}/diagnostics/LogConsolePanel.cpp)
