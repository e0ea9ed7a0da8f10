#!/usr/bin/env bash
# Opens TAVRIN.EXE in a DOSBox window, for a person at a display. DOSBox gets
# a scratch folder as drive C: with a copy of TAVRIN.EXE and a CHKDSK.BAT
# stand-in, so nothing of yours is touched; the folder is removed afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v dosbox >/dev/null || {
  echo "DOSBox is missing: apt-get install dosbox" >&2
  exit 1
}
[ -f build/dos/TAVRIN.EXE ] || { cmake -S . -B build >/dev/null && cmake --build build -j "$(nproc)" >/dev/null; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp build/dos/TAVRIN.EXE "$scratch/"
printf '@ECHO OFF\r\nECHO (CHKDSK would check the disk now.)\r\n' > "$scratch/CHKDSK.BAT"
cat > "$scratch/TRY.CONF" <<CONF
[autoexec]
mount c "$scratch"
c:
echo TAVRIN.EXE is on drive C:, with CHKDSK.BAT standing in for CHKDSK.
echo Try: TAVRIN ?   TAVRIN   TAVRIN O   TAVRIN 5    (EXIT closes the window)
CONF
dosbox -conf "$scratch/TRY.CONF"
