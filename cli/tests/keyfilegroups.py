#!/usr/bin/python3
"""Loads a key file with GLib's parser, as GStreamer's DVB source loads a
channel file, and prints each group it holds: the group's name in hex, then
its FREQUENCY and VCHANNEL as GLib finds them under that name, tab-separated.
Exits 1 with GLib's message when GLib refuses the file."""
import sys

import gi

gi.require_version("GLib", "2.0")
from gi.repository import GLib  # noqa: E402

keys = GLib.KeyFile()
try:
    keys.load_from_file(sys.argv[1], GLib.KeyFileFlags.NONE)
except GLib.Error as error:
    print(error.message, file=sys.stderr)
    sys.exit(1)
for group in keys.get_groups()[0]:
    print(group.encode().hex(), keys.get_value(group, "FREQUENCY"), keys.get_value(group, "VCHANNEL"), sep="\t")
