#!/bin/sh
# Frames per second of the game's scenes under a virtual screen, per graphics
# quality, with a bare lit scene as the machine's reference, and the resident
# memory of each run. Software OpenGL with two raster threads at 1280x720 by
# default, as on a machine without a GPU.
#
#   bench/fps.sh [build dir] [frames]
#
# Each run starts from a fresh data folder whose stored settings give the
# quality (GraphicQuality, GraphicShadow and GraphicTraffic all at the level);
# "first-run" leaves them unset, so the game picks them as on a first start.
set -eu
BUILD=${1:-build/release}
FRAMES=${2:-400}
RONDA="$BUILD/app/ronda"
[ -x "$RONDA" ] || { echo "no $RONDA; build first" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "needs xvfb-run" >&2; exit 2; }
command -v sqlite3 >/dev/null || { echo "needs sqlite3" >&2; exit 2; }
: "${LP_NUM_THREADS:=2}"
export LP_NUM_THREADS SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
SIZE=${RONDA_BENCH_SIZE:-1280x720}
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

# run <label> <scene> <quality|first-run>
run() {
  dir="$TMP/$1"
  mkdir -p "$dir"
  if [ "$3" = first-run ]; then
    # The start scene makes the first-run choice; the scene after it uses it.
    xvfb-run -a -s "-screen 0 ${SIZE}x24" "$RONDA" --data-dir "$dir" --windowed "$SIZE" --scene start \
      --frames 5 >/dev/null 2>&1 || true
  else
    sqlite3 "$dir/settings.db" "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;
      INSERT INTO prefs VALUES('FirstTimeInitialize',1),('GraphicQuality',$3),('GraphicShadow',$3),
      ('GraphicTraffic',$3),('GraphicResolution',0);"
  fi
  line=$(xvfb-run -a -s "-screen 0 ${SIZE}x24" "$RONDA" --data-dir "$dir" --windowed "$SIZE" --scene "$2" \
    --frames "$FRAMES" --bench 2>/dev/null | grep '^BENCH' || echo "BENCH failed")
  printf '%-14s %-10s %s\n' "$2" "$3" "${line#BENCH }"
}

# The machine may be shared: its load goes with the figures.
echo "load before: $(uptime)"
echo "scene          quality    result (LP_NUM_THREADS=$LP_NUM_THREADS, $SIZE, $FRAMES frames)"
run bare bare first-run
for scene in start garage_scene city_1_scene; do
  run "$scene-first" "$scene" first-run
  for q in 0 1 2; do run "$scene-$q" "$scene" "$q"; done
done
run bare-again bare first-run
echo "load after: $(uptime)"
