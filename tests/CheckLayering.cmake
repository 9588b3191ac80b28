# cmake -DSOURCE_DIR=<tree> -DLINKS=<links.cmake> -DLAYERS=<Layers.cmake> -DWORK_DIR=<scratch> -P CheckLayering.cmake
#
# Holds the build to the map of the layers (cmake/Layers.cmake) and the tree's includes to the build:
# - every folder of platform/, src/ and erp/ that holds sources, and every folder holding a library,
#   is on the map; every folder on the map holds a target;
# - a folder on the map links exactly the folders the map gives it, each of them further down the map;
#   the link graph of all folders, tests' included, has no cycle;
# - a file of platform/, src/, erp/, tests/, bench/ or fuzz/ includes, in whatever form ("...", <...>,
#   relative), only headers of its own folder, of the folders its folder links, and of what those pass
#   on to whoever links them (their public links): never of a folder that the one below links
#   privately, nor of one that no target holds.
# - the README of each part (src/, platform/, erp/, tests/support/) names every folder of it on the
#   map, so that the maps people read stay the one the build keeps;
# - no detail of src/ (a unit U_<list>Detalhe... or U_<list>_Detalhe...) includes its list's header
#   U_<list>.h: the list includes its detail and hands it a holder, so the two never form a circle.
# Each kind of fault is first tried on a small tree, where the check must find it.

cmake_minimum_required(VERSION 3.25)

set(_top "platform|src|erp|tests|bench|fuzz")

# fv_layer(<folder> <what it owns> [LINKS <folder>...]): one entry of the map, top first.
macro(fv_layer folder owns)
  cmake_parse_arguments(_layer "" "" "LINKS" ${ARGN})
  list(APPEND FV_MAP ${folder})
  string(MAKE_C_IDENTIFIER "${folder}" _layer_key)
  set(FV_ARROWS_${_layer_key} ${_layer_LINKS})
  set(FV_OWNS_${_layer_key} "${owns}")
endmacro()

# What a file of <folder> may include: its own folder, the folders it links, and what those pass on.
function(_reach out folder)
  string(MAKE_C_IDENTIFIER "${folder}" _key)
  set(_reach ${folder} ${FV_LINKS_${_key}})
  set(_todo ${FV_LINKS_${_key}})
  while(_todo)
    list(POP_FRONT _todo _f)
    string(MAKE_C_IDENTIFIER "${_f}" _k)
    foreach(_p IN LISTS FV_PUBLIC_${_k})
      if(NOT _p IN_LIST _reach)
        list(APPEND _reach ${_p})
        list(APPEND _todo ${_p})
      endif()
    endforeach()
  endwhile()
  set(${out} ${_reach} PARENT_SCOPE)
endfunction()

# The file of the tree that `#include <line's target>` in <file> names, relative to <root>, or ""
# for a header outside the tree (the standard library, Qt, generated code).
function(_resolve out root file line)
  set(${out} "" PARENT_SCOPE)
  if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]+)[\">]")
    return()
  endif()
  set(_quoted "${CMAKE_MATCH_1}")
  set(_inc "${CMAKE_MATCH_2}")
  get_filename_component(_dir "${root}/${file}" DIRECTORY)
  # a quoted include looks beside the file first, then on the include path (the tree's root)
  set(_candidates "")
  if(_quoted STREQUAL "\"")
    list(APPEND _candidates "${_dir}/${_inc}")
  endif()
  list(APPEND _candidates "${root}/${_inc}")
  foreach(_c IN LISTS _candidates)
    get_filename_component(_abs "${_c}" ABSOLUTE)
    file(RELATIVE_PATH _rel "${root}" "${_abs}")
    if(EXISTS "${_abs}" AND _rel MATCHES "^(${_top})/")
      set(${out} "${_rel}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  # a header of ours that is not there (yet) still names its folder
  get_filename_component(_abs "${root}/${_inc}" ABSOLUTE)
  file(RELATIVE_PATH _rel "${root}" "${_abs}")
  if(_inc MATCHES "^(${_top})/" AND _rel MATCHES "^(${_top})/")
    set(${out} "${_rel}" PARENT_SCOPE)
  endif()
endfunction()

# Appends to <out> one line for each include of the tree at <root> that its folder may not make.
function(_check_includes out root)
  set(_bad "")
  set(_globs "")
  foreach(_t platform src erp tests bench fuzz)
    if(_t IN_LIST FV_SKIPPED)
      continue()
    endif()
    list(APPEND _globs ${root}/${_t}/*.h ${root}/${_t}/*.hpp ${root}/${_t}/*.cpp ${root}/${_t}/*.cc)
  endforeach()
  file(GLOB_RECURSE _files RELATIVE ${root} LIST_DIRECTORIES false ${_globs})
  foreach(_file IN LISTS _files)
    get_filename_component(_from "${_file}" DIRECTORY)
    if(NOT _from IN_LIST FV_FOLDERS)
      list(APPEND _bad "${_file}: no target of the build holds its folder")
      continue()
    endif()
    _reach(_may ${_from})
    file(STRINGS ${root}/${_file} _lines REGEX "^[ \t]*#[ \t]*include")
    foreach(_line IN LISTS _lines)
      _resolve(_inc ${root} ${_file} "${_line}")
      if(_inc STREQUAL "")
        continue()
      endif()
      get_filename_component(_to "${_inc}" DIRECTORY)
      if(NOT _to IN_LIST _may)
        list(APPEND _bad "${_file}: ${_inc} (${_from} does not link ${_to})")
      endif()
    endforeach()
  endforeach()
  set(${out} ${_bad} PARENT_SCOPE)
endfunction()

# Appends to <out> one line for each way the build's folders and links depart from the map.
function(_check_links out)
  set(_bad "")
  foreach(_f IN LISTS FV_FOLDERS)
    if(_f MATCHES "^(platform|src|erp)(/|$)" OR _f IN_LIST FV_LIBRARY_FOLDERS)
      if(NOT _f IN_LIST FV_MAP)
        list(APPEND _bad "${_f}: not on the map of the layers")
      endif()
    endif()
  endforeach()
  set(_below ${FV_MAP})
  foreach(_f IN LISTS FV_MAP)
    list(POP_FRONT _below)
    string(MAKE_C_IDENTIFIER "${_f}" _key)
    if(NOT _f IN_LIST FV_FOLDERS)
      list(APPEND _bad "${_f}: on the map, but no target of the build is there")
      continue()
    endif()
    foreach(_to IN LISTS FV_ARROWS_${_key})
      if(NOT _to IN_LIST _below)
        list(APPEND _bad "${_f} -> ${_to}: the map's arrow does not point down the map")
      elseif(NOT _to IN_LIST FV_LINKS_${_key})
        list(APPEND _bad "${_f} -> ${_to}: on the map, but the build does not link it")
      endif()
    endforeach()
    foreach(_to IN LISTS FV_LINKS_${_key})
      if(NOT _to IN_LIST FV_ARROWS_${_key})
        list(APPEND _bad "${_f} -> ${_to}: the build links it, the map does not")
      endif()
    endforeach()
  endforeach()
  # No cycle among all the folders: take away, round after round, those that link nothing left and
  # those that nothing left links; what stays lies on a cycle.
  set(_left ${FV_FOLDERS})
  while(_left)
    set(_linked "")
    foreach(_f IN LISTS _left)
      string(MAKE_C_IDENTIFIER "${_f}" _key)
      foreach(_to IN LISTS FV_LINKS_${_key})
        if(_to IN_LIST _left AND NOT _to STREQUAL _f)
          list(APPEND _linked ${_to})
          set(_links_${_key} TRUE)
        endif()
      endforeach()
    endforeach()
    set(_next "")
    foreach(_f IN LISTS _left)
      string(MAKE_C_IDENTIFIER "${_f}" _key)
      if(_links_${_key} AND _f IN_LIST _linked)
        list(APPEND _next ${_f})
      endif()
      unset(_links_${_key})
    endforeach()
    if(_next STREQUAL _left)
      list(JOIN _next ", " _cycle)
      list(APPEND _bad "a cycle of links among: ${_cycle}")
      break()
    endif()
    set(_left ${_next})
  endwhile()
  set(${out} ${_bad} PARENT_SCOPE)
endfunction()

# Appends to <out> one line for each folder on the map that the README of its part (src/,
# platform/, erp/, tests/support/) does not name as `folder/`.
function(_check_readmes out root)
  set(_bad "")
  foreach(_f IN LISTS FV_MAP)
    if(NOT _f MATCHES "^(src|platform|erp|tests/support)/(.+)$")
      continue()
    endif()
    set(_readme "${CMAKE_MATCH_1}/README.md")
    set(_name "`${CMAKE_MATCH_2}/`")
    set(_text "")
    if(EXISTS ${root}/${_readme})
      file(READ ${root}/${_readme} _text)
    endif()
    string(FIND "${_text}" "${_name}" _at)
    if(_at EQUAL -1)
      list(APPEND _bad "${_readme}: does not name ${_name}, a folder on the map")
    endif()
  endforeach()
  set(${out} ${_bad} PARENT_SCOPE)
endfunction()

# Appends to <out> one line for each detail of src/ that includes the header of its list.
function(_check_details out root)
  set(_bad "")
  file(GLOB_RECURSE _files RELATIVE ${root} LIST_DIRECTORIES false ${root}/src/*.h ${root}/src/*.cpp)
  foreach(_file IN LISTS _files)
    get_filename_component(_name "${_file}" NAME_WE)
    if(NOT _name MATCHES "^(U_.*[^_])_?Detalhe")
      continue()
    endif()
    get_filename_component(_dir "${_file}" DIRECTORY)
    set(_list "${_dir}/${CMAKE_MATCH_1}.h")
    file(STRINGS ${root}/${_file} _lines REGEX "^[ \t]*#[ \t]*include")
    foreach(_line IN LISTS _lines)
      _resolve(_inc ${root} ${_file} "${_line}")
      if(_inc STREQUAL _list)
        list(APPEND _bad "${_file}: includes ${_inc}, its list (a detail gets a holder from its list)")
      endif()
    endforeach()
  endforeach()
  set(${out} ${_bad} PARENT_SCOPE)
endfunction()

function(_check out root)
  _check_links(_l)
  _check_includes(_i ${root})
  _check_readmes(_r ${root})
  _check_details(_d ${root})
  set(${out} ${_l} ${_i} ${_r} ${_d} PARENT_SCOPE)
endfunction()

# --- The check tried on small trees -----------------------------------------------------------------
# A map of three layers: platform/dbserver at the bottom, platform/db over it, src/data over that, and
# a test folder over src/data. Each trial starts from this sound tree and adds one fault.
macro(_trial_reset)
  set(FV_MAP "")
  fv_layer(src/data "the data module" LINKS platform/db)
  fv_layer(platform/db "the client side" LINKS platform/dbserver)
  fv_layer(platform/dbserver "the server side")
  set(FV_FOLDERS src/data platform/db platform/dbserver tests/src/data)
  set(FV_SKIPPED "")
  set(FV_LIBRARY_FOLDERS src/data platform/db platform/dbserver)
  set(FV_LINKS_src_data platform/db)
  set(FV_PUBLIC_src_data platform/db)
  set(FV_LINKS_platform_db platform/dbserver)
  set(FV_PUBLIC_platform_db "")
  set(FV_LINKS_platform_dbserver "")
  set(FV_PUBLIC_platform_dbserver "")
  set(FV_LINKS_tests_src_data src/data)
  set(FV_PUBLIC_tests_src_data "")
  set(_trial ${WORK_DIR}/trial)
  file(REMOVE_RECURSE ${_trial})
  file(WRITE ${_trial}/platform/dbserver/Session.h "#include <string>\n")
  file(WRITE ${_trial}/platform/db/Database.h "#include \"platform/dbserver/Session.h\"\n#include \"Fields.h\"\n")
  file(WRITE ${_trial}/platform/db/Fields.h "#pragma once\n")
  file(WRITE ${_trial}/src/data/Modulo.h "#include \"platform/db/Database.h\"\n#include <QObject>\n")
  file(WRITE ${_trial}/tests/src/data/test_modulo.cpp "#include \"src/data/Modulo.h\"\n")
  file(WRITE ${_trial}/src/README.md "- `data/`: the data module\n")
  file(WRITE ${_trial}/platform/README.md "- `db/`: the client side\n- `dbserver/`: the server\n")
endmacro()

# trial(<what the fault is> <the one line the check must report>): runs the check on the trial tree.
function(_trial what expected)
  _check(_found ${_trial})
  if(NOT "${_found}" STREQUAL "${expected}")
    message(FATAL_ERROR "The layering check misses ${what}.\n  Expected: ${expected}\n  Found: ${_found}")
  endif()
endfunction()

_trial_reset()
_trial("nothing: the sound trial tree" "")

_trial_reset()
file(APPEND ${_trial}/platform/dbserver/Session.h "#include \"platform/db/Database.h\"\n")
_trial("a quoted upward include"
  "platform/dbserver/Session.h: platform/db/Database.h (platform/dbserver does not link platform/db)")

_trial_reset()
file(APPEND ${_trial}/platform/dbserver/Session.h "  #  include <platform/db/Database.h> // upward\n")
_trial("an upward include in angle brackets"
  "platform/dbserver/Session.h: platform/db/Database.h (platform/dbserver does not link platform/db)")

_trial_reset()
file(APPEND ${_trial}/platform/dbserver/Session.h "#include \"../db/Fields.h\"\n")
_trial("a relative upward include"
  "platform/dbserver/Session.h: platform/db/Fields.h (platform/dbserver does not link platform/db)")

_trial_reset()
file(WRITE ${_trial}/src/Solto.h "#include \"platform/db/Database.h\"\n")
_trial("a file in a folder that no target holds" "src/Solto.h: no target of the build holds its folder")

_trial_reset()
file(APPEND ${_trial}/tests/src/data/test_modulo.cpp "#include \"../../../platform/dbserver/Session.h\"\n")
_trial("an include under tests/ of what its folder does not link"
  "tests/src/data/test_modulo.cpp: platform/dbserver/Session.h (tests/src/data does not link platform/dbserver)")

_trial_reset()
file(APPEND ${_trial}/src/data/Modulo.h "#include \"platform/dbserver/Session.h\"\n")
_trial("a layer reaching past the one below (through its private link)"
  "src/data/Modulo.h: platform/dbserver/Session.h (src/data does not link platform/dbserver)")

_trial_reset()
list(APPEND FV_LINKS_platform_db src/data)
_trial("a cycle in the link graph"
  "platform/db -> src/data: the build links it, the map does not;a cycle of links among: src/data, platform/db")

_trial_reset()
list(APPEND FV_LINKS_src_data platform/dbserver)
_trial("a link the map does not give"
  "src/data -> platform/dbserver: the build links it, the map does not")

_trial_reset()
list(APPEND FV_LINKS_platform_dbserver platform/db)
list(APPEND FV_ARROWS_platform_dbserver platform/db)
_trial("an arrow up the map"
  "platform/dbserver -> platform/db: the map's arrow does not point down the map;a cycle of links among: platform/db, platform/dbserver")

_trial_reset()
list(APPEND FV_FOLDERS src/trips)
list(APPEND FV_LIBRARY_FOLDERS src/trips)
_trial("a folder missing from the map" "src/trips: not on the map of the layers")

_trial_reset()
file(WRITE ${_trial}/platform/README.md "- `db/`: the client side\n")
_trial("a folder the README of its part does not name"
  "platform/README.md: does not name `dbserver/`, a folder on the map")

# A detail beside its list: including the list's header, in any form, closes the circle; including a
# holder's header, or another list's, does not.
_trial_reset()
file(WRITE ${_trial}/src/data/U_Lista.h "#include \"src/data/U_Lista_Detalhe.h\"\n")
file(WRITE ${_trial}/src/data/U_ListaOutra.h "#pragma once\n")
file(WRITE ${_trial}/src/data/ListaSegura.h "#pragma once\n")
file(WRITE ${_trial}/src/data/U_Lista_Detalhe.h "#include \"src/data/ListaSegura.h\"\n")
file(WRITE ${_trial}/src/data/U_Lista_Detalhe_Linha.cpp "#include \"src/data/U_ListaOutra.h\"\n")
file(WRITE ${_trial}/src/data/U_ListaDetalhe.cpp "#include \"U_Lista_Detalhe.h\"\n")
_trial("nothing: details that include holders and other lists" "")
file(APPEND ${_trial}/src/data/U_Lista_Detalhe_Linha.cpp "#include <src/data/U_Lista.h>\n")
file(APPEND ${_trial}/src/data/U_ListaOutraDetalhe.cpp "#include \"U_ListaOutra.h\"\n")
_trial("a detail including its list"
  "src/data/U_ListaOutraDetalhe.cpp: includes src/data/U_ListaOutra.h, its list (a detail gets a holder from its list);src/data/U_Lista_Detalhe_Linha.cpp: includes src/data/U_Lista.h, its list (a detail gets a holder from its list)")

file(REMOVE_RECURSE ${_trial})

# --- The tree itself ----------------------------------------------------------------------------------
set(FV_MAP "")
include(${LAYERS})
include(${LINKS})
_check(_found ${SOURCE_DIR})
if(_found)
  list(JOIN _found "\n  " _text)
  message(FATAL_ERROR "The build and the tree against the map of the layers (cmake/Layers.cmake):\n  ${_text}")
endif()
message(STATUS "Every link and every #include points down the layers.")
