// The studio's benchmark: a user's steps on a string quartet of many
// measures in headless Chromium driven by puppeteer-core, timed in the
// page. Each repetition starts a fresh server and browser, opens the score
// through the page's Open…, sets Violin I measures 1-2 as the source, merges
// it into Violin II measures 1-2, switches to Before and back to After, and
// undoes. For each step it takes the API's answer time and size (from the
// page's resource timing), the time from the click (or the upload) to the
// result drawn (the frame after the page's action is done), the longest
// main-thread task (PerformanceObserver 'longtask', which reports tasks of
// 50 ms and more), Chromium's JS heap (page.metrics()), the RSS of the
// browser process and of all its processes, and the server's RSS (from
// /proc). It prints the median of the repetitions per score size.
//
//   node bench/studio_benchmark.mjs [--measures=600,2400] [--repetitions=5]
//
// TONVEX_HOST and TONVEX_MODULE name the program and the module (bash
// scripts/bench.sh studio gives them); STUDIO_CHROMIUM another browser.
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { scratch, startBrowser, startServer } from '../hostprogram/studio/tests/studio_server.mjs';
import { openPage, shiftSelect } from '../hostprogram/studio/tests/studio_page.mjs';

const kParts = [
  { name: 'Violin I', clef: ['G', 2], octave: 5 },
  { name: 'Violin II', clef: ['G', 2], octave: 4 },
  { name: 'Viola', clef: ['C', 3], octave: 4 },
  { name: 'Violoncello', clef: ['F', 4], octave: 3 },
];
const kSteps = ['open', 'SET SOURCE', 'MERGE', 'Before', 'After', 'Undo'];
const kLetters = ['C', 'D', 'E', 'F', 'G', 'A', 'B'];

function options() {
  const given = Object.fromEntries(process.argv.slice(2).map((arg) => {
    const match = /^--(measures|repetitions)=(.+)$/.exec(arg);
    if (!match) throw new Error(`${arg}: the options are --measures=N[,N...] and --repetitions=N`);
    return [match[1], match[2]];
  }));
  return {
    measures: (given.measures ?? '600,2400').split(',').map(Number),
    repetitions: Number(given.repetitions ?? 5),
  };
}

// A note of a step counted from C of the octave (wrapping into the next
// octaves), of a duration in eighths; chord notes follow their first.
function note(step, octave, eighths, chord = false) {
  const type = { 1: 'eighth', 2: 'quarter' }[eighths];
  return `<note>${chord ? '<chord/>' : ''}<pitch><step>${kLetters[step % 7]}</step>` +
    `<octave>${octave + Math.floor(step / 7)}</octave></pitch><duration>${eighths}</duration>` +
    `<voice>1</voice><type>${type}</type></note>`;
}

// One measure of a part, the same rhythm in every part and measure: a
// quarter-note chord, a quarter note, two eighths and a quarter-note chord,
// the pitches moving with the measure and apart between the parts.
function measure(part, index, number) {
  const root = (number + index * 2) % 7;
  const attributes = number === 1
    ? '<attributes><divisions>2</divisions><time><beats>4</beats><beat-type>4</beat-type></time>' +
      `<clef><sign>${part.clef[0]}</sign><line>${part.clef[1]}</line></clef></attributes>`
    : '';
  const notes = [
    note(root, part.octave, 2), note(root + 2, part.octave, 2, true),
    note(root + 1, part.octave, 2),
    note(root + 3, part.octave, 1), note(root + 2, part.octave, 1),
    note(root, part.octave, 2), note(root + 4, part.octave, 2, true),
  ];
  return `<measure number="${number}">${attributes}${notes.join('')}</measure>`;
}

function quartet(measures) {
  const list = kParts.map((part, i) => `<score-part id="P${i + 1}"><part-name>${part.name}</part-name></score-part>`);
  const parts = kParts.map((part, i) => {
    const bars = [];
    for (let m = 1; m <= measures; m += 1) bars.push(measure(part, i, m));
    return `<part id="P${i + 1}">${bars.join('\n')}</part>`;
  });
  return '<?xml version="1.0" encoding="UTF-8"?>\n<score-partwise version="4.0">' +
    `<part-list>${list.join('')}</part-list>\n${parts.join('\n')}\n</score-partwise>\n`;
}

// Watches the page before it loads: when the last click (or file chosen)
// happened, and the longest task since the counters were last reset.
function watchPage() {
  window.bench = { started: 0, longest: 0 };
  document.addEventListener('click', () => { window.bench.started = performance.now(); }, true);
  document.addEventListener('change', (event) => {
    if (event.target.type === 'file') window.bench.started = performance.now();
  }, true);
  const record = (entries) => {
    for (const entry of entries) window.bench.longest = Math.max(window.bench.longest, entry.duration);
  };
  window.bench.tasks = new PerformanceObserver((list) => record(list.getEntries()));
  window.bench.tasks.observe({ type: 'longtask' });
  window.bench.record = record;
}

// Arms the page for a step: clears its counters, and keeps a promise of the
// step's figures, settled in the frame after the body shows the step done
// (data-done past its count, or the Before view as wanted).
async function arm(page, wanted) {
  await page.evaluate((want) => {
    const { bench } = window;
    bench.longest = 0;
    performance.clearResourceTimings();
    const count = Number(document.body.dataset.done ?? 0);
    const reached = () => (want.before === undefined
      ? Number(document.body.dataset.done ?? 0) > count
      : document.body.classList.contains('before-view') === want.before);
    bench.step = new Promise((resolve) => {
      const observer = new MutationObserver(() => {
        if (!reached()) return;
        observer.disconnect();
        requestAnimationFrame(() => setTimeout(() => {
          const drawn = performance.now();
          bench.record(bench.tasks.takeRecords());
          const calls = performance.getEntriesByType('resource').filter((entry) => entry.name.includes('/api/'));
          resolve({
            drawn: drawn - bench.started,
            api: calls.reduce((sum, call) => sum + call.responseEnd - call.startTime, 0),
            bytes: calls.reduce((sum, call) => sum + call.encodedBodySize, 0),
            calls: calls.length,
            longest: bench.longest,
          });
        }));
      });
      observer.observe(document.body, { attributes: true, attributeFilter: ['data-done', 'class'] });
    });
  }, wanted);
}

// A size in kB that a line of a /proc file of a process gives ("VmRSS:"
// of status, "Pss:" of smaps_rollup), in bytes; 0 once the process ended.
function procBytes(pid, file, field) {
  try {
    const line = readFileSync(`/proc/${pid}/${file}`, 'utf8').split('\n').find((l) => l.startsWith(field));
    return Number(line.split(/\s+/)[1]) * 1024;
  } catch {
    return 0;
  }
}

const rssOf = (pid) => procBytes(pid, 'status', 'VmRSS:');
// The proportional set size: a process's own pages, and each page it shares
// divided among those that share it, so that the sum over processes counts
// every page once.
const pssOf = (pid) => procBytes(pid, 'smaps_rollup', 'Pss:');

// The processes below one, by their parents in /proc.
function descendants(root) {
  const parents = new Map();
  for (const name of readdirSync('/proc').filter((entry) => /^\d+$/.test(entry))) {
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      parents.set(Number(name), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch { /* the process ended */ }
  }
  const found = [root];
  for (let i = 0; i < found.length; i += 1) {
    for (const [pid, parent] of parents) if (parent === found[i]) found.push(pid);
  }
  return found;
}

async function memory(page, browser, server) {
  const chromium = browser.process().pid;
  const processes = descendants(chromium);
  return {
    heap: (await page.metrics()).JSHeapUsedSize,
    browserRss: rssOf(chromium),
    chromiumRss: processes.reduce((sum, pid) => sum + rssOf(pid), 0),
    chromiumPss: processes.reduce((sum, pid) => sum + pssOf(pid), 0),
    serverRss: rssOf(server.process.pid),
  };
}

async function step(page, browser, server, wanted, act) {
  await arm(page, wanted);
  await act();
  const figures = await page.evaluate(() => window.bench.step);
  return { ...figures, ...await memory(page, browser, server) };
}

// One repetition on the score file: the figures of each step by name.
async function repetition(path) {
  const server = await startServer();
  const chromium = await startBrowser();
  try {
    const { browser } = chromium;
    const page = await openPage(browser, server.address, (p) => p.evaluateOnNewDocument(watchPage));
    const at = (wanted, act) => step(page, browser, server, wanted, act);
    const click = (id) => () => page.click(`#${id}`);
    const input = await page.$('#open-file');
    const figures = { open: await at({}, () => input.uploadFile(path)) };
    await shiftSelect(page, 0, 1, 2);
    figures['SET SOURCE'] = await at({}, click('set-source'));
    await shiftSelect(page, 1, 1, 2);
    figures.MERGE = await at({}, click('merge'));
    const changed = await page.$$eval('#changes li', (items) => items.length);
    if (changed === 0) throw new Error('MERGE changed nothing: the score does not give the source\'s rhythm');
    figures.Before = await at({ before: true }, click('show-before'));
    figures.After = await at({ before: false }, click('show-before'));
    figures.Undo = await at({}, click('undo'));
    return figures;
  } finally {
    await chromium.close();
    await server.stop();
  }
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const mb = (bytes) => (bytes / 1048576).toFixed(0);
const ms = (value) => value.toFixed(0);

function row(measures, name, runs) {
  const of = (key) => median(runs.map((run) => run[name][key]));
  const api = runs[0][name].calls ? ms(of('api')) : '—';
  const bytes = runs[0][name].calls ? Math.round(of('bytes')).toLocaleString('en-US') : '—';
  const longest = of('longest') ? ms(of('longest')) : '< 50';
  return `| ${measures} | ${name} | ${api} | ${ms(of('drawn'))} | ${bytes} | ${longest} | ` +
    `${mb(of('heap'))} | ${mb(of('browserRss'))} | ${mb(of('chromiumRss'))} | ${mb(of('chromiumPss'))} | ` +
    `${mb(of('serverRss'))} |`;
}

async function main() {
  const { measures, repetitions } = options();
  const folder = scratch();
  try {
    const rows = [];
    for (const count of measures) {
      const path = join(folder.folder, `quartet-${count}.musicxml`);
      const text = quartet(count);
      writeFileSync(path, text);
      console.error(`4 staves x ${count} measures (${text.length.toLocaleString('en-US')} bytes): ${repetitions} repetitions`);
      const runs = [];
      for (let i = 0; i < repetitions; i += 1) runs.push(await repetition(path));
      rows.push(...kSteps.map((name) => row(count, name, runs)));
    }
    console.log('| Measures | Step | API answer ms | Click to drawn ms | Answer bytes | Longest task ms | ' +
      'JS heap MB | Browser process RSS MB | All Chromium processes RSS MB | All Chromium processes PSS MB | ' +
      'Server RSS MB |');
    console.log('|---|---|---|---|---|---|---|---|---|---|---|');
    for (const line of rows) console.log(line);
  } finally {
    folder.remove();
  }
}

await main();
