#!/bin/sh
# The init of the WoW64 guest (installed by scripts/wow64-guest.sh as
# /sbin/kelvarro-init). It mounts the system folders and the host's two 9p
# shares: "kelvarro_run" (the run folder: the job's settings, results, logs)
# at /kelvarro, and "kelvarro_src" (the work tree) at the path the
# run folder's file src-path names, the same path as on the host, so that the
# build's own paths hold in the guest. It runs scripts/wow64-job.sh from the
# work tree, keeps its exit code and output in the run folder, and powers off.
PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
export PATH
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
mkdir -p /dev/pts /dev/shm
mount -t devpts devpts /dev/pts
mount -t tmpfs tmpfs /dev/shm
mount -t tmpfs tmpfs /tmp
mount -t tmpfs tmpfs /run
hostname kelvarro-guest
modprobe 9pnet_virtio
modprobe 9p
options=trans=virtio,version=9p2000.L,msize=512000,cache=loose
mkdir -p /kelvarro
if mount -t 9p -o "$options" kelvarro_run /kelvarro; then
  src=$(cat /kelvarro/src-path)
  mkdir -p "$src"
  if mount -t 9p -o "$options" kelvarro_src "$src"; then
    echo "kelvarro-init: running the job" > /dev/console
    /bin/bash "$src/scripts/wow64-job.sh" > /kelvarro/job.log 2>&1
    echo $? > /kelvarro/job-exit-code
    echo "kelvarro-init: job ended with $(cat /kelvarro/job-exit-code)" > /dev/console
  else
    echo "kelvarro-init: cannot mount the work tree at $src" > /dev/console
  fi
  sync
  umount "$src" 2>/dev/null
  umount /kelvarro
else
  echo "kelvarro-init: cannot mount the run folder" > /dev/console
fi
sync
mount -o remount,ro / 2>/dev/null
sync
echo o > /proc/sysrq-trigger
sleep 30
