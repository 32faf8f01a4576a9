# brimsett_add_resources (TARGET): after each build of the program TARGET, a
# copy of the toolkit's resources, brimsett.dat, beside it. Programs on
# brimsett open their resources by relative path from their current
# directory, so the program then runs from its build folder.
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
