# The company of a case on the embedded engine, as the program finds it through the registry export
# and the server list, and what the database holds afterwards. Sourced by the cases.

# Makes the application folder with its registry export and server list, and company 01 with the
# given mkcompany options; sets COMPANY to its database file.
make_company() {
  local app="$CASE_DIR/app" server="$CASE_DIR/contavo"
  mkdir -p "$app" "$server"
  printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Tarvex\\Contavo2021]\r\n"Directorio"="%s"\r\n' \
    "$app" >"$app/registry.reg"
  printf '%s\r\n' "$server" >"$app/SERVIDORES.cfg"
  export CONTAVO_REGISTRY="$app/registry.reg"
  COMPANY=$("$MKCOMPANY" "$server" 01 "$@") || fail "mkcompany failed"
}

# Runs SQL on a database through the embedded engine; fails the case when it cannot open it.
sql() {
  isql-fb -q -b -user SYSDBA "$1" || fail "isql-fb could not run on $1"
}

# "code count" lines of the stored pictures, ordered by code.
stored_pictures() {
  sql "$1" <<'SQL' | awk 'NF == 2 && $1 ~ /^A[0-9]+$/ { print $1, $2 }'
SET HEADING OFF;
SELECT ARTI_COD, COUNT(*) FROM FOTOS_ARTICULO GROUP BY ARTI_COD ORDER BY ARTI_COD;
SQL
}

# The database opens right away and its pages pass the engine's full validation.
expect_clean_database() {
  local report
  sql "$1" <<<'SELECT COUNT(*) FROM RDB$DATABASE;' >/dev/null
  report=$(gfix -v -full -user SYSDBA "$1" 2>&1) || fail "$2: validation failed: $report"
  [ -z "$report" ] || fail "$2: validation reports: $report"
}
