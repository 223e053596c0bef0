drainfall_bench(game_frame_bench ${CMAKE_CURRENT_SOURCE_DIR}/GameFrameBench.cpp)
target_link_libraries(game_frame_bench PRIVATE game)
