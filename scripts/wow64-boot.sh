#!/usr/bin/env bash
# wow64-boot.sh <guest folder> <run folder> <time limit in seconds> [--keep]
# Boots the WoW64 guest (made by scripts/wow64-guest.sh) under qemu-system-x86_64
# (TCG: no KVM needed) with the run folder and this work tree shared over 9p; the
# guest's init runs scripts/wow64-job.sh with the run folder's job.env and powers off.
# Writes go to a throw-away overlay of the disk unless --keep is given. A guest
# that is still running after the time limit is ended. The console goes to
# <run folder>/console.log. Exits with the job's exit code; 124 when the guest
# was ended for the time limit, 125 when it ended without a job exit code.
set -uo pipefail
guest=$1
run=$(cd "$2" && pwd)
limit=$3
keep=${4:-}
root=$(cd "$(dirname "$0")/.." && pwd)

echo "$root" > "$run/src-path"
rm -f "$run/job-exit-code" "$run/console.log"
snapshot=on
[ "$keep" = --keep ] && snapshot=off
# -cpu max makes the guest kernel fault on the first return to 32-bit code.
timeout -k 15 "$limit" qemu-system-x86_64 \
  -nodefaults -no-user-config -display none -no-reboot \
  -accel tcg,thread=multi -smp 2 -m "${KELVARRO_WOW64_MEMORY:-4096}" \
  -cpu qemu64,+ssse3,+sse4.1,+sse4.2,+popcnt \
  -kernel "$guest/vmlinuz" -initrd "$guest/initrd.img" \
  -append "root=/dev/vda rw console=ttyS0 quiet init=/sbin/kelvarro-init panic=1" \
  -drive "file=$guest/disk.img,format=raw,if=virtio,snapshot=$snapshot" \
  -virtfs "local,path=$run,mount_tag=kelvarro_run,security_model=none,id=run" \
  -virtfs "local,path=$root,mount_tag=kelvarro_src,security_model=none,id=src" \
  -serial "file:$run/console.log" </dev/null
qemu=$?
if [ $qemu -eq 124 ] || [ $qemu -eq 137 ]; then
  echo "wow64: the guest was still running after $limit s and was ended." >&2
  exit 124
fi
if [ ! -s "$run/job-exit-code" ]; then
  echo "wow64: the guest ended (qemu exit $qemu) without the job's exit code." >&2
  exit 125
fi
exit "$(cat "$run/job-exit-code")"
