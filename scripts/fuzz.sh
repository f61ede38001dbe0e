#!/usr/bin/env bash
# Coverage-guided fuzzing of what Kelvarro reads from other programs and of
# the files it writes for them (libFuzzer, with ASan, LeakSanitizer and UBSan).
#   scripts/fuzz.sh [SECONDS [TARGET...]]     default: 180 seconds for each target
# Builds the fuzz lane (clang) in build/fuzz, makes each target's seed corpus
# from the project's fixtures, and runs the targets one after the other.
# Prints per target the executions, executions per second, coverage and any
# finding with its reproducer; exits non-zero when there is a finding.
# FUZZ_MAX_RUNS=N also stops each target after N executions.
# A reproducer runs again with: build/fuzz/fuzz/fuzz_<target> <file>
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root" || exit 1
seconds=${1:-180}
shift || true
all_targets=(cnoconfig launchcommand writers valuedecode import regfile dvbv5reader channelsreader vdrreader zapreader)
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
max_len() {  # long enough for names of thousands of characters and runs of channels
  case $1 in writers | import) echo "-max_len=20000" ;; regfile) echo "-max_len=32768" ;; *) echo "" ;; esac
}

status=0
for target in "${targets[@]}"; do
  binary=$build/fuzz/fuzz_$target
  [ -x "$binary" ] || { echo "$target: no such fuzz target"; status=1; continue; }
  seeds=$build/seeds/$target corpus=$build/corpus/$target findings=$build/findings log=$build/logs/$target.log
  rm -rf "$seeds"
  mkdir -p "$seeds" "$corpus" "$findings" "$(dirname "$log")"
  make_seeds "$target" "$seeds" || { echo "$target: seeds cannot be made"; status=1; continue; }
  dict=()
  [ -f "fuzz/dict/$target.dict" ] && dict=(-dict="fuzz/dict/$target.dict")
  runs=()
  [ -n "${FUZZ_MAX_RUNS:-}" ] && runs=(-runs="$FUZZ_MAX_RUNS")

  echo
  echo "== fuzz $target: $seconds s (log $log)"
  # shellcheck disable=SC2046
  "$binary" -max_total_time="$seconds" "${runs[@]}" -print_final_stats=1 -timeout=60 -rss_limit_mb=4096 \
            -artifact_prefix="$findings/$target-" "${dict[@]}" $(max_len "$target") "$corpus" "$seeds" >"$log" 2>&1
  rc=$?

  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  per_second=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  status_line=$(grep -E '^#[0-9]+' "$log" | tail -n 1)
  [ -n "$executions" ] || executions=$(sed -E -n 's/^#([0-9]+).*/\1/p' <<<"$status_line")
  [ -n "$per_second" ] || per_second=$(sed -E -n 's/.*exec\/s: ([0-9]+).*/\1/p' <<<"$status_line")
  coverage=$(sed -E -n 's/.*(cov: [0-9]+ ft: [0-9]+).*/\1/p' <<<"$status_line")
  echo "$target: ${executions:-0} executions, ${per_second:-0} exec/s, ${coverage:-no coverage}"
  if [ $rc -ne 0 ]; then
    status=1
    reproducer=$(sed -n 's/.*Test unit written to //p' "$log" | tail -n 1)
    echo "$target: FINDING (exit $rc):"
    grep -E -m 3 'property broken|ERROR: |runtime error|SUMMARY' "$log" | sed 's/^/    /'
    echo "    reproducer: ${reproducer:-none written (see the log)}"
  else
    echo "$target: no finding"
  fi
done

echo
if [ $status -eq 0 ]; then echo "Fuzzing found nothing."; else echo "Fuzzing FOUND problems (see above)."; fi
exit $status
