// The studio's server is safe by default, tested against the running
// server: it answers only requests whose Host names it and changes whose
// Origin is its own page, refuses an oversized upload at once without
// reading it, serves no path beyond its own files, and listens on
// 127.0.0.1 alone (no other loopback address, no IPv6, no other address).
// An upload comes as the file's bytes: one sent form-encoded (as curl sends
// it) is read whole, a form upload is refused with its reason, and every
// refusal, the HTTP library's own too, says why in JSON.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { connect } from 'node:net';
import { after, before, describe, test } from 'node:test';
import { fixture, startServer } from './studio_server.mjs';

let server;

before(async () => { server = await startServer(); });
after(async () => { await server?.stop(); });

// Sends raw request bytes; resolves with the status line, the answer, and
// whether the server closed the connection.
function raw(bytes, { host = '127.0.0.1', keepOpen = false } = {}) {
  return new Promise((resolve, reject) => {
    const socket = connect({ host, port: server.port }, () => socket.write(bytes));
    let answer = '';
    socket.setTimeout(3000, () => {
      socket.destroy();
      resolve({ status: answer.split('\r\n')[0], answer, closed: false });
    });
    socket.on('data', (data) => {
      answer += data;
      if (!keepOpen && answer.includes('\r\n\r\n')) {
        const length = /content-length: (\d+)/i.exec(answer);
        const body = answer.slice(answer.indexOf('\r\n\r\n') + 4);
        if (length && body.length >= Number(length[1]) && !keepOpen) {
          socket.end();
          resolve({ status: answer.split('\r\n')[0], answer, closed: false });
        }
      }
    });
    socket.on('end', () => resolve({ status: answer.split('\r\n')[0], answer, closed: true }));
    socket.on('error', reject);
  });
}

function request(method, path, headers = {}, body = '') {
  const own = `127.0.0.1:${server.port}`;
  const all = { Host: own, 'Content-Length': Buffer.byteLength(body), ...headers };
  const lines = Object.entries(all).filter(([, value]) => value !== null).map(([name, value]) => `${name}: ${value}`);
  return raw(`${method} ${path} HTTP/1.1\r\n${lines.join('\r\n')}\r\nConnection: close\r\n\r\n${body}`);
}

function bodyOf(answer) {
  return answer.answer.slice(answer.answer.indexOf('\r\n\r\n') + 4);
}

function refused(address, port) {
  return new Promise((resolve) => {
    const socket = connect({ host: address, port });
    socket.on('connect', () => { socket.destroy(); resolve(false); });
    socket.on('error', (error) => resolve(error.code === 'ECONNREFUSED' || error.code === 'EADDRNOTAVAIL'));
  });
}

describe('the studio server', () => {
  test('a foreign Host is refused', async () => {
    assert.match((await request('GET', '/')).status, / 200 /);
    for (const name of ['evil.example', `evil.example:${server.port}`, '127.0.0.1:1', '']) {
      assert.match((await request('GET', '/', { Host: name })).status, / 403 /, name);
    }
  });

  test('a change from a foreign Origin, or none, is refused', async () => {
    const own = `http://127.0.0.1:${server.port}`;
    assert.match((await request('POST', '/api/session', { Origin: own })).status, / 200 /);
    for (const origin of ['http://evil.example', `http://evil.example:${server.port}`, 'null', null]) {
      assert.match((await request('POST', '/api/session', { Origin: origin })).status, / 403 /, String(origin));
    }
  });

  test('an oversized upload is refused with 413 before its body is read', async () => {
    const own = `127.0.0.1:${server.port}`;
    const answer = await raw(`POST /api/score HTTP/1.1\r\nHost: ${own}\r\nOrigin: http://${own}\r\n` +
      'Content-Length: 1073741824\r\nX-Studio-Session: x\r\n\r\nonly the start', { keepOpen: true });
    assert.match(answer.status, / 413 /);
    assert.equal(answer.closed, true, 'the server closes the connection without reading the body');
  });

  test('an upload is read as the file\'s bytes, a form upload refused with its reason', async () => {
    const own = `http://127.0.0.1:${server.port}`;
    const session = JSON.parse(bodyOf(await request('POST', '/api/session', { Origin: own }))).session;
    const chorale = fixture('chorale.musicxml').toString('utf8');
    const form = '--x\r\nContent-Disposition: form-data; name="file"; filename="chorale.musicxml"\r\n\r\n' +
      `${chorale}\r\n--x--\r\n`;
    const upload = { Origin: own, 'X-Studio-Session': session, 'X-Studio-File-Name': 'chorale.musicxml' };
    const cases = [
      { what: 'the file as it is', headers: {}, body: chorale, status: 200 },
      { what: 'form-encoded, as curl sends a file', headers: { 'Content-Type': 'application/x-www-form-urlencoded' }, body: chorale, status: 200 },
      { what: 'a form upload', headers: { 'Content-Type': 'multipart/form-data; boundary=x' }, body: form, status: 415, error: /not as a form upload/ },
      { what: 'no length', headers: { 'Content-Length': null }, body: '', status: 411, error: /Content-Length/ },
    ];
    for (const c of cases) {
      const answer = await request('POST', '/api/score', { ...upload, ...c.headers }, c.body);
      assert.match(answer.status, new RegExp(` ${c.status} `), c.what);
      const body = JSON.parse(bodyOf(answer));
      if (c.error) assert.match(body.error, c.error, c.what);
      else assert.equal(body.name, 'chorale.musicxml', c.what);
    }
  });

  test('every refusal says why in JSON, the HTTP library\'s own too', async () => {
    const own = `http://127.0.0.1:${server.port}`;
    const cases = [
      { method: 'GET', path: '/no-such-page', status: 404 },
      { method: 'GET', path: '/api/command', status: 404 },
      { method: 'POST', path: '/api/command', headers: { Origin: own, 'X-Studio-Session': 'none' }, status: 410 },
      { method: 'POST', path: '/api/session', headers: { Origin: 'http://evil.example' }, status: 403 },
      { method: 'DELETE', path: '/api/score', headers: { Origin: own }, status: 405 },
    ];
    for (const c of cases) {
      const answer = await request(c.method, c.path, c.headers);
      assert.match(answer.status, new RegExp(` ${c.status} `), `${c.method} ${c.path}`);
      assert.equal(typeof JSON.parse(bodyOf(answer)).error, 'string', `${c.method} ${c.path}`);
    }
  });

  test('the page\'s policy lets in nothing from elsewhere, fonts only as data', async () => {
    const answer = await request('GET', '/');
    const policy = /content-security-policy: ([^\r]*)/i.exec(answer.answer)[1];
    assert.equal(policy, "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; " +
      "style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:; font-src data:; " +
      "frame-ancestors 'none'; form-action 'none'; base-uri 'none'");
  });

  test('no path beyond the page\'s own files is served', async () => {
    for (const path of ['/../../etc/passwd', '/verovio/../../CMakeLists.txt', '/%2e%2e/%2e%2e/etc/passwd',
      '/engrave.mjs', '/index.html/', '//etc/passwd', '/api/../index.html', '/api/result/../../etc/passwd', '/studioXcss']) {
      const answer = await request('GET', path);
      assert.match(answer.status, / 404 /, path);
      assert.ok(!answer.answer.includes('root:'), path);
    }
  });

  test('it listens on 127.0.0.1 alone', async () => {
    assert.equal(await refused('127.0.0.2', server.port), true, '127.0.0.2');
    assert.equal(await refused('::1', server.port), true, '[::1]');
    const hexPort = server.port.toString(16).toUpperCase().padStart(4, '0');
    const listening = (file) => readFileSync(file, 'utf8').split('\n').slice(1)
      .map((line) => line.trim().split(/\s+/))
      .filter((fields) => fields[1]?.endsWith(`:${hexPort}`) && fields[3] === '0A')
      .map((fields) => fields[1]);
    assert.deepEqual(listening('/proc/net/tcp'), [`0100007F:${hexPort}`]);
    assert.deepEqual(listening('/proc/net/tcp6'), []);
  });
});
