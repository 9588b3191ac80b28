// The data classes are header-only; compiling them here keeps them building with the library.
#include "src/webservices/gerado/Contratos.h"
#include "src/webservices/gerado/Modulos.h"
