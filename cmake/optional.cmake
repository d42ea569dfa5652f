# Optional parts of a test or benchmark binary.
#
# vk14_use_tool(TARGET TOOL DEFINE): TARGET runs the project's tool TOOL; it
# is built first and its path reaches the code as DEFINE.
function(vk14_use_tool target tool define)
  add_dependencies(${target} ${tool})
  target_compile_definitions(${target} PRIVATE ${define}="$<TARGET_FILE:${tool}>")
endfunction()

# vk14_use_library(TARGET DEFINE MODULE...): links the pkg-config modules
# when the system has them all, and then defines DEFINE=1; without them the
# code leaves out what needs them.
function(vk14_use_library target define)
  string(MAKE_C_IDENTIFIER "VK14_${target}_${define}" prefix)
  pkg_check_modules(${prefix} QUIET IMPORTED_TARGET ${ARGN})
  if(${prefix}_FOUND)
    target_link_libraries(${target} PRIVATE PkgConfig::${prefix})
    target_compile_definitions(${target} PRIVATE ${define}=1)
  endif()
endfunction()
