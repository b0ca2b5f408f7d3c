# Sixteen running tracks made from one 4 s recording of an engine.
add_executable(speed_steps_bench ${CMAKE_CURRENT_LIST_DIR}/speed_steps_bench.cpp)
target_link_libraries(speed_steps_bench PRIVATE benchmark::benchmark oktu_sound PkgConfig::SNDFILE)
target_include_directories(speed_steps_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
