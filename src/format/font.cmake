# The font tables are generated from the glyph art in font/ by a small host
# tool and compiled into vk14_format.
set(VK14_FONT_DIR ${CMAKE_CURRENT_LIST_DIR}/font)
set(VK14_FONT_ART
  ${VK14_FONT_DIR}/control.txt
  ${VK14_FONT_DIR}/ascii.txt
  ${VK14_FONT_DIR}/latin.txt
  ${VK14_FONT_DIR}/box.txt
  ${VK14_FONT_DIR}/math.txt)
set(VK14_FONT_LATIN2 ${VK14_FONT_DIR}/latin2.txt)
set(VK14_FONT_COMPOSE ${VK14_FONT_DIR}/compose.txt)
set(VK14_FONT_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/font_tables.cpp)

add_executable(vk14_fontgen
  ${VK14_FONT_DIR}/fontgen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/codepage_tables.cpp)
target_include_directories(vk14_fontgen PRIVATE ${PROJECT_SOURCE_DIR}/src)
set_target_properties(vk14_fontgen PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

add_custom_command(
  OUTPUT ${VK14_FONT_SOURCE}
  COMMAND vk14_fontgen --out ${VK14_FONT_SOURCE}
          --latin2 ${VK14_FONT_LATIN2} --compose ${VK14_FONT_COMPOSE} ${VK14_FONT_ART}
  DEPENDS vk14_fontgen ${VK14_FONT_ART} ${VK14_FONT_LATIN2} ${VK14_FONT_COMPOSE}
  COMMENT "Generating the font tables from the glyph art"
  VERBATIM)
target_sources(vk14_format PRIVATE ${VK14_FONT_SOURCE})

# A contact sheet of both fonts for looking at the glyphs:
#   cmake --build <dir> --target vk14_fontsheet && <dir>/src/format/vk14_fontsheet sheet.png
add_executable(vk14_fontsheet EXCLUDE_FROM_ALL ${VK14_FONT_DIR}/fontsheet.cpp)
target_link_libraries(vk14_fontsheet PRIVATE vk14_format_png)
set_target_properties(vk14_fontsheet PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
