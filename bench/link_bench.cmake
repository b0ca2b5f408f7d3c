# The link benchmark: program, read and verify 1 MiB against the module simulator on a
# pseudo-terminal, beside a bare POSIX loop making the same requests.
add_executable(link_bench ${CMAKE_CURRENT_LIST_DIR}/link_bench.cpp)
target_link_libraries(link_bench PRIVATE oktu_link oktu_image Qt6::Core)
target_include_directories(link_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
target_compile_definitions(link_bench PRIVATE OKTU_MODULE_SIM="$<TARGET_FILE:oktu-module-sim>")
add_dependencies(link_bench oktu-module-sim)
