# The kept inputs of every fuzz target, replayed in the ordinary test build
# (and under the sanitizers with VK14_SANITIZE): one program holding every
# target's entry point, each compiled under a name of its own, and one test
# a target. A target without kept inputs fails its test.
set(VK14_FUZZ_DIR ${PROJECT_SOURCE_DIR}/fuzz)
include(${VK14_FUZZ_DIR}/targets.cmake)
set(replay_sources ${VK14_FUZZ_DIR}/replay_main.cpp ${VK14_FUZZ_DIR}/fuzz_rig.cpp)
set(replay_list "")
foreach(name IN LISTS VK14_FUZZ_TARGETS)
  set(source ${VK14_FUZZ_DIR}/${name}_fuzz.cpp)
  list(APPEND replay_sources ${source})
  set_source_files_properties(${source} PROPERTIES
    COMPILE_DEFINITIONS "LLVMFuzzerTestOneInput=vk14_fuzz_${name}")
  string(APPEND replay_list "VK14_FUZZ_TARGET(${name})\n")
endforeach()
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/fuzz_replay/replay_targets.inc "${replay_list}")
add_executable(vk14_fuzz_replay ${replay_sources})
target_include_directories(vk14_fuzz_replay PRIVATE ${VK14_FUZZ_DIR} ${CMAKE_CURRENT_BINARY_DIR}/fuzz_replay)
target_link_libraries(vk14_fuzz_replay PRIVATE vk14_host vk14_issuebuild_lib)
foreach(name IN LISTS VK14_FUZZ_TARGETS)
  add_test(NAME FuzzReplay.${name}
    COMMAND vk14_fuzz_replay ${name} ${VK14_FUZZ_DIR}/corpus/${name} ${VK14_FUZZ_DIR}/crashes/${name})
  set_tests_properties(FuzzReplay.${name} PROPERTIES
    ENVIRONMENT "XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-home/data")
endforeach()
