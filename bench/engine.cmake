drainfall_bench(engine_bench ${CMAKE_CURRENT_SOURCE_DIR}/EngineBench.cpp)
target_link_libraries(engine_bench PRIVATE platform)
