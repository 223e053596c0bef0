# The player bot playing 50 levels headless: game seconds per wall second.
drainfall_bench(autoplay_bench ${CMAKE_CURRENT_SOURCE_DIR}/AutoplayBench.cpp)
target_link_libraries(autoplay_bench PRIVATE drainfall_autoplay)
