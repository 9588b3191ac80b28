# Build helpers shared by every folder: one library target per folder, tests registered with ctest
# under the offscreen Qt platform, benchmarks and fuzz targets.

set(FV_WARNINGS -Wall -Wextra -Wshadow -Wsuggest-override -Wno-missing-field-initializers)
if(FV_WERROR)
  list(APPEND FV_WARNINGS -Werror)
endif()
if(FV_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC takes every file of a batch but the first for a header and warns of each of its types that a
  # type of the anonymous namespace is part of, as it would in a header shared by several files.
  list(APPEND FV_WARNINGS -Wno-subobject-linkage)
endif()

# Shared layers sit in one folder; programs, tests and the plug-in find them there through a run path
# relative to themselves, so the build tree works wherever it lies.
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)

# Every target that <target> links, directly or through the targets it links, itself included.
function(_fv_link_closure out target)
  set(_seen "")
  set(_todo ${target})
  while(_todo)
    list(POP_FRONT _todo _t)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _t "${_t}")
    if(_t IN_LIST _seen OR NOT TARGET ${_t})
      continue()
    endif()
    list(APPEND _seen ${_t})
    get_target_property(_type ${_t} TYPE)
    get_target_property(_imported ${_t} IMPORTED)
    set(_links "")
    if(NOT _type STREQUAL "INTERFACE_LIBRARY" AND NOT _imported)
      get_target_property(_links ${_t} LINK_LIBRARIES)
    endif()
    get_target_property(_ilinks ${_t} INTERFACE_LINK_LIBRARIES)
    foreach(_l IN LISTS _links _ilinks)
      if(_l AND NOT _l MATCHES "-NOTFOUND$")
        list(APPEND _todo ${_l})
      endif()
    endforeach()
  endwhile()
  set(${out} ${_seen} PARENT_SCOPE)
endfunction()

function(_fv_compile_flags target)
  target_compile_options(${target} PRIVATE ${FV_WARNINGS})
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS)
  if(FV_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # the sanitizers' instrumentation gives GCC's flow analysis false alarms (std::variant, std::string)
      target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
    endif()
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# One precompiled header of Qt, built once and reused (REUSE_FROM) by every library that asks for it,
# so that a new library of screens adds no header of its own. A library that uses it links Qt Widgets
# (GCC refuses the header where QT_WIDGETS_LIB is not defined). With GCC only: clang refuses a header
# built under other macro definitions (each library's further Qt modules), and there no library has
# one. -Winvalid-pch makes a header that GCC would silently set aside an error under FV_WERROR.
function(_fv_qt_pch target)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  if(NOT TARGET fv_qt_pch)
    set(_source ${PROJECT_BINARY_DIR}/fv_qt_pch.cpp)
    if(NOT EXISTS ${_source})
      file(WRITE ${_source} "// The translation unit of the precompiled header of Qt that the libraries share.\n")
    endif()
    add_library(fv_qt_pch OBJECT ${_source})
    target_link_libraries(fv_qt_pch PRIVATE Qt6::Widgets)
    _fv_compile_flags(fv_qt_pch)
    target_precompile_headers(fv_qt_pch PRIVATE <QtCore> <QtGui> <QtWidgets>)
  endif()
  target_precompile_headers(${target} REUSE_FROM fv_qt_pch)
  target_compile_options(${target} PRIVATE -Winvalid-pch)
endfunction()

function(fv_apply_common target)
  set_property(GLOBAL APPEND PROPERTY FV_TARGETS ${target})
  get_target_property(_type ${target} TYPE)
  if(_type STREQUAL "INTERFACE_LIBRARY")
    return()
  endif()
  _fv_compile_flags(${target})
  # Qt's meta-object code is generated for every target that uses Qt, never by hand.
  _fv_link_closure(_reach ${target})
  if("Qt6::Core" IN_LIST _reach)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
  endif()
endfunction()

# fv_library(<name> [STATIC|SHARED|OBJECT] [SOURCES ...] [PUBLIC_LIBS ...] [PRIVATE_LIBS ...] [QT_PCH])
# A folder with no sources yet is an interface library, so that dependents can name it already.
# Without a type the library is of the folder's FV_LIBRARY_TYPE (platform/ sets SHARED: one copy of
# each layer serves the host and the plug-in), STATIC elsewhere.
function(fv_library name)
  cmake_parse_arguments(ARG "QT_PCH;STATIC;SHARED;OBJECT" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  if(ARG_SHARED)
    set(_type SHARED)
  elseif(ARG_STATIC)
    set(_type STATIC)
  elseif(ARG_OBJECT)
    set(_type OBJECT)
  elseif(FV_LIBRARY_TYPE)
    set(_type ${FV_LIBRARY_TYPE})
  else()
    set(_type STATIC)
  endif()
  if(ARG_SOURCES)
    add_library(${name} ${_type} ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
    fv_apply_common(${name})
    if(_type STREQUAL "SHARED")
      # Calls inside a layer stay direct, as they were when the layer was linked statically.
      target_compile_options(${name} PRIVATE -fno-semantic-interposition)
    endif()
    if(ARG_QT_PCH)
      _fv_qt_pch(${name})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC_LIBS})
    fv_apply_common(${name})
  endif()
endfunction()

# fv_test(<name> SOURCES ... LIBS ... [TIMEOUT seconds]): one GoogleTest executable, one ctest entry.
function(fv_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  fv_apply_common(${name})
  # LANG and LC_ALL come from FV_TEST_LANG at run time (C.UTF-8 when unset), through the wrapper
  add_test(NAME ${name} COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/fv-test-locale.sh $<TARGET_FILE:${name}>)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set(_env "QT_QPA_PLATFORM=offscreen;TZ=America/Sao_Paulo")
  if(FV_SANITIZE)
    # Undefined behaviour fails the test; leaks of the libraries under us are not ours to report.
    list(APPEND _env "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
         "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/sanitizers/lsan.supp:print_suppressions=0")
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${_env}" TIMEOUT ${ARG_TIMEOUT})
  # A program over Qt takes the C library's locale from the environment (QCoreApplication sets it)
  # and Qt's system locale from LANG: label "locale", the tests that scripts/test runs once more
  # under a Brazilian locale. A program without Qt keeps the "C" locale whatever LANG says, so its
  # second run would repeat the first.
  _fv_link_closure(_reach ${name})
  if("Qt6::Core" IN_LIST _reach)
    set_tests_properties(${name} PROPERTIES LABELS locale)
  endif()
endfunction()

# fv_screen_test(<name> SOURCES ... [LIBS ...] [TIMEOUT seconds] [POSTGRESQL]): the test of a
# screen, on the fixture of tests/support/ (demo database, data module adopted as the host does,
# error form, dialog script, clock). LIBS names the library of the screen; the fixture's part of
# each library named (tests/support/<folder>: the search dialogs, the listings, the trip list) comes
# with it. POSTGRESQL registers the same program once more as <name>_postgresql, its demo database
# on the tests' PostgreSQL server (skipped without one).
function(fv_screen_test name)
  cmake_parse_arguments(ARG "POSTGRESQL" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  set(_timeout)
  if(ARG_TIMEOUT)
    set(_timeout TIMEOUT ${ARG_TIMEOUT})
  endif()
  set(_parts "")
  foreach(_lib IN LISTS ARG_LIBS)
    string(REGEX REPLACE "^src_" "tests_support_" _part "${_lib}")
    if(NOT _part STREQUAL _lib AND TARGET ${_part})
      list(APPEND _parts ${_part})
    endif()
  endforeach()
  fv_test(${name} SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS} ${_parts} tests_support ${_timeout})
  if(ARG_POSTGRESQL)
    fv_test_on_postgresql(${name})
  endif()
endfunction()

# fv_test_on_postgresql(<name>): registers the program of the test <name> (an fv_test) once more as
# <name>_postgresql, with FV_TEST_ENGINE=postgresql and the test's environment and timeout: its
# fixture then puts its databases on the tests' PostgreSQL server (tests/support/erp/ErpSession.h),
# and its tests skip without one.
function(fv_test_on_postgresql name)
  add_test(NAME ${name}_postgresql COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/fv-test-locale.sh $<TARGET_FILE:${name}>)
  get_test_property(${name} ENVIRONMENT _env)
  get_test_property(${name} TIMEOUT _seconds)
  get_test_property(${name} LABELS _labels)
  set_tests_properties(${name}_postgresql PROPERTIES ENVIRONMENT "${_env};FV_TEST_ENGINE=postgresql"
                                                     TIMEOUT ${_seconds})
  if(_labels)
    set_tests_properties(${name}_postgresql PROPERTIES LABELS "${_labels}")
  endif()
endfunction()

# fv_test_environment(<name> VAR=value ...): variables of the test <name> (and of its run on the
# PostgreSQL server, where there is one) at run time. Paths reach a test this way, not as compile
# definitions, so that its compiled code does not depend on where the checkout lies and another
# clone finds it in the compiler cache.
function(fv_test_environment name)
  foreach(_t ${name} ${name}_postgresql)
    if(TEST ${_t})
      set_property(TEST ${_t} APPEND PROPERTY ENVIRONMENT ${ARGN})
    endif()
  endforeach()
endfunction()

# fv_benchmark(<name> SOURCES ... LIBS ...)
function(fv_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  fv_apply_common(${name})
endfunction()

# fv_fuzzer(<name> SOURCES ... LIBS ...): a libFuzzer target.
function(fv_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  fv_apply_common(${name})
endfunction()

# The folders of ours that <target>'s sources lie in (its own folder first) into <out>.
function(_fv_target_folders out target)
  get_target_property(_dir ${target} SOURCE_DIR)
  file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR} ${_dir})
  set(_folders ${_rel})
  get_target_property(_type ${target} TYPE)
  if(NOT _type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(_sources ${target} SOURCES)
    foreach(_s IN LISTS _sources)
      if(_s MATCHES "\\$<")
        continue()
      endif()
      get_filename_component(_abs "${_s}" ABSOLUTE BASE_DIR ${_dir})
      file(RELATIVE_PATH _r ${PROJECT_SOURCE_DIR} ${_abs})
      file(RELATIVE_PATH _b ${PROJECT_BINARY_DIR} ${_abs})
      if(NOT _r MATCHES "^\\.\\./" AND _b MATCHES "^\\.\\./") # of the tree, not generated
        get_filename_component(_r "${_r}" DIRECTORY)
        list(APPEND _folders ${_r})
      endif()
    endforeach()
  endif()
  list(REMOVE_DUPLICATES _folders)
  set(${out} ${_folders} PARENT_SCOPE)
endfunction()

# The folders of ours that the targets named in <links> lie in, into <out>: a link in the
# INTERFACE_LINK_LIBRARIES of a static library that is only there for the linker ($<LINK_ONLY:...>)
# counts only when <link_only> is set.
function(_fv_link_folders out links link_only)
  set(_folders "")
  foreach(_l IN LISTS links)
    if(_l MATCHES "^\\$<LINK_ONLY:(.*)>$")
      if(NOT link_only)
        continue()
      endif()
      set(_l "${CMAKE_MATCH_1}")
    endif()
    if(NOT TARGET ${_l})
      continue()
    endif()
    get_target_property(_imported ${_l} IMPORTED)
    if(NOT _imported)
      get_target_property(_d ${_l} SOURCE_DIR)
      file(RELATIVE_PATH _r ${PROJECT_SOURCE_DIR} ${_d})
      list(APPEND _folders ${_r})
    endif()
  endforeach()
  set(${out} ${_folders} PARENT_SCOPE)
endfunction()

# Writes, once every target exists, the link graph between the folders of ours, for test_layering:
# FV_FOLDERS, the folders that targets' sources lie in; FV_LIBRARY_FOLDERS, those that hold a
# library; per folder FV_LINKS_<folder> (what its targets link directly) and FV_PUBLIC_<folder>
# (what they pass on to whoever links them); FV_SKIPPED, the top folders this build leaves out.
function(fv_write_layering file)
  get_property(_targets GLOBAL PROPERTY FV_TARGETS)
  set(_content "# Generated: the folders of the build and their links.\n")
  set(_folders "")
  set(_libraries "")
  foreach(_target IN LISTS _targets)
    _fv_target_folders(_own ${_target})
    get_target_property(_type ${_target} TYPE)
    set(_links "")
    if(NOT _type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(_links ${_target} LINK_LIBRARIES)
    endif()
    get_target_property(_ilinks ${_target} INTERFACE_LINK_LIBRARIES)
    _fv_link_folders(_direct "${_links};${_ilinks}" ON)
    _fv_link_folders(_public "${_ilinks}" OFF)
    foreach(_rel IN LISTS _own)
      string(MAKE_C_IDENTIFIER "${_rel}" _key)
      list(APPEND _folders ${_rel})
      if(_type MATCHES "LIBRARY$")
        list(APPEND _libraries ${_rel})
      endif()
      list(APPEND _links_${_key} ${_direct})
      list(APPEND _public_${_key} ${_public})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES _folders)
  list(REMOVE_DUPLICATES _libraries)
  foreach(_rel IN LISTS _folders)
    string(MAKE_C_IDENTIFIER "${_rel}" _key)
    foreach(_kind links public)
      set(_l ${_${_kind}_${_key}})
      list(REMOVE_DUPLICATES _l)
      list(REMOVE_ITEM _l ${_rel})
      string(TOUPPER ${_kind} _var)
      string(APPEND _content "set(FV_${_var}_${_key} \"${_l}\")\n")
    endforeach()
  endforeach()
  # the folders left out of this build: their files are not checked
  set(_skipped "")
  if(NOT FV_BENCHMARKS)
    list(APPEND _skipped bench)
  endif()
  if(NOT FV_FUZZ)
    list(APPEND _skipped fuzz)
  endif()
  string(APPEND _content "set(FV_FOLDERS \"${_folders}\")\nset(FV_LIBRARY_FOLDERS \"${_libraries}\")\n"
         "set(FV_SKIPPED \"${_skipped}\")\n")
  file(WRITE ${file} "${_content}")
endfunction()
