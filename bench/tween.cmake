drainfall_bench(tween_bench ${CMAKE_CURRENT_SOURCE_DIR}/TweenBench.cpp)
target_link_libraries(tween_bench PRIVATE platform)
