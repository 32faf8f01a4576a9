# Installing the toolkit for programmers (the component "dev"): its
# libraries, headers, CMake package and resources, the guide and the
# examples. The native build includes it from packaging/CMakeLists.txt; the
# browser build (emcmake), whose backend is brimsett::web, from the top
# one, with play_folder naming a native build's play folder.

include(CMakePackageConfigHelpers)

set(BRIMSETT_DATA_DIR ${CMAKE_INSTALL_DATADIR}/brimsett)
set(BRIMSETT_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/brimsett)
set(BRIMSETT_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/brimsett-dev)

# The libraries, and the targets of the CMake package: brimsett::toolkit
# and the backends above it.
set(BRIMSETT_TARGETS brimsett_toolkit brimsett_fake)
set(BRIMSETT_WITH_SDL OFF)
if(TARGET brimsett_sdl)
  list(APPEND BRIMSETT_TARGETS brimsett_sdl)
  set(BRIMSETT_WITH_SDL ON)
endif()
# The browser's page: its scripts and the template of a program's page.
set(BRIMSETT_WEB_DIR ${BRIMSETT_DATA_DIR}/web)
set(BRIMSETT_WITH_WEB OFF)
if(TARGET brimsett_web)
  list(APPEND BRIMSETT_TARGETS brimsett_web)
  set(BRIMSETT_WITH_WEB ON)
  list(TRANSFORM BRIMSETT_WEB_SCRIPTS PREPEND ${WEB_DIR}/ OUTPUT_VARIABLE web_scripts)
  install(FILES ${web_scripts} ${WEB_DIR}/page.html.in DESTINATION ${BRIMSETT_WEB_DIR} COMPONENT dev)
endif()
install(TARGETS ${BRIMSETT_TARGETS} EXPORT brimsett-targets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev)
install(EXPORT brimsett-targets NAMESPACE brimsett:: DESTINATION ${BRIMSETT_CMAKE_DIR}
        COMPONENT dev)
# The CMake a program's build needs for the package, the one the toolkit
# itself is built with at least.
set(BRIMSETT_CMAKE_MINIMUM ${CMAKE_MINIMUM_REQUIRED_VERSION})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/brimsett-config.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/brimsett-config.cmake
  INSTALL_DESTINATION ${BRIMSETT_CMAKE_DIR} PATH_VARS BRIMSETT_DATA_DIR BRIMSETT_WEB_DIR)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/brimsett-config-version.cmake
  VERSION ${BRIMSETT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/brimsett-config.cmake
        ${CMAKE_CURRENT_BINARY_DIR}/brimsett-config-version.cmake
        ${CMAKE_CURRENT_LIST_DIR}/brimsett-functions.cmake
        DESTINATION ${BRIMSETT_CMAKE_DIR} COMPONENT dev)

# The headers, under include/brimsett by layer, as the sources include them:
# those whose first line says they are the API, "// Program API." (what a
# program calls) or "// Porter's API." (what a new backend implements, all in
# platform/port). The rest are the toolkit's own.
foreach(folder base gfx win widgets testing platform platform/port platform/fake platform/sdl platform/web)
  if((folder STREQUAL "platform/sdl" AND NOT BRIMSETT_WITH_SDL) OR
     (folder STREQUAL "platform/web" AND NOT BRIMSETT_WITH_WEB))
    continue()
  endif()
  file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  foreach(header ${headers})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${header})
    file(STRINGS ${header} first_line LIMIT_COUNT 1)
    if(first_line MATCHES "^// (Program|Porter's) API\\.")
      install(FILES ${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/brimsett/${folder}
              COMPONENT dev)
    endif()
  endforeach()
endforeach()

# pkg-config files: brimsett, the toolkit alone, and one a backend with the
# toolkit, in the order a static link needs.
file(RELATIVE_PATH PC_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
foreach(pc brimsett brimsett-fake brimsett-sdl)
  if(pc STREQUAL "brimsett")
    set(PC_DESCRIPTION "the brimsett toolkit, without a backend")
    set(PC_REQUIRES "")
    set(PC_LIBS "-lbrimsett")
  elseif(pc STREQUAL "brimsett-fake")
    set(PC_DESCRIPTION "the brimsett toolkit on its test double")
    set(PC_REQUIRES "")
    set(PC_LIBS "-lbrimsett-fake -lbrimsett")
  elseif(BRIMSETT_WITH_SDL)
    set(PC_DESCRIPTION "the brimsett toolkit on the desktop, in a window of SDL2")
    set(PC_REQUIRES "sdl2")
    set(PC_LIBS "-lbrimsett-sdl -lbrimsett")
  else()
    continue()
  endif()
  set(PC_NAME ${pc})
  configure_file(${CMAKE_CURRENT_LIST_DIR}/brimsett.pc.in ${CMAKE_CURRENT_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
          COMPONENT dev)
endforeach()

# The resources, and who holds the rights to them; the guide and the
# examples' sources.
install(DIRECTORY ${play_folder}/brimsett.dat DESTINATION ${BRIMSETT_DATA_DIR} COMPONENT dev
        FILES_MATCHING PATTERN "*.bmp" PATTERN "*.bdf")
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${PROJECT_SOURCE_DIR}/docs/toolkit.md DESTINATION ${BRIMSETT_DOC_DIR}
        COMPONENT dev)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/pictures DESTINATION ${BRIMSETT_DOC_DIR}
        COMPONENT dev FILES_MATCHING PATTERN "*.svg" PATTERN "*.png")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples DESTINATION ${BRIMSETT_DOC_DIR} COMPONENT dev)
