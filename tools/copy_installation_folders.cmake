# Copies the installation folders of the source tree next to the program (run with cmake -P,
# SOURCE_DIR and BIN_DIR set). A folder that has no files yet is simply created.
foreach(folder templates Graphics Projects)
  file(MAKE_DIRECTORY ${BIN_DIR}/${folder})
  if(EXISTS ${SOURCE_DIR}/${folder})
    file(COPY ${SOURCE_DIR}/${folder}/ DESTINATION ${BIN_DIR}/${folder})
  endif()
endforeach()
