# brimsett_add_resources (TARGET): after each build of the program TARGET, a
# copy of the toolkit's resources, brimsett.dat, beside it. The toolkit looks
# beside the executable before its installed data folder, so the program
# then runs with the resources of the brimsett it was built against, from
# any folder.
function(brimsett_add_resources target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${BRIMSETT_DATA_DIR}/brimsett.dat
            $<TARGET_FILE_DIR:${target}>/brimsett.dat
    VERBATIM)
  # Inside the toolkit's own build the resources are drawn first.
  if(TARGET brimsett_resources)
    add_dependencies(${target} brimsett_resources)
  endif()
endfunction()

# brimsett_add_web_page (TARGET [TITLE TEXT] [KEEP FILE...]
#                        [STORAGE_REFUSED SENTENCE] [TAB_MOVES_FOCUS]): in an emcmake build
# linked with brimsett::web, the program TARGET made a page of its own,
# TARGET.html, beside TARGET.js, TARGET.wasm and TARGET.data, which holds the
# toolkit's resources; any static server serves the folder. TITLE is the
# page's title and heading (the target's name without it); KEEP names the
# files of the program's current folder that the browser's storage keeps
# from one visit to the next, each saved when the program completes it
# (writes it under another name and renames it over the file, as save_bmp
# does); STORAGE_REFUSED is the sentence the page shows, once, when the
# browser keeps no data for it (nothing is said without it);
# TAB_MOVES_FOCUS, for a program that moves its keyboard focus with Tab (text
# fields, check boxes), gives Tab and Shift+Tab to the program instead of the
# browser, whose focus would leave the picture, and says in the page's header
# that F6 leaves the page; on a touch screen the page then offers a Keyboard
# button, whose keyboard types into the program.
function(brimsett_add_web_page target)
  cmake_parse_arguments(PARSE_ARGV 1 page "TAB_MOVES_FOCUS" "TITLE;STORAGE_REFUSED" "KEEP")
  if(NOT DEFINED BRIMSETT_WEB_DIR)
    message(FATAL_ERROR "brimsett_add_web_page: this brimsett has no browser backend "
                        "(install the one an emcmake build of brimsett makes)")
  endif()
  set(BRIMSETT_PAGE_PROGRAM ${target})
  set(BRIMSETT_PAGE_TITLE ${target})
  if(DEFINED page_TITLE)
    set(BRIMSETT_PAGE_TITLE ${page_TITLE})
  endif()
  list(JOIN page_KEEP " " BRIMSETT_PAGE_KEPT_FILES)
  set(BRIMSETT_PAGE_STORAGE_REFUSED "${page_STORAGE_REFUSED}")
  set(BRIMSETT_PAGE_TAKES_TAB "")
  set(BRIMSETT_PAGE_KEYS "")
  set(BRIMSETT_PAGE_TOUCH_KEYS "")
  if(page_TAB_MOVES_FOCUS)
    set(BRIMSETT_PAGE_TAKES_TAB yes)
    set(BRIMSETT_PAGE_KEYS "Tab moves between the fields; F6 leaves the page.")
    set(BRIMSETT_PAGE_TOUCH_KEYS " Keyboard types into the field you last tapped.")
  endif()
  foreach(setting BRIMSETT_PAGE_PROGRAM BRIMSETT_PAGE_TITLE BRIMSETT_PAGE_KEPT_FILES
          BRIMSETT_PAGE_STORAGE_REFUSED)
    string(REPLACE "&" "&amp;" ${setting} "${${setting}}")
    string(REPLACE "<" "&lt;" ${setting} "${${setting}}")
    string(REPLACE "\"" "&quot;" ${setting} "${${setting}}")
  endforeach()
  # Out of the folder the page is served from, which holds only its files.
  set(shell ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${target}-page.html)
  configure_file(${BRIMSETT_WEB_DIR}/page.html.in ${shell} @ONLY)
  # emcc reads an @ in a packed file's path as the start of its place.
  string(REPLACE "@" "@@" resources "${BRIMSETT_DATA_DIR}/brimsett.dat")
  set_target_properties(${target} PROPERTIES SUFFIX .html)
  target_link_options(${target} PRIVATE "--shell-file=${shell}"
                      "--preload-file=${resources}@/play/brimsett.dat")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${shell})
  # emcc's script optimizer needs Debian's acorn, which a Node.js from
  # elsewhere does not look for.
  set_property(TARGET ${target} PROPERTY RULE_LAUNCH_LINK "env NODE_PATH=/usr/share/nodejs")
endfunction()
