#!/usr/bin/env bash
# Exits 0 when this machine can run 32-bit Wine: some kernels (and virtual
# machines) refuse to execute 32-bit code, and then only 64-bit Wine works.
timeout 20 /usr/lib/wine/wine --version >/dev/null 2>&1
