# A private PostgreSQL server for the tests: a cluster in a temporary folder, reached only through a
# Unix socket in that folder, stopped and removed by fv_pg_stop (call it from a trap). Sourced, not run.
#
# fv_pg_start exports the connection settings the tests read: FV_TEST_POSTGRESQL (a connection string
# naming the server's maintenance database, where tests create databases of their own) and the usual
# PGHOST, PGPORT, PGUSER and PGDATABASE; and, for a test that makes a server of its own to stop and
# start (which the shared one must never be), FV_PG_BIN and FV_PG_ACCOUNT (the account the server's
# programs run under, empty when not root).

FV_PG_BIN=${FV_PG_BIN:-/usr/lib/postgresql/15/bin}
FV_PG_DIR=""
FV_PG_AS=()

# initdb refuses to run as root: the cluster then belongs to the server's own account, which the
# Debian package creates.
_fv_pg_account() {
  FV_PG_AS=()
  if [ "$(id -u)" -ne 0 ]; then
    return 0
  fi
  local account=${FV_PG_ACCOUNT:-postgres}
  if ! id -u "$account" >/dev/null 2>&1; then
    echo "Running as root, and there is no account '$account' to run the test server under (set FV_PG_ACCOUNT)." >&2
    return 1
  fi
  FV_PG_AS=(runuser -u "$account" --)
}

fv_pg_start() {
  if [ ! -x "$FV_PG_BIN/initdb" ] || [ ! -x "$FV_PG_BIN/pg_ctl" ]; then
    echo "PostgreSQL's server programs are not in $FV_PG_BIN (set FV_PG_BIN)." >&2
    return 1
  fi
  _fv_pg_account || return 1
  FV_PG_DIR=$(mktemp -d "${TMPDIR:-/tmp}/fv-pg.XXXXXX") || return 1
  chmod 700 "$FV_PG_DIR"
  if [ ${#FV_PG_AS[@]} -gt 0 ]; then
    chown "${FV_PG_AS[2]}" "$FV_PG_DIR"
  fi
  # the cluster is thrown away at the end: nothing is worth a sync to the disk
  if ! "${FV_PG_AS[@]}" "$FV_PG_BIN/initdb" -D "$FV_PG_DIR/data" -U fv -A trust -E UTF8 --locale=C.UTF-8 \
    --no-sync >"$FV_PG_DIR/initdb.log" 2>&1; then
    cat "$FV_PG_DIR/initdb.log" >&2
    return 1
  fi
  if ! "${FV_PG_AS[@]}" "$FV_PG_BIN/pg_ctl" -D "$FV_PG_DIR/data" -l "$FV_PG_DIR/server.log" -w -t 60 \
    -o "-c listen_addresses='' -k $FV_PG_DIR -p 5432 -c fsync=off -c synchronous_commit=off \
-c full_page_writes=off -c max_connections=120 -c shared_buffers=64MB" start >/dev/null; then
    cat "$FV_PG_DIR/server.log" >&2
    return 1
  fi
  export PGHOST=$FV_PG_DIR PGPORT=5432 PGUSER=fv PGDATABASE=postgres
  export FV_PG_BIN
  export FV_PG_ACCOUNT=${FV_PG_AS[2]:-}
  export FV_TEST_POSTGRESQL="postgresql:///postgres?host=$FV_PG_DIR&port=5432&user=fv"
  echo "PostgreSQL test server on $FV_PG_DIR"
}

fv_pg_stop() {
  if [ -z "$FV_PG_DIR" ] || [ ! -d "$FV_PG_DIR" ]; then
    return 0
  fi
  if [ -f "$FV_PG_DIR/data/postmaster.pid" ]; then
    "${FV_PG_AS[@]}" "$FV_PG_BIN/pg_ctl" -D "$FV_PG_DIR/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$FV_PG_DIR"
  FV_PG_DIR=""
  unset PGHOST PGPORT PGUSER PGDATABASE FV_TEST_POSTGRESQL FV_PG_ACCOUNT
}
