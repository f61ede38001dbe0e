#!/usr/bin/env bash
# The test command: installs what is missing, builds every lane and runs every
# test. Exits non-zero when any build or test fails.
#   native: Linux g++, GoogleTest, AddressSanitizer and UBSan   -> build/native
#   win32:  MinGW-w64 i686: Kelvarro.exe and its Windows tests  -> build/win32
#           The Windows tests run under 32-bit Wine in a win32 prefix. Where the
#           kernel cannot execute 32-bit code, they run instead as an x86_64
#           build of the same sources under 64-bit Wine           -> build/win64
#   cp932:  the Windows tests about code-page text and a Japanese scenario again,
#           in a second prefix of that build under ja_JP.UTF-8 (code page 932;
#           scripts/wine-cp932.sh)                 -> <that build>/world-cp932
#   deb:    kelvarro-cli's Debian package, built with debhelper, lintian-clean, installed
#           on this machine with apt-get, tried out and removed (scripts/deb.sh --test)
#                                                                  -> build/deb, out/deb
#   fuzz:   clang, libFuzzer, ASan and UBSan: each fuzz target runs briefly
#           and any finding fails the run (scripts/fuzz.sh)       -> build/fuzz
#   wow64:  the i686 programs and the shipped Kelvarro.exe of the release zip as
#           32-bit processes on 64-bit Windows under WoW64 Wine (scripts/wow64.sh)
#           -> build/wow64. Where the kernel runs 32-bit code: every Windows test
#           of build/win32 again, in a 64-bit prefix on this machine
#           (<build>/world-wow64); no guest. Where it does not: in an emulated
#           64-bit guest, cached in /var/cache/kelvarro-wow64;
#           KELVARRO_WOW64=smoke (default): a few scenarios on every run;
#           KELVARRO_WOW64=full: every Windows test program.
#           KELVARRO_WOW64=off: no WoW64 lane on either kind of machine.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc)

"$root/scripts/install-deps.sh" || exit 1

status=0
started=$SECONDS
step() { echo; echo "== $* (at $((SECONDS - started)) s)"; }
# Each lane's wall time, printed at the end: lane_begin <name> ... lane_end.
lane_times=()
lane_begin() { lane_name=$1; lane_started=$SECONDS; }
lane_end() { lane_times+=("$(printf '%-44s %5d s' "$lane_name" $((SECONDS - lane_started)))"); }
wow64_mode=${KELVARRO_WOW64:-smoke}
case "$wow64_mode" in smoke | full | off) ;; *) echo "KELVARRO_WOW64 must be smoke, full or off" >&2; exit 2 ;; esac
runs_32bit=0
"$root/scripts/can-run-wine32.sh" && runs_32bit=1
if [ "$wow64_mode" != off ] && [ $runs_32bit = 0 ]; then
  # Only where the kernel refuses 32-bit code does the WoW64 lane need its guest.
  # Its first build (mmdebstrap, its prefix) is mostly waiting on packages and
  # disk: it runs alongside the other lanes and is cached afterwards.
  mkdir -p build
  "$root/scripts/wow64-guest.sh" > build/wow64-guest.log 2>&1 </dev/null &
  guest_builder=$!
fi

step "native lane: configure and build"
lane_begin "native: build and tests"
if cmake -S . -B build/native -DCMAKE_BUILD_TYPE=Debug -DKELVARRO_SANITIZE=ON >/dev/null &&
   cmake --build build/native -j "$jobs"; then
  step "native lane: tests"
  ctest --test-dir build/native --output-on-failure || status=1
else
  status=1
fi
lane_end

step "Debian package: built, checked by lintian, installed, used and removed (scripts/deb.sh --test)"
lane_begin "deb: package, lintian, install, use, removal"
"$root/scripts/deb.sh" --test || status=1
lane_end

step "fuzz lane: every fuzz target for 15 seconds (clang, libFuzzer, ASan and UBSan)"
lane_begin "fuzz: build and every target 15 s"
"$root/scripts/fuzz.sh" 15 || status=1
lane_end

step "win32 lane: configure and build (i686)"
win32_built=0
lane_begin "win32: build (i686)"
if cmake -S . -B build/win32 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
         -DCMAKE_BUILD_TYPE=Release >/dev/null &&
   cmake --build build/win32 -j "$jobs"; then
  win32_built=1
else
  status=1
fi
lane_end

wine_build=build/win32
if [ $runs_32bit = 0 ]; then
  echo "This kernel cannot execute 32-bit code: the Windows tests run as an x86_64 build under 64-bit Wine."
  wine_build=build/win64
  step "win64 lane: configure and build (x86_64, for the Windows tests)"
  lane_begin "win64: build (x86_64)"
  if ! { cmake -S . -B build/win64 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake" \
               -DCMAKE_BUILD_TYPE=Release >/dev/null &&
         cmake --build build/win64 -j "$jobs"; }; then
    status=1
    wine_build=
  fi
  lane_end
elif [ $win32_built = 0 ]; then
  wine_build=
fi

if [ -n "$wine_build" ]; then
  step "Windows tests under Wine ($wine_build, a $(cat "$wine_build/wine-arch") prefix)"
  lane_begin "Windows tests ($wine_build, $(cat "$wine_build/wine-arch") prefix)"
  "$root/scripts/wine-session.sh" start "$wine_build"
  trap '"$root/scripts/wine-session.sh" stop "$wine_build"' EXIT
  # As in the WoW64 lane: a test program Wine failed to start runs once more.
  ctest --test-dir "$wine_build" --output-on-failure --repeat until-pass:2 || status=1
  "$root/scripts/wine-session.sh" stop "$wine_build"
  trap - EXIT
  lane_end

  step "code page 932 world: the code-page tests and the Japanese scenario under ja_JP.UTF-8 ($wine_build)"
  lane_begin "cp932 world ($wine_build)"
  "$root/scripts/wine-cp932.sh" "$wine_build" || status=1
  lane_end
fi

if [ "$wow64_mode" != off ] && [ $runs_32bit = 1 ]; then
  step "WoW64 lane: every Windows test of build/win32 and the shipped exe in a 64-bit prefix on this machine"
  lane_begin "WoW64 (host, 64-bit prefix)"
  if [ $win32_built = 1 ]; then
    KELVARRO_WOW64_ROAD=host "$root/scripts/wow64.sh" full || status=1
  else
    echo "The win32 build failed: no WoW64 lane."
    status=1
  fi
  lane_end
elif [ "$wow64_mode" != off ]; then
  step "WoW64 lane ($wow64_mode): the i686 programs and the shipped exe in the emulated 64-bit guest"
  lane_begin "WoW64 ($wow64_mode, emulated guest)"
  if wait "$guest_builder"; then
    "$root/scripts/wow64.sh" "$wow64_mode" || status=1
  else
    echo "The WoW64 guest could not be built; the end of build/wow64-guest.log:"
    tail -n 40 build/wow64-guest.log
    status=1
  fi
  lane_end
fi

echo
echo "Time of each lane:"
printf '  %s\n' "${lane_times[@]}"
echo "The test command took $((SECONDS - started)) s."
if [ $status -eq 0 ]; then echo "All builds and tests passed."; else echo "Some builds or tests FAILED."; fi
exit $status
