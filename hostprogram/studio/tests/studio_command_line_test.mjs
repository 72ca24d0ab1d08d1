// `tonvex-host serve` as the command line's other jobs: a score it cannot
// read stops it with the command line's message and status 1, a module it
// cannot load with status 2, and its first line is the address to open.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { fixtures, host, module, startServer } from './studio_server.mjs';

describe('tonvex-host serve', () => {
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
