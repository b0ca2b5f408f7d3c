# The drive model's speed: a 60 s run over the demo image with each switch rule.
add_executable(drive_bench ${CMAKE_CURRENT_LIST_DIR}/drive_bench.cpp)
target_link_libraries(drive_bench PRIVATE benchmark::benchmark oktu_drive)
