# The window benchmark: the window thread's longest stall during the module commands, offscreen,
# against the module simulator on a pseudo-terminal.
add_executable(window_bench ${CMAKE_CURRENT_LIST_DIR}/window_bench.cpp)
target_link_libraries(window_bench PRIVATE oktu_window)
target_include_directories(window_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
target_compile_definitions(window_bench PRIVATE OKTU_MODULE_SIM="$<TARGET_FILE:oktu-module-sim>")
add_dependencies(window_bench oktu-module-sim)
