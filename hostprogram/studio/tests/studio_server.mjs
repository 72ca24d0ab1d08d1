// Helpers of the studio's tests: the built tonvex-host serving the studio
// on a free loopback port, the command line's output for the same steps,
// and Debian's Chromium, headless, in a fresh profile. The ctest entry gives
// the program, the module and the fixtures in TONVEX_HOST, TONVEX_MODULE
// and TONVEX_FIXTURES; STUDIO_CHROMIUM names another browser than the
// chromium on the PATH.
import { spawn, spawnSync } from 'node:child_process';
import { accessSync, constants, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

export const host = process.env.TONVEX_HOST;
export const module = process.env.TONVEX_MODULE;
export const fixtures = process.env.TONVEX_FIXTURES;
// The studio's own test scores, beside these tests.
export const studioFixtures = fileURLToPath(new URL('./fixtures/', import.meta.url));

export function fixture(name) {
  return readFileSync(join(fixtures, name));
}

export function scratch() {
  const folder = mkdtempSync(join(tmpdir(), 'tonvex-studio-test-'));
  return { folder, remove: () => rmSync(folder, { recursive: true, force: true }) };
}

// The server on a free port, with the score (a path) open in every page;
// its address, its process and a stop function.
export async function startServer(score) {
  const args = ['serve', '--port', '0', '--module', module, ...(score ? [score] : [])];
  const server = spawn(host, args, { stdio: ['ignore', 'pipe', 'pipe'] });
  let errors = '';
  server.stderr.on('data', (data) => { errors += data; });
  const address = await new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (data) => {
      out += data;
      const line = out.split('\n');
      if (line.length > 1) resolve(line[0]);
    });
    server.on('exit', (status) => reject(new Error(`serve ended with ${status}: ${errors}`)));
  });
  const url = new URL(address);
  return {
    address,
    port: Number(url.port),
    process: server,
    stop: () => new Promise((resolve) => {
      if (server.exitCode !== null) return resolve();
      server.on('exit', resolve);
      server.kill('SIGTERM');
    }),
  };
}

// What the command line writes for a score file given as bytes and its
// arguments after --score and --output; {status, bytes, err}.
export function commandLine(name, bytes, args) {
  const { folder, remove } = scratch();
  try {
    const input = join(folder, name);
    const output = join(folder, `out-${name}`);
    writeFileSync(input, bytes);
    const run = spawnSync(host, ['--module', module, '--score', input, '--output', output, ...args], { encoding: 'utf8' });
    let result = null;
    try { result = readFileSync(output); } catch { result = null; }
    return { status: run.status, bytes: result, err: run.stderr.replaceAll(`${folder}/`, '') };
  } finally {
    remove();
  }
}

function findChromium() {
  if (process.env.STUDIO_CHROMIUM) return process.env.STUDIO_CHROMIUM;
  for (const directory of (process.env.PATH ?? '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      try {
        accessSync(join(directory, name), constants.X_OK);
        return join(directory, name);
      } catch { /* not here */ }
    }
  }
  throw new Error('no chromium on the PATH (bash scripts/setup.sh installs it), nor in STUDIO_CHROMIUM');
}

// Headless Chromium in a new empty profile, which goes when it closes.
export async function startBrowser() {
  const profile = scratch();
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile.folder}`];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args });
  return {
    browser,
    close: async () => {
      await browser.close();
      profile.remove();
    },
  };
}
