// `tonvex-host serve` as the command line's other jobs: a subcommand of the
// one command line, listed in its help with its options, its mistakes in
// the command line's one form of error; a score it cannot read stops it
// with the command line's message and status 1, a module it cannot load
// with status 2, and its first line is the address to open.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { fixtures, host, module, startServer } from './studio_server.mjs';

describe('tonvex-host serve', () => {
  test('the help lists it, and its own help its options', () => {
    const help = spawnSync(host, ['--help'], { encoding: 'utf8' });
    assert.equal(help.status, 0);
    assert.match(help.stdout, /^Subcommands:\n  serve +The studio: /m);
    const own = spawnSync(host, ['serve', '--help'], { encoding: 'utf8' });
    assert.equal(own.status, 0);
    for (const option of ['--port N', '--address ADDRESS=127.0.0.1', '--module FILE', '--host-version WORD', 'score SCORE']) {
      assert.ok(own.stdout.includes(option), `${option} in ${own.stdout}`);
    }
  });

  for (const [args, error] of [
    [['serve', '--prot', '8080'], 'error: --prot: no such option; did you mean --port? (--help lists them)\n'],
    [['serve', '--port', '70000'], 'error: --port 70000: must be a whole number from 0 to 65535\n'],
    [['serve', 'a.json', 'b.json'], 'error: b.json: one score file at most: tonvex-host serve [OPTIONS] [SCORE]\n'],
    [['--summary', 'serve'], 'error: serve: comes first, with its own options after it: tonvex-host serve [OPTIONS] [SCORE]\n'],
  ]) {
    test(`${args.join(' ')} is refused in the command line's form`, () => {
      const served = spawnSync(host, args, { encoding: 'utf8' });
      assert.equal(served.status, 1);
      assert.equal(served.stderr, error);
      assert.equal(served.stdout, '');
    });
  }

  test('a score it cannot read gets the command line\'s message', () => {
    const score = join(fixtures, 'missing_root.mxl');
    const served = spawnSync(host, ['serve', '--module', module, score], { encoding: 'utf8' });
    const shown = spawnSync(host, ['--module', module, '--score', score], { encoding: 'utf8' });
    assert.equal(shown.status, 1);
    assert.equal(served.status, 1);
    assert.equal(served.stderr, shown.stderr);
    assert.equal(served.stdout, '');
  });

  test('a module it cannot load stops it with status 2', () => {
    const served = spawnSync(host, ['serve', '--module', join(fixtures, 'no-such-module.fxt')], { encoding: 'utf8' });
    assert.equal(served.status, 2);
    assert.match(served.stderr, /^error: cannot open /);
  });

  test('its first line is the loopback address to open', async () => {
    const server = await startServer(join(fixtures, 'chorale.musicxml'));
    try {
      assert.match(server.address, /^http:\/\/127\.0\.0\.1:\d+\/$/);
    } finally {
      await server.stop();
    }
  });
});
