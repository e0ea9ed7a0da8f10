#!/usr/bin/env bash
# Start-up of the host program against /bin/true, and the length of the exit
# pause. Needs hyperfine (installed when missing) and a built build/tavrin.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v hyperfine >/dev/null || {
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq hyperfine >/dev/null
}
[ -x build/tavrin ] || { cmake -S . -B build >/dev/null && cmake --build build -j "$(nproc)" >/dev/null; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp build/tavrin "$work/tavrin"
: > "$work/TAVRIN.EXE"

echo "No-pause run (a refused tail) against /bin/true:"
hyperfine -N --warmup 50 --runs 2000 --output=null --export-json "$work/start.json" \
  "/bin/true" "$work/tavrin 8" -i >/dev/null 2>&1
python3 - "$work/start.json" <<'PY'
import json, sys
true, tavrin = json.load(open(sys.argv[1]))["results"]
ratio = tavrin["median"] / true["median"]
print(f"  /bin/true {true['median'] * 1e6:.0f} us, tavrin {tavrin['median'] * 1e6:.0f} us "
      f"(median), ratio {ratio:.3f} (goal at most 1.10)")
PY

echo "Paused run (the help screen):"
hyperfine -N --runs 10 --output=null --export-json "$work/pause.json" "$work/tavrin ?" >/dev/null 2>&1
python3 - "$work/pause.json" <<'PY'
import json, sys
run = json.load(open(sys.argv[1]))["results"][0]
print(f"  median {run['median']:.4f} s: {(run['median'] - 1.5) * 1e3:.2f} ms past 1.5 s (goal at most 10 ms)")
PY
