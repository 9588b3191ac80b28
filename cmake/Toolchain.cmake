# How the tree is compiled and linked: the compiler cache, unity batches, debug information and the
# linker. Included before any target exists.

# The compiler cache, its keys free of the checkout's place: paths under the source tree are made
# relative before hashing and the debug information names them relative to it, so that another clone
# of the same commit (CI's, beside the developer's) finds what this one compiled. The precompiled
# header and the files generated during the build (moc's, the header's .gch) are hashed by content.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(_fv_ccache ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${_fv_ccache})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_fv_ccache})
endif()
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)

# Batches of eight sources per target (FV_UNITY): the Qt and project headers are parsed, and their
# inline code compiled, once per batch instead of once per file. Names of a file's own (anonymous
# namespace, static) must therefore differ from those of the other files of its target. The batches
# are written by cmake/Project.cmake (_fv_unity_batches), not by CMake's UNITY_BUILD, whose batches
# name their sources by absolute path and so differ from one clone to the next.
set(FV_UNITY_BATCH_SIZE 8)

# Line tables are what backtraces and the sanitizers' reports need; full debug information triples
# the objects and the link time of every test program.
if(NOT FV_FULL_DEBUG_INFO)
  add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)
endif()

# mold links the many programs that take the static screen libraries in a fraction of ld's time.
find_program(FV_MOLD mold)
if(FV_MOLD AND (CMAKE_CXX_COMPILER_ID MATCHES "Clang" OR CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12.1))
  add_link_options(-fuse-ld=mold)
endif()
