# The built-in SQL functions, for the dbserver library and for tests that build them alone.
set(DBSERVER_FUNCTION_SOURCES
  Functions.cpp
  FunctionsDate.cpp
  FunctionsNumber.cpp
  FunctionsText.cpp
)
