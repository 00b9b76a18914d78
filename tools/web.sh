#!/usr/bin/env bash
# Builds the browser version of the game into build-web/site/ (its index.html is the game) and
# serves it on http://localhost:8080. Installs what it needs, like the other scripts here.
#   bash tools/web.sh                 build, then serve on port 8080
#   bash tools/web.sh --port N        serve on port N
#   bash tools/web.sh --build-only    build without serving
# The libraries the browser version links are built from Debian's source packages once, into
# build-web/deps/, and reused by later builds.
set -euo pipefail
cd "$(dirname "$0")/.."

port=8080
serve=1
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) serve=0 ;;
    --port) port="${2:?--port needs a number}"; shift ;;
    --port=*) port="${1#--port=}" ;;
    -h|--help) sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option '$1' (try --help)" >&2; exit 2 ;;
  esac
  shift
done
case "$port" in ''|*[!0-9]*) echo "web.sh: --port needs a number, not '$port'" >&2; exit 2 ;; esac

bash tools/install-deps.sh
bash web/install-web-deps.sh

# The art pack comes from the native build.
cmake -S . -B build > /dev/null
cmake --build build -j"$(nproc)" --target placeholder_assets

jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
export WEB_JOBS="$jobs"
# Debian's emscripten finds its JavaScript tools among Debian's node modules.
export NODE_PATH=/usr/share/nodejs
bash web/build-deps.sh build-web/deps
emcmake cmake -S web -B build-web/game -DFIVECASES_WEB_DEPS="$PWD/build-web/deps/prefix" > build-web/configure.log 2>&1 ||
  { cat build-web/configure.log >&2; exit 1; }
cmake --build build-web/game -j"$jobs"

python3 web/make_site.py --program build-web/game --assets build/assets --manifest assets/manifest.txt \
  --font /usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf --page web --out build-web/site
echo "web: the game is in build-web/site/"

[ "$serve" -eq 1 ] || exit 0
exec python3 web/serve.py build-web/site --port "$port"
