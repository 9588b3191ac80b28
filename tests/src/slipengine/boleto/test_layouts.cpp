#include "ApoioBoleto.h"
