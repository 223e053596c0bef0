drainfall_bench(leaderboard_bench ${CMAKE_CURRENT_SOURCE_DIR}/LeaderboardBench.cpp)
target_link_libraries(leaderboard_bench PRIVATE game)
