# The map of the layers: every folder that holds a library, top first, what it owns and the folders it
# links (its arrows, each pointing further down this list). test_layering holds the build and the
# includes to it (tests/CheckLayering.cmake): a link that is not here fails, and so does an arrow here
# that the build does not link. Folders that hold programs only (tests, benchmarks, fuzz targets,
# screen programs) are not on the map: they link what they exercise, never a folder of programs.

# What tests share (tests/support/README.md): the plug-in's fixture and its parts, and the helpers of
# each layer.
fv_layer(tests/support/trips "the trip list's part of the screen fixture" LINKS tests/support src/trips)
fv_layer(tests/support/reports "the listings' part of the screen fixture" LINKS tests/support src/reports)
fv_layer(tests/support/forms/search "the search dialogs' part of the screen fixture"
  LINKS tests/support src/forms/search)
fv_layer(tests/support "the fixture of the plug-in's screens"
  LINKS tests/support/vcl tests/support/erp src/forms/base src/data)
fv_layer(tests/support/slipengine/boleto "the slips' layouts and pictures in tests"
  LINKS tests/support/slipengine src/slipengine/boleto platform/report)
fv_layer(tests/support/slipengine "titles and models of the slip engine in tests" LINKS src/slipengine)
fv_layer(tests/support/serial "a pseudo-terminal pair standing for a serial device")
fv_layer(tests/support/textprint "a reader of the Epson stream of dot-matrix jobs")
fv_layer(tests/support/erp "sessions over a fresh ERP database, the demo database's copies"
  LINKS tests/support/dbserver platform/dbserver erp/demo erp/packages erp/schema)
fv_layer(tests/support/http "an HTTP server of the test on the loopback: canned answers, requests recorded")
fv_layer(tests/support/vcl "driving screens: the dialog script, the user's input" LINKS platform/vcl)
fv_layer(tests/support/report "reports in tests: data, golden files" LINKS platform/report)
fv_layer(tests/support/dbserver "the server's fixed time, temporary database files" LINKS platform/dbserver)
fv_layer(tests/support/serial "a pseudo-terminal pair standing for a serial device")
fv_layer(tests/support/main "the end of every test program: all skipped is ctest's Skipped")

# The host ERP as far as the system meets it (erp/README.md).
fv_layer(erp/host "the host program, which loads the plug-in through its exports"
  LINKS erp/demo erp/packages erp/schema platform/dbserver)
fv_layer(erp/demo "the demo database"
  LINKS erp/schema erp/packages platform/dbserver)
fv_layer(erp/packages "the ERP's server routines" LINKS platform/dbserver)
fv_layer(erp/schema "the ERP's tables, views and sequences" LINKS platform/dbserver)

# The plug-in (src/README.md).
fv_layer(src "the plug-in's shared object, exporting the entry points only" LINKS src/host)
fv_layer(src/host "the entry points: DBSync, Ex_F_FechamentoViagem, LibExit, LibLastError"
  LINKS src/returns src/webservices src/trips src/forms/search src/forms/base src/reports src/data)
fv_layer(src/returns "goods returns: the return wizard and its screens; it registers the wizard with the receivables' seam"
  LINKS src/payables src/receivables src/forms/search src/forms/base src/data)
fv_layer(src/trips "the trip-closing screens" LINKS src/payables src/receivables src/reports src/forms/search src/forms/base src/data
  platform/textprint)
fv_layer(src/payables "accounts payable: payment modalities, their dialog, PIX keys and value lists, the cost line; the supplier advances"
  LINKS src/receivables src/reports platform/report src/banking src/forms/search src/forms/base src/data
  platform/shell platform/serial)
fv_layer(src/receivables "accounts receivable: the instalment generator, the collection-instruction dialogs, the goods-return wizard's seam, the settlements with their cheque reader and the promissory note"
  LINKS src/banking src/reports src/forms/search src/forms/base src/data platform/report platform/serial)
fv_layer(src/banking "bank accounts and their movements, the bank register, slip production per title (nosso número, the filling of the slip engine, the slip observation, storing, merging, e-mail, the outside slip component and its stand-in) and the approval of slip configurations with its divergence report; the e-mail notifications' composer and queue; the slip inconsistency list"
  LINKS src/reports src/forms/search src/forms/base src/data src/slipengine/boleto src/slipengine src/banking/json platform/report platform/vcl platform/db platform/shell
  platform/http platform/com)
fv_layer(src/banking/json "the JSON model, its text helpers and the column-to-JSON mapping entry"
  LINKS platform/vcl platform/db)
fv_layer(src/reports "the listings, the preview and the export of reports"
  LINKS platform/report platform/vcl platform/xls src/forms/base platform/shell)
fv_layer(src/forms/search "the search dialogs" LINKS src/forms/base src/data platform/vcl)
fv_layer(src/forms/base "the base forms, record dialogs, the error form; the filter criteria's reader"
  LINKS src/data platform/vcl platform/db)
fv_layer(src/data "the data module, the database and text routines, deployment settings"
  LINKS platform/db platform/vcl platform/lang platform/shell platform/pdf)
fv_layer(src/slipengine/boleto "the slips' page layouts" LINKS src/slipengine platform/report platform/shell)
fv_layer(src/slipengine "the bank-slip engine: the standard library and POSIX only")
fv_layer(src/webservices "the outside SOAP services' contracts, registered at load" LINKS platform/soap)

# What the system is built on (platform/README.md).
fv_layer(platform/lang "translations and the language dispatcher, the grid localizer" LINKS platform/vcl)
fv_layer(platform/vcl "forms, controls, grids and dialogs over Qt Widgets" LINKS platform/db)
fv_layer(platform/textprint "text printing on pre-printed forms" LINKS platform/report)
fv_layer(platform/report "banded reports: layout, preview, printer, PDF" LINKS platform/db platform/pdf)
fv_layer(platform/db "the client side of the database: connection, queries, fields, data sources"
  LINKS platform/dbserver)
fv_layer(platform/dbserver "the server: its SQL dialect and sessions over SQLite or PostgreSQL")
fv_layer(platform/serial "the serial port")
fv_layer(platform/http "the HTTP client")
fv_layer(platform/soap "the SOAP runtime's registries")
fv_layer(platform/shell "the desktop shell: folders, files, programs")
fv_layer(platform/pdf "splitting and merging PDF files, the TrueType subsets they embed")
fv_layer(platform/xls "spreadsheets")
fv_layer(platform/com "automation objects of outside components and the registry of their servers")
