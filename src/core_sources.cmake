# The sources of vk14_core (the program and the emulated PC), shared by the
# native build (src/CMakeLists.txt) and the web build (web/CMakeLists.txt).
set(VK14_CORE_DIR ${CMAKE_CURRENT_LIST_DIR})
file(GLOB VK14_CORE_SOURCES CONFIGURE_DEPENDS
  ${VK14_CORE_DIR}/platform/*.cpp
  ${VK14_CORE_DIR}/platform/soundlib/*.cpp
  ${VK14_CORE_DIR}/archive/*.cpp
  ${VK14_CORE_DIR}/graphics/*.cpp
  ${VK14_CORE_DIR}/input/*.cpp
  ${VK14_CORE_DIR}/sound/*.cpp
  ${VK14_CORE_DIR}/session/*.cpp
  ${VK14_CORE_DIR}/anim/*.cpp
  ${VK14_CORE_DIR}/reader/*.cpp
  ${VK14_CORE_DIR}/shell/*.cpp)
