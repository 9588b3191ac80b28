#pragma once
// The tests' PostgreSQL databases live with what the tests of the server and of the ERP share.
#include "tests/support/dbserver/PgTestDatabase.h"
