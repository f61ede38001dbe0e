#!/usr/bin/env bash
# Coverage-guided fuzzing of what Kelvarro reads from other programs and of
# the files it writes for them (libFuzzer, with ASan, LeakSanitizer and UBSan).
#   scripts/fuzz.sh [--jobs N] [--fold] [SECONDS [TARGET...]]   default: 180 seconds for each target
# Builds the fuzz lane (clang) in build/fuzz, makes each target's seed corpus
# from the project's fixtures, and runs the targets, one after the other or
# N at a time (--jobs N). Each run starts from the seeds, the corpus kept in
# the repository (fuzz/corpus/<target>, only read) and what earlier runs on
# this machine found (build/fuzz/corpus/<target>, where new inputs go).
# Prints per target the executions, executions per second, coverage, corpus
# and any finding with its reproducer; exits non-zero when there is a finding.
# --fold: after a target's run without a finding, merges the kept corpus and
# the new inputs into a minimised fuzz/corpus/<target> (libFuzzer -merge=1:
# only inputs that add coverage beyond the seeds and each other; see
# fold_corpus) and empties build/fuzz/corpus/<target>; commit fuzz/corpus
# afterwards. SECONDS 0 folds without fuzzing. The inputs of earlier findings
# (fuzz/regressions/<target>) go with the seeds into every run.
# FUZZ_MAX_RUNS=N also stops each target after N executions.
# A reproducer runs again with: build/fuzz/fuzz/fuzz_<target> <file>
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root" || exit 1
jobs=1 fold=0
while [ $# -gt 0 ]; do
  case $1 in
    --jobs) jobs=${2:?--jobs needs a number}; shift 2 ;;
    --fold) fold=1; shift ;;
    *) break ;;
  esac
done
seconds=${1:-180}
shift || true
all_targets=(cnoconfig launchcommand writers valuedecode import regfile dvbv5reader channelsreader listreaders vdrreader zapreader)
targets=("${@:-${all_targets[@]}}")
build=build/fuzz

"$root/scripts/install-deps.sh" || exit 1
echo "== fuzz lane: configure and build ($build, clang)"
if ! { CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVARRO_FUZZ=ON >/dev/null &&
       cmake --build "$build" -j "$(nproc)" --target kelvarro_fuzzers; }; then
  echo "The fuzz lane does not build."
  exit 1
fi

seedmaker=$build/fuzz/fuzz_seedmaker
make_seeds() {  # <target> <folder>
  case $1 in
    writers) "$seedmaker" writers "$2" channellist/viewer/testdata/*.reg testing/e2e/testdata/*.reg demo/sample-scan.reg ;;
    cnoconfig)  # every file of these folders, the golden files' subfolders too
      local files
      mapfile -t files < <(find demo/cno channellist/tests/testdata testing/e2e/testdata/golden -type f | sort)
      "$seedmaker" cnoconfig "$2" "${files[@]}" ;;
    launchcommand) "$seedmaker" launchcommand "$2" ;;
    valuedecode) "$seedmaker" valuedecode "$2" ;;
    import) "$seedmaker" import "$2" channellist/viewer/testdata/*.reg testing/e2e/testdata/*.reg demo/sample-scan.reg ;;
    regfile)  # the registry files themselves, named after their paths
      for f in channellist/viewer/testdata/*.reg testing/e2e/testdata/*.reg demo/sample-scan.reg; do cp "$f" "$2/${f//\//_}"; done ;;
    dvbv5reader)  # the project's dvbv5 files and a few of the community's collection
      cp channellist/tests/testdata/*-scan.conf channellist/tests/testdata/*-channels.conf "$2/"
      for f in /usr/share/dvb/dvb-c/de-Kabel_BW /usr/share/dvb/dvb-t/de-Berlin /usr/share/dvb/dvb-t/au-Goulburn-Rocky_Hill \
               /usr/share/dvb/dvb-t/es-Cadiz /usr/share/dvb/dvb-t/au-Adelaide /usr/share/dvb/dvb-t/de-All \
               /usr/share/dvb/dvb-t/ee-All; do [ -f "$f" ] && cp "$f" "$2/"; done ;;
    listreaders)  # the golden files of the window's formats, each behind the byte that chooses its reader
      local f n
      for f in testing/e2e/testdata/golden/*.* testing/e2e/testdata/golden/*/*.* channellist/tests/testdata/example.* \
               channellist/tests/testdata/5999.ini; do
        case ${f,,} in *.tpl) n=0 ;; *.reg) n=1 ;; *.ini) n=2 ;; *.csv) n=3 ;; *) continue ;; esac
        { printf "\\$(printf %03o "$n")"; cat "$f"; } >"$2/${f//\//_}"
      done ;;
    channelsreader)
      cp channellist/tests/testdata/*-initial.conf "$2/"
      for f in /usr/share/dvb/dvb-legacy/dvb-c/de-Kabel_BW /usr/share/dvb/dvb-legacy/dvb-t/de-Berlin \
               /usr/share/dvb/dvb-legacy/dvb-t/at-All /usr/share/dvb/dvb-legacy/dvb-t/ke-Nairobi; do
        [ -f "$f" ] && cp "$f" "$2/legacy-${f##*/}"
      done ;;
    vdrreader)  # VDR's example files, and dvb-format-convert's VDR lines of the project's dvbv5 files
      for f in "${KELVARRO_DEBIAN_SAMPLES:-/var/cache/kelvarro-samples}"/vdr/usr/share/vdr/channels.conf-examples/*; do
        [ -f "$f" ] && cp "$f" "$2/"
      done
      for f in channellist/tests/testdata/*-channels.conf /usr/share/dvb/dvb-t/es-Sevilla; do
        [ -f "$f" ] && dvb-format-convert -I DVBV5 -O VDR "$f" "$2/vdr-${f##*/}" >/dev/null 2>&1
      done ;;
    zapreader)  # dvb-format-convert's zap lines of the project's dvbv5 files, both kinds
      dvb-format-convert -I DVBV5 -O ZAP -s DVBC/ANNEX_A channellist/tests/testdata/cable-channels.conf \
        "$2/zap-cable" >/dev/null 2>&1
      dvb-format-convert -I DVBV5 -O ZAP -s DVBT channellist/tests/testdata/antenna-channels.conf \
        "$2/zap-antenna" >/dev/null 2>&1
      [ -f /usr/share/dvb/dvb-t/es-Sevilla ] &&
        dvb-format-convert -I DVBV5 -O ZAP -s DVBT /usr/share/dvb/dvb-t/es-Sevilla "$2/zap-es-Sevilla" >/dev/null 2>&1
      true ;;
  esac
}
# Inputs of earlier findings (fuzz/regressions/<target>), run again with the
# seeds on every run.
add_regressions() {  # <target> <folder>
  [ -d "fuzz/regressions/$1" ] && cp fuzz/regressions/"$1"/* "$2/"
  return 0
}
max_len() {  # long enough for names of thousands of characters and runs of channels
  case $1 in writers | import) echo "-max_len=20000" ;; regfile) echo "-max_len=32768" ;; *) echo "" ;; esac
}
# "<files> files, <KiB> KiB" of a folder.
corpus_size() {
  local files bytes
  files=$(find "$1" -type f 2>/dev/null | wc -l)
  bytes=$(find "$1" -type f -printf '%s\n' 2>/dev/null | awk '{ s += $1 } END { print s + 0 }')
  echo "$files files, $(((bytes + 1023) / 1024)) KiB"
}

# Folds what the runs found into the repository's corpus of <target>, kept
# small: first every input that reaches code no smaller one reaches (edges
# alone, -use_counters=0), then those of at most 2 KiB that add features of
# their own (hit counts too). The seeds go first into each merge, so that only
# inputs adding coverage beyond them are kept, and are taken out afterwards.
fold_corpus() {  # <target> <binary> <seeds> <new> <kept> <log>
  local target=$1 binary=$2 seeds=$3 new=$4 kept=$5 log=$6
  local work=$build/fold/$target
  rm -rf "$work" && mkdir -p "$work/merged" "$work/small" "$kept"
  cp "$seeds"/* "$work/merged/" 2>/dev/null
  find "$kept" "$new" -type f -size -2049c -exec cp {} "$work/small/" \;
  # shellcheck disable=SC2046
  if ! { "$binary" -merge=1 -use_counters=0 -timeout=60 -rss_limit_mb=4096 $(max_len "$target") \
           "$work/merged" "$kept" "$new" &&
         "$binary" -merge=1 -timeout=60 -rss_limit_mb=4096 $(max_len "$target") "$work/merged" "$work/small"; } \
       >>"$log" 2>&1; then
    echo "$target: the corpus cannot be folded (see $log)"
    return 1
  fi
  local seed
  for seed in "$seeds"/*; do rm -f "$work/merged/${seed##*/}"; done
  rm -rf "$kept" && mv "$work/merged" "$kept" && rm -rf "$work" "$new" && mkdir -p "$new"
  echo "$target: folded into $kept: $(corpus_size "$kept")"
}

# One target's run; its report goes to standard output.
run_target() {  # <target>
  local target=$1
  local binary=$build/fuzz/fuzz_$target
  [ -x "$binary" ] || { echo "$target: no such fuzz target"; return 1; }
  local seeds=$build/seeds/$target new=$build/corpus/$target kept=fuzz/corpus/$target findings=$build/findings
  local log=$build/logs/$target.log
  rm -rf "$seeds"
  mkdir -p "$seeds" "$new" "$findings" "$(dirname "$log")"
  [ "$seconds" = 0 ] || : >"$log"
  { make_seeds "$target" "$seeds" && add_regressions "$target" "$seeds"; } ||
    { echo "$target: seeds cannot be made"; return 1; }
  local corpora=("$new" "$seeds")
  [ -d "$kept" ] && corpora=("$new" "$kept" "$seeds")
  if [ "$seconds" = 0 ]; then
    [ $fold -eq 1 ] && fold_corpus "$target" "$binary" "$seeds" "$new" "$kept" "$log"
    return
  fi
  local dict=() runs=()
  [ -f "fuzz/dict/$target.dict" ] && dict=(-dict="fuzz/dict/$target.dict")
  [ -n "${FUZZ_MAX_RUNS:-}" ] && runs=(-runs="$FUZZ_MAX_RUNS")

  echo "== fuzz $target: $seconds s (log $log)"
  # shellcheck disable=SC2046
  "$binary" -max_total_time="$seconds" "${runs[@]}" -print_final_stats=1 -timeout=60 -rss_limit_mb=4096 \
            -artifact_prefix="$findings/$target-" "${dict[@]}" $(max_len "$target") "${corpora[@]}" >"$log" 2>&1
  local rc=$?

  local executions per_second status_line coverage
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  per_second=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  status_line=$(grep -E '^#[0-9]+' "$log" | tail -n 1)
  [ -n "$executions" ] || executions=$(sed -E -n 's/^#([0-9]+).*/\1/p' <<<"$status_line")
  [ -n "$per_second" ] || per_second=$(sed -E -n 's/.*exec\/s: ([0-9]+).*/\1/p' <<<"$status_line")
  coverage=$(sed -E -n 's/.*(cov: [0-9]+ ft: [0-9]+).*/\1/p' <<<"$status_line")
  echo "$target: ${executions:-0} executions, ${per_second:-0} exec/s, ${coverage:-no coverage}"
  echo "$target: corpus kept $(corpus_size "$kept"), new $(corpus_size "$new")"
  if [ $rc -ne 0 ]; then
    local reproducer
    reproducer=$(sed -n 's/.*Test unit written to //p' "$log" | tail -n 1)
    echo "$target: FINDING (exit $rc):"
    grep -E -m 3 'property broken|ERROR: |runtime error|SUMMARY' "$log" | sed 's/^/    /'
    echo "    reproducer: ${reproducer:-none written (see the log)}"
    return 1
  fi
  echo "$target: no finding"
  if [ $fold -eq 1 ]; then fold_corpus "$target" "$binary" "$seeds" "$new" "$kept" "$log" || return 1; fi
}

status=0
mkdir -p "$build/logs"
if [ "$jobs" -le 1 ]; then
  for target in "${targets[@]}"; do
    echo
    run_target "$target" || status=1
  done
else
  # N targets at a time; each report is printed whole once its target ends.
  for target in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
    rm -f "$build/logs/$target.status"
    { run_target "$target"; echo $? >"$build/logs/$target.status"; } >"$build/logs/$target.report" 2>&1 &
  done
  wait
  for target in "${targets[@]}"; do
    [ "$(cat "$build/logs/$target.status" 2>/dev/null)" = 0 ] || status=1
    echo
    cat "$build/logs/$target.report"
  done
fi

echo
if [ $status -eq 0 ]; then echo "Fuzzing found nothing."; else echo "Fuzzing FOUND problems (see above)."; fi
exit $status
