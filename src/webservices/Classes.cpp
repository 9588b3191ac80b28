// The data classes are header-only; compiling them here keeps them building with the library.
#include "src/webservices/ContratosGerados.h"
#include "src/webservices/ModulosGerados.h"
