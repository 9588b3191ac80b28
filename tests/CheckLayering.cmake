# cmake -DSOURCE_DIR=<tree> -DLINKS=<links.cmake> -DWORK_DIR=<scratch> -P CheckLayering.cmake
#
# Fails on an upward #include: a file of platform/, src/ or erp/ may include the headers of its own
# folder and of the folders its folder links (directly or through the libraries it links), as the
# build's link graph says; src/slipengine and src/webservices only platform/ besides. The check is
# first tried on a small tree with one upward include, which it must find.

cmake_minimum_required(VERSION 3.25)

# The folder of ours whose targets build <rel> (a file's folder or an ancestor of it), or "".
function(_owner out rel)
  set(_dir "${rel}")
  while(NOT _dir STREQUAL "")
    if(_dir IN_LIST FV_FOLDERS)
      set(${out} "${_dir}" PARENT_SCOPE)
      return()
    endif()
    get_filename_component(_dir "${_dir}" DIRECTORY)
  endwhile()
  set(${out} "" PARENT_SCOPE)
endfunction()

# Appends to <out> one line for each include of the tree at <root> that its folder may not make.
function(_check out root)
  set(_bad "")
  file(GLOB_RECURSE _files RELATIVE ${root} LIST_DIRECTORIES false
       ${root}/platform/*.h ${root}/platform/*.cpp ${root}/src/*.h ${root}/src/*.cpp
       ${root}/erp/*.h ${root}/erp/*.cpp)
  foreach(_file IN LISTS _files)
    get_filename_component(_dir "${_file}" DIRECTORY)
    _owner(_from "${_dir}")
    if(_from STREQUAL "")
      list(APPEND _bad "${_file}: no target of the build holds its folder")
      continue()
    endif()
    string(MAKE_C_IDENTIFIER "${_from}" _key)
    set(_reach ${FV_REACH_${_key}})
    file(STRINGS ${root}/${_file} _lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(_line IN LISTS _lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" _inc "${_line}")
      if(NOT _inc MATCHES "^(platform|src|erp|tests)/")
        continue() # beside the file, or generated
      endif()
      get_filename_component(_incdir "${_inc}" DIRECTORY)
      _owner(_to "${_incdir}")
      if(_to STREQUAL _from)
        continue()
      endif()
      if(_from MATCHES "^src/(slipengine|webservices)$" AND NOT _inc MATCHES "^platform/")
        list(APPEND _bad "${_file}: ${_inc} (this folder uses the platform and the standard library only)")
      elseif(_to STREQUAL "" OR NOT _to IN_LIST _reach)
        list(APPEND _bad "${_file}: ${_inc} (${_from} does not link ${_incdir})")
      endif()
    endforeach()
  endforeach()
  set(${out} ${_bad} PARENT_SCOPE)
endfunction()

# The check itself, on a tree where platform/db links platform/dbserver and one header of
# platform/dbserver includes one of platform/db.
set(_trial ${WORK_DIR}/trial)
file(REMOVE_RECURSE ${_trial})
file(WRITE ${_trial}/platform/dbserver/Session.h "#include \"platform/db/Database.h\"\n")
file(WRITE ${_trial}/platform/db/Database.h "#include \"platform/dbserver/Session.h\"\n")
set(FV_FOLDERS platform/dbserver platform/db)
set(FV_REACH_platform_dbserver platform/dbserver)
set(FV_REACH_platform_db platform/db platform/dbserver)
_check(_found ${_trial})
if(NOT _found STREQUAL "platform/dbserver/Session.h: platform/db/Database.h (platform/dbserver does not link platform/db)")
  message(FATAL_ERROR "The layering check misses an upward include; it found: ${_found}")
endif()
file(REMOVE_RECURSE ${_trial})

include(${LINKS})
_check(_found ${SOURCE_DIR})
if(_found)
  list(JOIN _found "\n  " _text)
  message(FATAL_ERROR "Includes against the layers:\n  ${_text}")
endif()
message(STATUS "Every #include points down the layers.")
