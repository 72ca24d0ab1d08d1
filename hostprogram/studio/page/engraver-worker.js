// The engraver, in a worker of its own so that the page never waits on it:
// it holds the two versions of the score the page shows (after and before
// the last command), changes them by the server's patches, and lays out
// with Verovio the pieces of measures the page asks for, as SVG with the
// timemap of their notes, or as MIDI for playback. A piece engraved once is
// kept (by its text and layout) for when it is asked for again, as the
// other version's same measures or the same measures after a command
// elsewhere are.
import createVerovioModule from '/verovio/verovio-module.mjs';
import { VerovioToolkit } from '/verovio/verovio.mjs';
import { ScoreText } from '/score-pieces.js';

const kKept = 48;

const ready = createVerovioModule().then((module) => new VerovioToolkit(module));
// The versions by name ('after', 'before'): {text, ids, score}, score the
// ScoreText made when first needed.
const versions = new Map();
// Engraved pieces by their text and layout, the most recently used last.
const engraved = new Map();

function version(which) {
  const held = versions.get(which);
  if (!held) throw new Error(`the engraver holds no ${which} version`);
  held.score ??= new ScoreText(held.text, held.ids);
  return held;
}

function beats() {
  return Object.fromEntries([...versions.keys()].map((which) => [which, version(which).score.beats()]));
}

// Sets the versions: {after: {text, ids}, before: {text, ids} or null}.
function load({ after, before }) {
  versions.clear();
  versions.set('after', { ...after });
  if (before) versions.set('before', { ...before });
  return { beats: beats() };
}

// Changes the versions by the server's patches, each of a held version:
// {from, at, remove, insert}.
function patch({ after, before }) {
  const patched = (change) => {
    const { text } = versions.get(change.from) ?? {};
    if (text === undefined) throw new Error(`the engraver holds no ${change.from} version to patch`);
    return text.slice(0, change.at) + change.insert + text.slice(change.at + change.remove);
  };
  const next = { after: { text: patched(after.patch), ids: after.ids } };
  if (before) next.before = { text: patched(before.patch), ids: before.ids };
  return load(next);
}

// The ids q0, q1, … of a piece's notes, in its SVG and timemap, made the
// whole score's ids.
function renamed(svg, timemap, ids) {
  const id = (local) => (/^q\d+$/.test(local) ? ids[Number(local.slice(1))] : local);
  const events = timemap.map((event) => {
    const copy = { ...event };
    for (const key of ['on', 'off', 'restsOn', 'restsOff']) if (copy[key]) copy[key] = copy[key].map(id);
    return copy;
  });
  return { svg: svg.replace(/id="q(\d+)"/g, (whole, local) => `id="${ids[Number(local)]}"`), timemap: events };
}

function remembered(key, make) {
  const known = engraved.get(key);
  if (known) {
    engraved.delete(key);
    engraved.set(key, known);
    return known;
  }
  const made = make();
  engraved.set(key, made);
  if (engraved.size > kKept) engraved.delete(engraved.keys().next().value);
  return made;
}

// A piece of measures first to last of a version laid out for a width (in
// pixels at zoom 1) at a scale: {svg, timemap, leftOut}.
async function piece({ which, first, last, names, layout }) {
  const toolkit = await ready;
  const cut = version(which).score.piece(first, last, { names });
  const key = `${layout.width}/${layout.scale}\n${cut.text}`;
  const drawn = remembered(key, () => {
    toolkit.setOptions({
      pageWidth: Math.round((layout.width * 100) / layout.scale),
      pageHeight: 60000,
      scale: layout.scale,
      breaks: 'auto',
      condense: 'none',
      adjustPageHeight: true,
      header: 'none',
      footer: 'none',
      pageMarginTop: 40,
      pageMarginBottom: 40,
    });
    if (!toolkit.loadData(cut.text)) throw new Error('Verovio could not read the score');
    const pages = [];
    for (let page = 1; page <= toolkit.getPageCount(); page += 1) pages.push(toolkit.renderToSVG(page));
    return { svg: pages.join(''), timemap: toolkit.renderToTimemap({ includeMeasures: true, includeRests: true }) };
  });
  return { ...renamed(drawn.svg, drawn.timemap, cut.ids), leftOut: cut.leftOut };
}

// Where each of a piece's measures starts in its timemap, in quarter notes,
// by the measures' ids m0, m1, …; a measure the timemap passes over (one
// with nothing in it, which lasts no time) starts where the next one does,
// or where the piece ends.
function measureStarts(timemap, count) {
  const found = new Map(timemap.filter((event) => event.measureOn).map((event) => [event.measureOn, event.qstamp]));
  const starts = new Array(count);
  let next = timemap[timemap.length - 1]?.qstamp ?? 0;
  for (let j = count - 1; j >= 0; j -= 1) {
    next = found.get(`m${j}`) ?? next;
    starts[j] = next;
  }
  return starts;
}

// What measures first to last of a version sound like, on one system: the
// MIDI file (base64, as Verovio gives it), the timemap from the start of
// the first measure, each measure's start in quarter notes, and the staff
// of each note.
async function sound({ which, first, last }) {
  const toolkit = await ready;
  const cut = version(which).score.piece(first, last, { tempo: true, measureIds: true });
  toolkit.setOptions({ breaks: 'none', condense: 'none', header: 'none', footer: 'none' });
  if (!toolkit.loadData(cut.text)) throw new Error('Verovio could not read the score');
  const midi = toolkit.renderToMIDI();
  const { timemap } = renamed('', toolkit.renderToTimemap({ includeMeasures: true, includeRests: true }), cut.ids);
  const starts = measureStarts(timemap, last - first + 1);
  return { midi, timemap, starts, staves: cut.staves.map((staff, j) => [cut.ids[j], staff]) };
}

const kinds = { load, patch, piece, sound };

onmessage = async ({ data }) => {
  try {
    postMessage({ id: data.id, answer: await kinds[data.kind](data) });
  } catch (error) {
    postMessage({ id: data.id, error: error.message });
  }
};
