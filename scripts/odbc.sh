#!/usr/bin/env bash
# Writes an odbcinst.ini that registers the MariaDB driver under the name the
# connection strings use. Usage: odbc.sh FOLDER
set -euo pipefail
DIR=$1
mkdir -p "$DIR"
DRIVER=$(dpkg -L odbc-mariadb 2>/dev/null | grep -m1 'libmaodbc.so$' || echo /usr/lib/x86_64-linux-gnu/odbc/libmaodbc.so)
want="[MySQL ODBC 3.51 Driver]
Description=MariaDB Connector/ODBC
Driver=$DRIVER
Threading=0
"
if [ ! -f "$DIR/odbcinst.ini" ] || [ "$(cat "$DIR/odbcinst.ini")" != "$want" ]; then
  printf '%s' "$want" > "$DIR/odbcinst.ini"
fi
[ -f "$DIR/odbc.ini" ] || : > "$DIR/odbc.ini"
