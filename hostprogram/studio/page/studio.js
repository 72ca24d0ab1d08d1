// The studio page: a session of its own with the server, the score engraved
// by Verovio, the selection made on it, and the module's commands as
// buttons. The server runs every command through the module, as the command
// line does; the page only shows what it answers.
import createVerovioModule from '/verovio/verovio-module.mjs';
import { VerovioToolkit } from '/verovio/verovio.mjs';
import { ScoreView } from '/score-view.js';

const $ = (id) => document.getElementById(id);
const patternButtons = ['differences', 'merge', 'unisons'];

let session = '';
let maxUpload = Infinity;
let score = null;
let view = null;
let selection = null;
let showBefore = false;
let busy = false;
// How many actions have finished, on the body as data-done for whoever
// waits for one (the tests).
let done = 0;

async function call(method, path, body, headers = {}) {
  const response = await fetch(path, {
    method,
    headers: { 'X-Studio-Session': session, ...headers },
    body: method === 'POST' ? (body ?? '') : undefined,
  });
  if (path === '/api/result' && response.ok) return response.blob();
  const answer = await response.json().catch(() => ({ error: `the server answered ${response.status}` }));
  if (!response.ok) throw new Error(answer.error ?? `the server answered ${response.status}`);
  return answer;
}

function showError(message) {
  $('error').textContent = message;
  $('error').hidden = !message;
}

function showAlerts(alerts) {
  if (!alerts?.length) return;
  const alert = alerts[alerts.length - 1];
  $('alert-title').textContent = alert.title;
  $('alert-text').textContent = alert.text;
  $('alert').showModal();
}

function staffName(index) {
  return score.staves[index]?.label ?? `${index + 1}`;
}

// "Trombone 2, measures 1-2", as the server describes a passage.
function passageText(passage) {
  const staves = passage.staves[0] === passage.staves[1]
    ? staffName(passage.staves[0])
    : `${staffName(passage.staves[0])} to ${staffName(passage.staves[1])}`;
  const label = (m) => score.measures[m - 1];
  const measures = passage.measures[0] === passage.measures[1]
    ? `measure ${label(passage.measures[0])}`
    : `measures ${label(passage.measures[0])}-${label(passage.measures[1])}`;
  return `${staves}, ${measures}`;
}

// The source as staff indices, from the server's staff numbers.
function sourcePassage() {
  if (!score?.source) return null;
  const index = (number) => score.staves.findIndex((staff) => staff.number === number);
  return { staves: score.source.staves.map(index), measures: score.source.measures };
}

function updateControls() {
  const open = Boolean(score);
  $('set-source').disabled = busy || !open || !selection;
  for (const id of patternButtons) $(id).disabled = busy || !open || !score.source || !selection;
  $('undo').disabled = busy || !open || !score.canUndo;
  $('redo').disabled = busy || !open || !score.canRedo;
  $('save').disabled = busy || !open;
  $('show-before').disabled = !open || !score.engraving.before;
  $('show-before').checked = showBefore && !$('show-before').disabled;
  $('selection-text').textContent = selection ? passageText(selection) : 'Nothing selected. Click a measure of a staff; drag or shift-click to extend.';
  $('source-text').textContent = score?.source ? score.source.text : 'No source set. The pattern commands are greyed out until one is.';
}

function markPassages() {
  if (!view) return;
  const source = showBefore ? null : sourcePassage();
  view.mark([{ passage: source, kind: 'source' }, { passage: selection, kind: 'selection' }]);
}

function renderScore() {
  if (!score || !view) return;
  const before = showBefore && score.engraving.before;
  document.body.classList.toggle('before-view', Boolean(before));
  if (before) view.render(score.engraving.before, score.engraving.removed);
  else view.render(score.engraving.after, score.engraving.changed);
  $('status').textContent = before ? 'Before the last command: the notes it took away or changed in colour.' : '';
  $('status').hidden = !before;
  markPassages();
}

// One changed chord: its staff and measure and its notes before and after,
// as the staff writes them; a transposing staff's at concert pitch beside.
// The entry is a link that scrolls the score to the measure and flashes it.
function changeItem(change) {
  const item = document.createElement('li');
  const link = document.createElement('a');
  link.href = '#score';
  link.title = 'Show this measure in the score';
  const notes = (names) => (names.length ? names.join('+') : 'rest');
  const span = (before, after) => `${notes(before)} → ${notes(after)}`;
  link.textContent = `${change.staffLabel} m. ${change.measureLabel}` +
    `${change.layer === 1 ? '' : ` layer ${change.layer}`}: ${span(change.before, change.after)}`;
  if (change.concert) {
    const concert = document.createElement('span');
    concert.className = 'concert';
    concert.textContent = ` (concert pitch: ${span(change.concert.before, change.concert.after)})`;
    link.append(concert);
  }
  link.addEventListener('click', (event) => {
    event.preventDefault();
    view?.reveal(score.staves.findIndex((staff) => staff.number === change.staff), change.measure);
  });
  item.append(link);
  return item;
}

function showReport(answer) {
  if (!answer) {
    $('explanation').textContent = '–';
    $('changes').replaceChildren();
    return;
  }
  const alert = answer.alerts?.length ? `\n${answer.alerts.map((a) => `${a.title}: ${a.text}`).join('\n')}` : '';
  const outcome = answer.ran ? '' : `\n${answer.command} was not carried out; nothing changed.`;
  const counts = answer.explanation.layers.filter((layer) => layer.changedEntries > 0).map((layer) => {
    const entries = `${layer.changedEntries} ${layer.changedEntries === 1 ? 'entry' : 'entries'}`;
    const measures = `measure${layer.changedMeasures.length === 1 ? '' : 's'} ${layer.changedMeasures.join(', ')}`;
    return `${layer.staffLabel} layer ${layer.layer}: ${entries} changed, in ${measures}.\n`;
  });
  $('explanation').textContent = `${answer.command}: ${answer.destination}\n${answer.explanation.text}` +
    `${counts.join('')}${alert}${outcome}`;
  $('changes').replaceChildren(...answer.changed.map(changeItem));
}

// What the reader says of the score once it is open: the parts it takes
// at concert pitch, the voices and notes it leaves out. A score newly opened
// shows them unfolded.
function showNotices(notices, fresh) {
  $('notice-list').replaceChildren(...notices.map((notice) => {
    const item = document.createElement('li');
    item.textContent = notice;
    return item;
  }));
  $('notices').hidden = notices.length === 0;
  if (fresh) $('notices').open = true;
}

// Shows the server's state of the tab; a score newly opened (or of another
// name) starts without a selection.
function setScore(state, opened = false) {
  const fresh = opened || !score || !state.open || score.name !== state.name;
  score = state.open ? state : null;
  if (!score) return;
  $('file-name').textContent = score.name;
  if (fresh) {
    const dot = score.name.lastIndexOf('.');
    const stem = dot > 0 ? score.name.slice(0, dot) : score.name;
    $('save-name').value = `${stem}-tonvex${dot > 0 ? score.name.slice(dot) : ''}`;
    selection = null;
    view?.clear();
  }
  showNotices(score.notices ?? [], fresh);
  showBefore = showBefore && Boolean(score.engraving.before);
  renderScore();
  showReport(score.last);
  updateControls();
}

async function run(action) {
  if (busy) return;
  busy = true;
  updateControls();
  try {
    showError('');
    await action();
  } catch (error) {
    showError(error.message);
  } finally {
    busy = false;
    updateControls();
    done += 1;
    document.body.dataset.done = String(done);
  }
}

function request(passage) {
  const numbers = passage.staves.map((index) => score.staves[index].number);
  return { staves: numbers, measures: passage.measures };
}

const actions = {
  'set-source': () => run(async () => {
    const answer = await call('POST', '/api/source', JSON.stringify(request(selection)));
    setScore(answer.score);
    showAlerts(answer.alerts);
  }),
  undo: () => run(async () => setScore(await call('POST', '/api/undo'))),
  redo: () => run(async () => setScore(await call('POST', '/api/redo'))),
  save: () => run(async () => {
    const blob = await call('GET', '/api/result');
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = $('save-name').value.trim() || score.name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }),
};
for (const command of patternButtons) {
  actions[command] = () => run(async () => {
    const answer = await call('POST', '/api/command', JSON.stringify({ command, ...request(selection) }));
    showBefore = false;
    setScore(answer.score);
    showReport(answer);
    showAlerts(answer.alerts);
  });
}

async function openFile(file) {
  await run(async () => {
    if (file.size > maxUpload) {
      throw new Error(`${file.name}: the file is larger than the studio takes (${Math.floor(maxUpload / 1048576)} MiB)`);
    }
    const bytes = await file.arrayBuffer();
    setScore(await call('POST', '/api/score', bytes, { 'X-Studio-File-Name': encodeURIComponent(file.name) }), true);
  });
}

const keys = { s: 'set-source', d: 'differences', m: 'merge', u: 'unisons' };

function onKey(event) {
  if ($('alert').open || event.target.matches('input[type=text]')) return;
  const key = event.key.toLowerCase();
  const control = event.ctrlKey || event.metaKey;
  let action = null;
  if (control && key === 'z') action = event.shiftKey ? 'redo' : 'undo';
  else if (control && key === 'y') action = 'redo';
  else if (control && key === 's') action = 'save';
  else if (!control && !event.altKey && keys[key]) action = keys[key];
  if (action) {
    event.preventDefault();
    if (!$(action).disabled) actions[action]();
    return;
  }
  const moves = { ArrowLeft: [0, -1], ArrowRight: [0, 1], ArrowUp: [-1, 0], ArrowDown: [1, 0] };
  if (moves[event.key] && score && view) {
    event.preventDefault();
    view.move(...moves[event.key], event.shiftKey, score.staves.length, score.measures.length);
  } else if (event.key === 'Escape') {
    view?.clear();
  } else if (key === 'b' && !control && !$('show-before').disabled) {
    showBefore = !showBefore;
    renderScore();
    updateControls();
  }
}

async function start() {
  for (const [id, action] of Object.entries(actions)) $(id).addEventListener('click', action);
  $('open-file').addEventListener('change', (event) => {
    if (event.target.files[0]) openFile(event.target.files[0]);
    event.target.value = '';
  });
  $('show-before').addEventListener('change', (event) => {
    showBefore = event.target.checked;
    renderScore();
    updateControls();
  });
  document.addEventListener('keydown', onKey);
  updateControls();
  try {
    const toolkit = new VerovioToolkit(await createVerovioModule());
    view = new ScoreView($('score'), toolkit);
    view.onSelect = (passage) => {
      selection = passage;
      markPassages();
      updateControls();
    };
    ({ session, maxUpload } = await call('POST', '/api/session'));
    const state = await call('GET', '/api/score');
    $('status').textContent = state.open ? '' : 'Open a score file to begin (MusicXML .musicxml, .xml, .mxl, or the project\'s .json).';
    $('status').hidden = state.open;
    setScore(state);
  } catch (error) {
    showError(error.message);
  }
  // The panel keeps below the toolbar, whose height changes as it wraps.
  new ResizeObserver(() => {
    document.documentElement.style.setProperty('--toolbar-height', `${$('toolbar').offsetHeight}px`);
  }).observe($('toolbar'));
  let width = $('score').clientWidth;
  window.addEventListener('resize', () => {
    if (Math.abs($('score').clientWidth - width) < 40) return;
    width = $('score').clientWidth;
    renderScore();
  });
  document.body.dataset.ready = 'true';
}

start();
