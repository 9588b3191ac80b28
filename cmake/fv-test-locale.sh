#!/bin/sh
# Runs one test under the locale FV_TEST_LANG names (the suite's second run uses pt_BR.UTF-8),
# or under C.UTF-8 when it names none: the screens must give pt-BR from the ERP's language
# whatever the machine's locale is.
lang=${FV_TEST_LANG:-C.UTF-8}
LANG=$lang LC_ALL=$lang exec "$@"
