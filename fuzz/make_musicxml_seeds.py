#!/usr/bin/env python3
"""Writes the seed inputs of the MusicXML fuzz targets.

musicxml_reader_fuzzer: the plain test scores of hostprogram/musicxml/fixtures
and short made-up scores, one for each thing the reader handles (chords,
voices and backup, grace, cue and unpitched notes, keys of one staff, a
transposing part, tuplets, long notes at 480 divisions, two staves, a UTF-16
file, markup that stays as it is).

mxl_reader_fuzzer: the compressed test scores and archives made here of short
scores, stored and deflated, with the container in other forms.

musicxml_command_fuzzer: a CommandChoice header (see fuzz/CommandChoice.h)
and a score: each command on two parts in the same key, across keys, onto a
rest, over a part of a measure, on a staff of the piano, compressed, the
README's MERGE of the chorale's soprano into its alto, and the test scores
of transposing parts, accidentals in the measure, long notes and UTF-16.

Usage: make_musicxml_seeds.py [OUTPUT_ROOT]   (default: the seeds folder beside it)
"""
import io
import os
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, '..', 'hostprogram', 'musicxml', 'fixtures')
DIFFERENCES, MERGE, UNISONS = 0, 1, 2
COMPRESSED = 0x80
SAME_MEASURES = 0x80


def note(step, octave, duration, alter=None, chord=False, voice=None, extra='', staff=None):
    pitch = '<step>%s</step>%s<octave>%d</octave>' % (
        step, '' if alter is None else '<alter>%d</alter>' % alter, octave)
    return '<note>%s<pitch>%s</pitch><duration>%d</duration>%s%s%s</note>' % (
        '<chord/>' if chord else '', pitch, duration,
        '' if voice is None else '<voice>%s</voice>' % voice, extra,
        '' if staff is None else '<staff>%d</staff>' % staff)


def rest(duration, voice=None):
    return '<note><rest/><duration>%d</duration>%s</note>' % (
        duration, '' if voice is None else '<voice>%s</voice>' % voice)


def attributes(divisions=1, fifths=0, mode=None, more=''):
    key = '<key><fifths>%d</fifths>%s</key>' % (
        fifths, '' if mode is None else '<mode>%s</mode>' % mode)
    return '<attributes><divisions>%d</divisions>%s%s</attributes>' % (divisions, key, more)


def score(*parts, declaration='<?xml version="1.0" encoding="UTF-8"?>\n'):
    """parts: (id, name, [measure contents])."""
    listing = ''.join('<score-part id="%s"><part-name>%s</part-name></score-part>' % (pid, name)
                      for pid, name, _ in parts)
    body = ''
    for pid, _, measures in parts:
        body += '<part id="%s">' % pid
        for number, content in enumerate(measures, 1):
            body += '\n  <measure number="%d">%s</measure>' % (number, content)
        body += '\n</part>\n'
    return (declaration + '<score-partwise version="4.0">\n<part-list>%s</part-list>\n%s'
            '</score-partwise>\n') % (listing, body)


def duet(upper_fifths=0, lower_fifths=0):
    upper = [attributes(fifths=upper_fifths) + note('C', 5, 1) + note('E', 5, 1, chord=True)
             + note('D', 5, 1) + rest(2),
             note('G', 4, 2) + note('B', 4, 2, chord=True) + note('F', 4, 2, alter=1)]
    lower = [attributes(fifths=lower_fifths) + note('C', 4, 1) + rest(1) + note('A', 3, 2)
             + note('C', 4, 2, chord=True),
             note('G', 3, 2) + note('G', 4, 2, chord=True) + note('D', 4, 2, chord=True)
             + note('F', 4, 2, alter=1)]
    return score(('P1', 'Violin', upper), ('P2', 'Cello', lower))


def reader_seeds():
    seeds = {}
    for name in sorted(os.listdir(FIXTURES)):
        if name.endswith('.musicxml'):
            with open(os.path.join(FIXTURES, name), 'rb') as f:
                seeds[name] = f.read()
    seeds['duet.musicxml'] = duet(0, 0).encode()
    seeds['voices_backup.musicxml'] = score(('P1', 'Flute', [
        attributes(2) + note('E', 5, 4, voice=1) + note('G', 5, 4, voice=1, chord=True)
        + '<backup><duration>8</duration></backup>' + note('C', 4, 2, voice=2)
        + '<forward><duration>2</duration></forward>' + note('D', 4, 4, voice=2)
        + '<backup><duration>8</duration></backup>' + note('A', 3, 8, voice='x')])).encode()
    seeds['left_out.musicxml'] = score(('P1', 'Drums', [
        attributes() + '<note><grace/><pitch><step>D</step><octave>5</octave></pitch></note>'
        + note('C', 5, 1) + '<note><cue/><pitch><step>E</step><octave>4</octave></pitch>'
        '<duration>1</duration></note>'
        + '<note><unpitched><display-step>E</display-step><display-octave>4</display-octave>'
        '</unpitched><duration>2</duration></note>'])).encode()
    seeds['staff_key.musicxml'] = score(('P1', 'Piano', [
        attributes(1, 2, more='<staves>2</staves>').replace(
            '<key>', '<key number="2"><fifths>-3</fifths><mode>minor</mode></key><key>', 1)
        + note('F', 5, 4, staff=1) + '<backup><duration>4</duration></backup>'
        + note('E', 3, 4, alter=-1, staff=2, voice=5)])).encode()
    seeds['horn_transposing.musicxml'] = score(('P1', 'Horn in F', [
        attributes(1, 1, more='<transpose><diatonic>-4</diatonic><chromatic>-7</chromatic>'
                   '<octave-change>0</octave-change></transpose>') + note('G', 4, 4),
        '<attributes><transpose><chromatic>-2</chromatic><double/></transpose></attributes>'
        + note('D', 5, 4)])).encode()
    seeds['tuplets_480.musicxml'] = score(('P1', 'Oboe', [
        attributes(480) + ''.join(
            note(s, 5, 320, extra='<time-modification><actual-notes>3</actual-notes>'
                 '<normal-notes>2</normal-notes></time-modification>') for s in 'CDE')
        + note('F', 5, 2880, extra='<tie type="start"/><notations><tied type="start"/>'
               '</notations>'),
        note('F', 5, 1440, extra='<tie type="stop"/><lyric><text>la</text></lyric>')])).encode()
    seeds['markup.musicxml'] = score(('P1', 'Voice', [
        attributes() + '<!-- a comment --><?pi data?><direction><direction-type><words>'
        'dolce &amp; <![CDATA[piano]]></words></direction-type></direction>'
        + note('B', 4, 1, alter=-1, extra='<type>quarter</type><accidental>flat</accidental>'
               '<stem>up</stem>') + note('D', 5, 1, chord=True)]),
        declaration='<?xml version="1.0" encoding="UTF-8" standalone="no"?>\r\n'
        '<!DOCTYPE score-partwise PUBLIC "-//Recordare//DTD MusicXML 4.0 Partwise//EN" '
        '"http://www.musicxml.org/dtds/partwise.dtd">\r\n').encode()
    seeds['utf16_flute.musicxml'] = score(
        ('P1', 'Flöte', [attributes() + note('A', 4, 1)]),
        declaration='<?xml version="1.0" encoding="UTF-16"?>\n').encode('utf-16')
    return seeds


def archive(entries, compression=zipfile.ZIP_DEFLATED):
    """entries: (name, bytes) in order; mimetype always stored."""
    out = io.BytesIO()
    with zipfile.ZipFile(out, 'w') as z:
        for name, data in entries:
            info = zipfile.ZipInfo(name, date_time=(2026, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_STORED if name == 'mimetype' else compression
            z.writestr(info, data)
    return out.getvalue()


def container(root, more=''):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<container><rootfiles>%s'
            '<rootfile full-path="%s" media-type="application/vnd.recordare.musicxml+xml"/>'
            '</rootfiles></container>\n' % (more, root)).encode()


def mxl_seeds():
    seeds = {}
    for name in sorted(os.listdir(FIXTURES)):
        if name.endswith('.mxl'):
            with open(os.path.join(FIXTURES, name), 'rb') as f:
                seeds[name] = f.read()
    mime = ('mimetype', b'application/vnd.recordare.musicxml')
    text = duet(0, 0).encode()
    seeds['duet_stored.mxl'] = archive(
        [mime, ('META-INF/container.xml', container('duet.musicxml')), ('duet.musicxml', text)],
        zipfile.ZIP_STORED)
    seeds['duet_deflated.mxl'] = archive(
        [mime, ('META-INF/container.xml', container('duet.musicxml')), ('duet.musicxml', text)])
    seeds['two_roots.mxl'] = archive(
        [('META-INF/container.xml',
          container('a/b.xml', '<rootfile full-path="other.pdf" media-type="application/pdf"/>')),
         ('other.pdf', b'%PDF-1.4'), ('a/b.xml', reader_seeds()['voices_backup.musicxml'])],
        zipfile.ZIP_STORED)
    seeds['utf16_inside.mxl'] = archive(
        [mime, ('META-INF/container.xml', container('s.musicxml')),
         ('s.musicxml', reader_seeds()['utf16_flute.musicxml'])], zipfile.ZIP_STORED)
    return seeds


def header(command, source_staff=0, source_measure=0, more_measures=0, staff=1, more_staves=0,
           measure=SAME_MEASURES, source_positions=0, positions=0):
    return bytes([command, source_staff, source_measure, more_measures, staff, more_staves,
                  measure, source_positions, positions])


def command_seeds():
    seeds = {}
    plain = duet(0, 0).encode()
    across = duet(2, -1).encode()
    for name, command in (('differences', DIFFERENCES), ('merge', MERGE), ('unisons', UNISONS)):
        seeds['%s_duet' % name] = header(command, more_measures=1) + plain
        seeds['%s_across_keys' % name] = header(command, more_measures=1) + across
    seeds['merge_lower_into_upper'] = header(MERGE, source_staff=1, staff=0) + plain
    seeds['merge_compressed'] = header(MERGE | COMPRESSED, more_measures=1) + plain
    seeds['unisons_second_measure'] = header(UNISONS, source_measure=1, staff=1) + plain
    seeds['differences_from_a_beat'] = header(
        DIFFERENCES, source_positions=0x04, positions=0x04) + plain
    seeds['merge_other_measure'] = header(MERGE, staff=1, measure=1) + plain
    for name, fixture, choice in (
            ('unisons_piano_staves', 'piano.musicxml', header(UNISONS, staff=1, more_measures=1)),
            ('merge_chorale_soprano_alto', 'chorale.musicxml', header(MERGE, more_measures=1)),
            ('merge_flute_into_clarinets', 'transposing_parts.musicxml',
             header(MERGE, more_measures=3, more_staves=2)),
            ('merge_natural_after_sharp', 'natural_after_sharp.musicxml',
             header(MERGE, source_staff=1, staff=0, more_measures=1)),
            ('differences_long_notes', 'long_notes.musicxml', header(DIFFERENCES, more_measures=1)),
            ('unisons_utf16_compressed', 'utf16.musicxml', header(UNISONS | COMPRESSED))):
        with open(os.path.join(FIXTURES, fixture), 'rb') as f:
            seeds[name] = choice + f.read()
    return seeds


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, 'seeds')
    for target, seeds in (('musicxml_reader_fuzzer', reader_seeds()),
                          ('mxl_reader_fuzzer', mxl_seeds()),
                          ('musicxml_command_fuzzer', command_seeds())):
        folder = os.path.join(root, target)
        os.makedirs(folder, exist_ok=True)
        for name, data in seeds.items():
            with open(os.path.join(folder, name), 'wb') as f:
                f.write(data)


if __name__ == '__main__':
    main()
