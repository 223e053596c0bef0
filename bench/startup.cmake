drainfall_bench(startup_bench ${CMAKE_CURRENT_SOURCE_DIR}/StartupBench.cpp)
# Runs the real executable; it is built first and found by its path.
target_link_libraries(startup_bench PRIVATE game)
add_dependencies(startup_bench drainfall)
target_compile_definitions(startup_bench PRIVATE DRAINFALL_APP="$<TARGET_FILE:drainfall>")
