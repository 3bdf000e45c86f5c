#!/usr/bin/env python3
"""Writes the seed inputs of link_fuzz into fuzz/corpus/: good answers in the input layout that
LinkFuzz.cpp describes (flags, transaction plan, DA, length-prefixed arrivals)."""
import pathlib
import struct

READ_TABLE, WRITE_TABLE, STORE, TYPE_TEXT, VERSION_TEXT, PROBE = range(6)


def sd2_answer(data, da=0, sa=0):
    unit = bytes([da, sa, 0x08]) + data
    return bytes([0x68, len(unit), len(unit), 0x68]) + unit + bytes([sum(unit) % 256, 0x16])


def ack(fc=0x00, da=0, sa=0):
    return bytes([0x10, da, sa, fc, (da + sa + fc) % 256, 0x16])


def seed(plan, arrivals, da=0, flags=0):
    head = bytes([flags | (len(plan) - 1)])
    for op, table in plan:
        head += bytes([op, table + 1])
    head += bytes([da])
    return head + b"".join(bytes([len(a)]) + a for a in arrivals)


measurements = struct.pack(">ffBffB", 45.26, -3.5, 0, 40.04, 2.0, 0)
type_text = "ZORVAN VEDU ekvitermní regulátor".encode("cp1250")
version_text = b"verze 2.07"

seeds = {
    "table16": seed([(READ_TABLE, 16)], [sd2_answer(measurements)]),
    "table16_second_try": seed([(READ_TABLE, 16)], [sd2_answer(measurements)[:-3], sd2_answer(measurements)]),
    "write_table0_ack": seed([(WRITE_TABLE, 0)], [ack()]),
    "write_refused": seed([(WRITE_TABLE, 4), (WRITE_TABLE, 4)], [ack(0x02, 1), b""], da=1),
    "eeprom_ack": seed([(STORE, 0)], [ack()]),
    "type_text": seed([(TYPE_TEXT, 0)], [sd2_answer(type_text)]),
    "both_texts": seed([(TYPE_TEXT, 0), (VERSION_TEXT, 0)], [sd2_answer(type_text), sd2_answer(version_text)]),
    "probe": seed([(PROBE, 0)], [ack(0x00, 5, 0)], da=5),
    "config_reads": seed([(READ_TABLE, 0), (READ_TABLE, 7), (READ_TABLE, 8), (READ_TABLE, 15)],
                         [sd2_answer(struct.pack(">ff", 60.0, 35.0)), sd2_answer(bytes([0, 0, 0])),
                          sd2_answer(bytes(24)), sd2_answer(bytes([0, 30, 12, 3, 14, 5, 25]))]),
    "broadcast_read": seed([(READ_TABLE, 16)], [], da=127),
}

out = pathlib.Path(__file__).resolve().parent / "corpus"
out.mkdir(exist_ok=True)
for name, data in seeds.items():
    (out / name).write_bytes(data)
print(f"{len(seeds)} seeds in {out}")
