#!/usr/bin/env python3
"""Writes the seed inputs of studio_request_fuzzer (see fuzz/RequestScript.h).

Each seed is requests in one session, cut apart at FE ED FA CE: the README's
MERGE of the chorale's soprano into its alto with undo, redo and the saved
file; DIFFERENCES on the JSON duet; a destination of another rhythm; a source
over two staves; MERGE into transposing parts and into a staff of the piano;
a percussion staff as the source; bodies of the wrong kind; scores that
cannot be read (cut short, a Latin-1 letter); requests that the guard
refuses; and the page's files.

Usage: make_studio_seeds.py [OUTPUT_FOLDER]   (default: seeds/studio_request_fuzzer beside it)
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, '..', 'hostprogram', 'musicxml', 'fixtures')
EXAMPLES = os.path.join(HERE, '..', 'hostprogram', 'json', 'examples')
SEPARATOR = b'\xfe\xed\xfa\xce'


def read(folder, name):
    with open(os.path.join(folder, name), 'rb') as file:
        return file.read()


def request(method, path, body=b'', **headers):
    lines = ['%s %s' % (method, path)]
    lines += ['%s: %s' % (name.replace('_', '-'), value) for name, value in headers.items()]
    return '\n'.join(lines).encode() + b'\n\n' + body


def open_score(name, data):
    return request('POST', '/api/score', data, X_Studio_File_Name=name)


def source(staves, measures):
    return request('POST', '/api/source', b'{"staves": %s, "measures": %s}' % (
        str(staves).encode(), str(measures).encode()))


def command(name, staves, measures):
    return request('POST', '/api/command', b'{"command": "%s", "staves": %s, "measures": %s}' % (
        name.encode(), str(staves).encode(), str(measures).encode()))


def positioned(path, fields):
    return request('POST', path, json.dumps(fields).encode())


def seeds():
    chorale = read(FIXTURES, 'chorale.musicxml')
    duet = read(EXAMPLES, 'duet.json')
    return {
        'merge_chorale': [open_score('chorale.musicxml', chorale), request('GET', '/api/score'),
                          source([1, 1], [1, 2]), command('merge', [2, 2], [1, 2]),
                          request('POST', '/api/undo'), request('POST', '/api/redo'),
                          request('GET', '/api/result')],
        'differences_duet': [open_score('duet.json', duet), source([1, 1], [1, 1]),
                             command('differences', [2, 2], [1, 1]), request('GET', '/api/result')],
        'another_rhythm': [open_score('chorale.musicxml', chorale), source([1, 1], [1, 2]),
                           command('merge', [2, 2], [3, 3]), request('POST', '/api/undo')],
        'source_over_two_staves': [open_score('chorale.musicxml', chorale), source([1, 2], [1, 1]),
                                   command('unisons', [3, 4], [1, 1])],
        'merge_transposing': [open_score('transposing_parts.musicxml',
                                         read(FIXTURES, 'transposing_parts.musicxml')),
                              source([1, 1], [1, 3]), command('merge', [2, 4], [1, 3])],
        'positions_in_measures': [
            open_score('chorale.musicxml', chorale),
            positioned('/api/source', {'staves': [1, 1], 'measures': [1, 2], 'start': 1024, 'end': 3071}),
            positioned('/api/command', {'command': 'merge', 'staves': [3, 3], 'measures': [1, 2],
                                        'start': 1024, 'end': 3071}),
            positioned('/api/command', {'command': 'merge', 'staves': [3, 3], 'measures': [1, 1],
                                        'start': 2048, 'end': 1023}),
            positioned('/api/source', {'staves': [1, 1], 'measures': [1, 2], 'end': 2147483648})],
        'merge_piano': [open_score('piano.musicxml', read(FIXTURES, 'piano.musicxml')),
                        source([1, 1], [1, 1]), command('merge', [2, 2], [1, 1])],
        'percussion_source': [open_score('percussion.musicxml', read(FIXTURES, 'percussion.musicxml')),
                              source([2, 2], [1, 1]), source([1, 1], [1, 1])],
        'bodies_of_the_wrong_kind': [
            open_score('chorale.musicxml', chorale), source([1, 1], [1, 2]),
            request('POST', '/api/command', b'{"command": 5, "staves": [2, 2], "measures": [1, 2]}'),
            request('POST', '/api/command', b'{"command": null}'),
            request('POST', '/api/source', b'{"staves": [4294967297, 4294967297], "measures": [1, 1]}'),
            request('POST', '/api/source', b'{"staves": [1.5, 1], "measures": "1"}'),
            request('POST', '/api/source', b'[1, 2]'),
            request('POST', '/api/command', b'{"command": "merge\xe9"}'),
            request('POST', '/api/undo', b'not json')],
        'scores_that_cannot_be_read': [
            open_score('broken.musicxml', chorale[:900]),
            open_score('latin.musicxml', chorale.replace(b'<part-name>Soprano', b'<part-name>Sopr\xe9no')),
            open_score('latin.json', duet.replace(b'"Violin"', b'"Viol\xe9n"')),
            open_score('%2E%2E%2Fetc%2Fpasswd', b'{}'),
            open_score('chorale.txt', chorale),
            request('GET', '/api/score')],
        'refused_by_the_guard': [
            request('GET', '/', Host='evil.example:8080'),
            request('POST', '/api/session', Origin='http://evil.example'),
            request('POST', '/api/session', Origin='null'),
            request('PUT', '/api/score', Origin='http://127.0.0.1:8080'),
            request('POST', '/api/score', b'x', Content_Length='99999999999'),
            request('POST', '/api/score', b'x', Content_Length='1x'),
            request('POST', '/api/score', b'', Transfer_Encoding='chunked'),
            request('POST', '/api/score', b'--x--', Content_Type='multipart/form-data; boundary=x'),
            request('POST', '/api/score', chorale, Content_Type='application/x-www-form-urlencoded',
                    X_Studio_File_Name='chorale.musicxml'),
            request('POST', '/api/command', b'{}', X_Studio_Session='no such session')],
        'pages': [request('GET', '/'), request('HEAD', '/studio.css'), request('GET', '/studio.js'),
                  request('GET', '/no-such-page'), request('GET', '/api/command'),
                  request('POST', '/api/session'), request('GET', '/api/result')],
    }


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, 'seeds', 'studio_request_fuzzer')
    os.makedirs(out, exist_ok=True)
    for name, requests in seeds().items():
        with open(os.path.join(out, name), 'wb') as file:
            file.write(SEPARATOR.join(requests))


if __name__ == '__main__':
    main()
