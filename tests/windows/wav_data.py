#!/usr/bin/env python3
"""Prints a digest of the sample data of a WAVE file: the bytes of its data chunk alone,
so that two writers with different headers compare by their samples."""
import hashlib
import struct
import sys

with open(sys.argv[1], "rb") as wave:
    data = wave.read()
at = 12
while at + 8 <= len(data):
    chunk, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
    if chunk == b"data":
        samples = data[at + 8:at + 8 + size]
        print(f"{len(samples) // 4} samples {hashlib.sha256(samples).hexdigest()}")
        sys.exit(0)
    at += 8 + size + (size & 1)
sys.exit(f"{sys.argv[1]}: no data chunk")
