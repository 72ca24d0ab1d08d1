#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets.

The score_reader_fuzzer seeds are JSON score files: one with every field of
the format, a two-staff score, and a few broken ones.

Each module_fuzzer seed is a short score session in the input format that
ModuleDriver, FrameMaker and HostileHost read: tapes separated by FE ED FA CE
(actions, frames, staff mappings, entity data, other answers). Tapes left
empty give the host's plain answers: slots and staves map one to one, every
layer is shown, one layer, entity data loads fail, saves succeed, and the
current selection is the record passed to Invoke.

Usage: make_seeds.py [OUTPUT_ROOT]   (default: the seeds folder beside it)
"""
import os
import struct
import sys

SEPARATOR = bytes([0xFE, 0xED, 0xFA, 0xCE])
NOTE_ENTRY = 0x40000000
QUARTER, HALF = 1024, 2048
VERSIONS = {0x19000000: 0, 0x12000000: 1, 0x11FFFFFF: 2, 0x11000000: 3}


def u8(v): return struct.pack('<B', v & 0xFF)
def u16(v): return struct.pack('<H', v & 0xFFFF)
def u32(v): return struct.pack('<I', v & 0xFFFFFFFF)


def region(first_slot, last_slot, start_measure, end_measure, start_pos=0, end_pos=0x7FFFFFFF):
    return (u8(0) + u16(0) + u16(first_slot) + u8(last_slot - first_slot) + u16(start_measure)
            + u32(start_pos) + u16(0) + u16(end_measure) + u32(end_pos))


def opening(version=0x19000000, source=(1, 1, 1, 1)):
    return u16(0) + u8(VERSIONS[version]) + u8(1) + region(*source)


def invoke(command, dest):
    return u8(5) + u8(command) + u8(2) + region(*dest)


def note(pitch, note_id):
    return u16(pitch) + u16(0) + u16(note_id) + u32(0x80000000)


def entry(duration, pitches, numbered=True, position=0):
    flags = NOTE_ENTRY if pitches else 0
    notes = b''.join(note(p, i + 1) for i, p in enumerate(pitches))
    return (u8(0 if numbered else 1) + u16(duration) + u32(flags) + u16(0) + u8(len(pitches))
            + notes + u32(position))


def frame(*entries):
    return u8(1) + u16(len(entries)) + b''.join(entries)


def entity_answer(content):
    return u8(1) + u8(len(content)) + content


def session(actions, frames=b'', mappings=b'', entity=b'', answers=b''):
    return SEPARATOR.join([actions, frames, mappings, entity, answers])


def pattern_seed(command, version=0x19000000, dest_frames=None, entity=b''):
    source = frame(entry(QUARTER, [60, 64]), entry(HALF, []), entry(QUARTER, [67], position=1024))
    if dest_frames is None:
        dest_frames = [frame(entry(QUARTER, [60, 62]), entry(HALF, [65]), entry(QUARTER, [], position=1024)),
                       frame(entry(QUARTER, [64]), entry(HALF, [60, 67]), entry(QUARTER, [67], position=1024))]
    actions = opening(version) + invoke(command, (2, 3, 1, 1))
    return session(actions, source + b''.join(dest_frames), entity=entity)


def module_seeds():
    seeds = {}
    seeds['set_source'] = session(
        opening(source=(3, 3, 1, 4)) + u8(4) + u8(3) + u8(2) + u8(1) + u8(0) + u8(3) + u8(4) + u8(0)
        + u8(1) + u8(0) + u32(6) + u8(6))
    seeds['refused_source'] = session(opening(source=(2, 4, 1, 1)) + invoke(1, (2, 3, 1, 1)) + u8(4) + u8(2))
    for command, name in ((1, 'differences'), (2, 'merge'), (3, 'unisons')):
        seeds['two_staves_' + name] = pattern_seed(command)
    mismatch = [frame(entry(HALF, [60]), entry(QUARTER, [62]), entry(QUARTER, [64], position=1024))] * 2
    seeds['no_match'] = pattern_seed(1, dest_frames=mismatch)
    unnumbered = frame(entry(QUARTER, [60], numbered=False), entry(HALF, []), entry(QUARTER, [71], position=1024))
    reloaded = frame(entry(QUARTER, [60, 64]), entry(HALF, [60]), entry(QUARTER, [67], position=1024))
    seeds['reload_after_save'] = pattern_seed(2, dest_frames=[unnumbered, reloaded, unnumbered])
    spec = entity_answer(bytes(24))
    keys = spec + entity_answer(bytes([0, 0, 1, 0])) + spec + entity_answer(bytes([0, 0, 0, 0]))
    seeds['old_host_keys_differ'] = pattern_seed(1, version=0x11FFFFFF, entity=keys * 4)
    seeds['new_host_cell_keys'] = pattern_seed(3, version=0x12000000, entity=entity_answer(
        bytes(22) + u16(0x8000)) + entity_answer(bytes(8) + u16(0x0800) + bytes(4) + u16(0x0102)) * 3)
    return seeds


def normalize_seeds():
    def header(count):
        return bytes(14) + bytes(8) + u16(count)

    def record(count, ids):
        notes = b''.join(u16(60 + i) + u16(0) + u16(n) + u32(0x80000000) for i, n in enumerate(ids))
        notes += bytes(120 - len(notes))
        return u32(1) + u16(QUARTER) + u16(0) + u32(NOTE_ENTRY) + u16(0) + u16(count) + notes + u32(0) + bytes(6)

    return {
        'shared_ids': header(3) + record(3, [5, 5, 5]) + record(2, [3, 0]) + record(1, [0]),
        'rest_and_full': header(2) + record(0, []) + record(12, list(range(1, 13))),
        'counts_out_of_range': header(2) + record(13, list(range(1, 13))) + record(0xFFFF, []),
        'high_ids': header(1) + record(4, [32767, 32767, 32767, 32766]),
    }


EVERY_FIELD_PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'hostprogram', 'json',
                                'examples', 'every_field.json')

TWO_STAVES = """{
  "measureCount": 1,
  "staves": [
    {"number": 1, "cells": [{"measure": 1, "entries": [
      {"duration": 1024, "notes": ["C4", "E4"]}, {"duration": 2048, "rest": true}]}]},
    {"number": 2, "cells": [{"measure": 1, "entries": [
      {"duration": 1024, "notes": ["D4"]}, {"duration": 2048, "notes": ["G4", "Bb4"]}]}]}
  ]
}
"""


def score_seeds():
    with open(EVERY_FIELD_PATH, 'rb') as every_field_file:
        every_field = every_field_file.read()
    return {
        'every_field.json': every_field,
        'two_staves.json': TWO_STAVES.encode(),
        'empty_object.json': b'{}\n',
        'cut_short.json': every_field[:300],
        'wrong_types.json': b'{"measureCount": "three", "staves": {"number": -1}}\n',
    }


def write(root, target, seeds):
    folder = os.path.join(root, target)
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(folder, name), 'wb') as out:
            out.write(data)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), 'seeds')
    write(root, 'module_fuzzer', module_seeds())
    write(root, 'normalize_fuzzer', normalize_seeds())
    write(root, 'score_reader_fuzzer', score_seeds())


if __name__ == '__main__':
    main()
