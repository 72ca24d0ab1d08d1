# The names of the module's entry points, read from the ZT_ENTRY_POINTS list
# in host/HostAbi.h, so that the module's export lists and the check of its
# exports follow that one list. Editing the header configures the build
# again.
function(zt_entry_point_names out)
  set(header ${CMAKE_SOURCE_DIR}/host/HostAbi.h)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${header})
  file(READ ${header} text)
  string(FIND "${text}" "#define ZT_ENTRY_POINTS(X)" start)
  if(start EQUAL -1)
    message(FATAL_ERROR "${header} has no ZT_ENTRY_POINTS list")
  endif()
  string(SUBSTRING "${text}" ${start} -1 text)
  # The macro's lines: each ends in a backslash but the last.
  string(REGEX MATCH "^([^\n]*\\\\\n)*[^\n]*" list "${text}")
  string(REGEX MATCHALL "X\\([A-Za-z0-9_]+" items "${list}")
  set(names)
  foreach(item IN LISTS items)
    string(SUBSTRING "${item}" 2 -1 name)
    list(APPEND names ${name})
  endforeach()
  if(NOT names)
    message(FATAL_ERROR "no entry point found in the ZT_ENTRY_POINTS list of ${header}")
  endif()
  set(${out} ${names} PARENT_SCOPE)
endfunction()
