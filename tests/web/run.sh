#!/usr/bin/env bash
# The browser tests: builds the browser version (tools/web.sh --build-only), installs the test
# driver from npm (puppeteer-core, using the Chromium on PATH, never downloading one) and plays the
# game in headless Chromium on a phone-sized touch screen.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/web.sh --build-only
cd tests/web
if [ ! -d node_modules/puppeteer-core ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
fi
exec node --test --test-concurrency=1 --test-reporter=spec .
