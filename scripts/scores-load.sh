#!/usr/bin/env bash
# The score server's load run (not part of the tests): on 127.0.0.1 only, bounded in
# time. A server on SQLite and one on a PostgreSQL cluster of the run's own (initdb in
# a temporary folder, as "nobody" when run as root) each get verified submissions for
# a fixed time; then a million scores are stored and the standings query is timed.
#   scripts/scores-load.sh [build-dir] [seconds] [connections]
# The server runs on 4 cores (taskset 0-3), the generator on the others.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
seconds="${2:-10}"
connections="${3:-32}"
today="2027-01-03"
pgbin=/usr/lib/postgresql/15/bin
work="$(mktemp -d /tmp/tessalune-load-XXXXXX)"
server_pid=""
as_pg=()
if [ "$(id -u)" = 0 ]; then
  chown 65534:65534 "$work"
  as_pg=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
fi

cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
  [ -f "$work/pg/PG_VERSION" ] && "${as_pg[@]}" "$pgbin/pg_ctl" -D "$work/pg" -m fast -w stop >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()'; }

start_server() { # start_server <db> ; sets port and server_pid
  port="$(free_port)"
  taskset -c 0-3 "$build/tessalune-scores" --db "$1" --port "$port" --today "$today" --threads 32 \
    --player-limit 0 --address-limit 0 2>"$work/server.log" &
  server_pid=$!
  for _ in $(seq 100); do
    curl -s -o /dev/null "http://127.0.0.1:$port/v1/daily/$today/Hexa" && return 0
    sleep 0.1
  done
  echo "the server did not start:" >&2; cat "$work/server.log" >&2; exit 1
}

stop_server() { kill "$server_pid"; wait "$server_pid" 2>/dev/null || true; server_pid=""; }

load() { # load <label> [generator options]
  local label="$1"; shift
  echo "== $label"
  taskset -c 4-15 "$build/tessalune-scores-load" --port "$port" --today "$today" --seconds "$seconds" \
    --connections "$connections" "$@" || true
}

# PostgreSQL: a cluster of the run's own.
pgport="$(free_port)"
"${as_pg[@]}" "$pgbin/initdb" -D "$work/pg" -A trust -U tessalune -E UTF8 --locale=C >/dev/null
printf "port = %s\nlisten_addresses = '127.0.0.1'\nunix_socket_directories = '%s'\nmax_connections = 200\nshared_buffers = 512MB\n" \
  "$pgport" "$work" >>"$work/pg/postgresql.conf"
"${as_pg[@]}" "$pgbin/pg_ctl" -D "$work/pg" -l "$work/pg.log" -w start >/dev/null
pgurl="postgresql://tessalune@127.0.0.1:$pgport/postgres"

sqlite_db="$work/scores.db"
for backend in sqlite postgresql; do
  db="$sqlite_db"; [ "$backend" = postgresql ] && db="$pgurl"
  start_server "$db"
  load "$backend: verified submissions, $connections connections, ${seconds}s" --tag "run-$backend"
  stop_server
done

# A million stored scores of one day and mode, then the standings query and a
# submission against them. Filled in bulk with the servers' own schema.
echo "== filling 1,000,000 scores per back-end"
# Scores 0..19999, each player in shard 0 (as migrated players are).
counts='INSERT INTO score_counts (day, mode, score, shard, n)
  SELECT day, mode, score, 0, COUNT(*) FROM scores WHERE day = 20821 AND mode = 1 AND player LIKE '"'fill-%'"' GROUP BY day, mode, score
  ON CONFLICT (day, mode, score, shard) DO UPDATE SET n = score_counts.n + excluded.n;
INSERT INTO score_blocks (day, mode, block, shard, n)
  SELECT day, mode, score / 128, 0, COUNT(*) FROM scores WHERE day = 20821 AND mode = 1 AND player LIKE '"'fill-%'"' GROUP BY day, mode, score / 128
  ON CONFLICT (day, mode, block, shard) DO UPDATE SET n = score_blocks.n + excluded.n;'
sqlite3 "$sqlite_db" "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000)
INSERT INTO scores (day, mode, player, name, score, at_us, shard)
  SELECT 20821, 1, printf('fill-%07d', i), 'Filler', (i * 7919) % 20000, i, 0 FROM n; $counts"
"${as_pg[@]}" "$pgbin/psql" -q -h 127.0.0.1 -p "$pgport" -U tessalune postgres -c "
INSERT INTO scores (day, mode, player, name, score, at_us, shard)
  SELECT 20821, 1, 'fill-' || lpad(i::text, 7, '0'), 'Filler', (i::bigint * 7919) % 20000, i, 0 FROM generate_series(1, 1000000) i;
$counts
ANALYZE;"
for backend in sqlite postgresql; do
  db="$sqlite_db"; [ "$backend" = postgresql ] && db="$pgurl"
  start_server "$db"
  load "$backend: standings (top ten and a rank) at 1M scores" --get --mode Hexa --player fill-0500000
  load "$backend: verified submissions at 1M scores" --mode Hexa --tag "big-$backend"
  stop_server
done
