#!/usr/bin/env bash
# The browser test (scripts/web.sh test): run.sh <site folder> <cache folder> [script];
# scripts/web.sh measure runs measure.mjs the same way.
# puppeteer-core comes from npm at the locked version, once, into the cache.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
site="$1"
npm_dir="$2/npm"
[ -f "$site/index.html" ] || { echo "web test: no page in $site" >&2; exit 1; }

if ! cmp -s "$here/package-lock.json" "$npm_dir/package-lock.json" || [ ! -d "$npm_dir/node_modules/puppeteer-core" ]; then
  echo "web test: installing puppeteer-core from npm"
  rm -rf "$npm_dir"
  mkdir -p "$npm_dir"
  cp "$here/package.json" "$here/package-lock.json" "$npm_dir/"
  (cd "$npm_dir" && timeout 300 npm ci --no-audit --no-fund --ignore-scripts --loglevel=error) ||
    { echo "web test: npm ci failed (is the npm registry reachable?)" >&2; exit 1; }
fi
script="${3:-browser_test.mjs}"
cp "$here/$script" "$npm_dir/"
# The whole run has a limit (a pass takes about three minutes), so a hung browser
# cannot stall CI.
timeout -k 10 480 node "$npm_dir/$script" "$site"
