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
