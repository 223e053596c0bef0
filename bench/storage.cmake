drainfall_bench(storage_bench ${CMAKE_CURRENT_SOURCE_DIR}/StorageBench.cpp)
target_link_libraries(storage_bench PRIVATE platform)
