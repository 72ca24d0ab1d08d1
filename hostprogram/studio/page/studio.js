// The studio page: a session of its own with the server, the score engraved
// by Verovio in a worker, the selection made on it, and the module's
// commands as buttons; zoom, going to a measure, and playback of the
// selection or of the score from there, in the version shown (before or
// after the last command). The server runs every command through the
// module, as the command line does; the page only shows what it answers.
// The engraving comes whole when a score opens and as the change from the
// version the page holds after that; a page out of step asks for it whole.
import { kPerQuarter } from '/engraving-map.js';
import { Engraver } from '/engraver.js';
import { passageText } from '/passage-text.js';
import { Playback } from '/performance.js';
import { Player } from '/player.js';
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
// The engraving the page holds: its version, whether it has a before, and
// the notes to colour in each; the texts are the engraver's.
let held = null;
// The length of a beat in each measure of each version.
let beats = { after: [], before: [] };
let engraver = null;
// How many times the engraving came whole, which tells two scores of the
// same version apart; and the last drawing asked for.
let loads = 0;
let rendering = 0;
const player = new Player();
// What plays: {whole, passage}, the score from the passage on when whole,
// else the passage alone; null when nothing plays.
let playing = null;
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

// "Trombone 2, measures 1-2", "Alto, measure 1 beat 2 to measure 2 beat 3".
function describe(passage) {
  return passageText(passage, {
    staff: staffName,
    measure: (m) => score.measures[m - 1],
    beat: (m) => beats[showBefore ? 'before' : 'after']?.[m - 1] ?? 1024,
  });
}

// The source as staff indices, from the server's staff numbers.
function sourcePassage() {
  if (!score?.source) return null;
  const index = (number) => score.staves.findIndex((staff) => staff.number === number);
  const { staves, measures, start, end } = score.source;
  return { staves: staves.map(index), measures, start, end };
}

function updateControls() {
  const open = Boolean(score);
  $('set-source').disabled = busy || !open || !selection;
  for (const id of patternButtons) $(id).disabled = busy || !open || !score.source || !selection;
  $('undo').disabled = busy || !open || !score.canUndo;
  $('redo').disabled = busy || !open || !score.canRedo;
  $('save').disabled = busy || !open;
  $('show-before').disabled = !open || !held?.before;
  $('show-before').checked = showBefore && !$('show-before').disabled;
  for (const id of ['zoom-out', 'zoom-in', 'fit-width', 'go-to']) $(id).disabled = !open;
  $('zoom-level').textContent = `${Math.round((view?.zoom ?? 1) * 100)}%`;
  $('play').disabled = !open || !selection;
  $('play-on').disabled = !open;
  $('play-on').textContent = selection ? 'Play from here' : 'Play from the start';
  $('stop').disabled = !player.playing;
  $('selection-text').textContent = selection ? describe(selection) : 'Nothing selected. Click a note or a measure of a staff; drag or shift-click to extend.';
  $('source-text').textContent = score?.source ? describe(sourcePassage()) : 'No source set. The pattern commands are greyed out until one is.';
}

function markPassages() {
  if (!view) return;
  const source = showBefore ? null : sourcePassage();
  view.mark([{ passage: source, kind: 'source' }, { passage: selection, kind: 'selection' }]);
}

// Draws the version shown; the body says which once it is drawn.
async function renderScore() {
  if (!score || !view || !held) return;
  const before = showBefore && held.before;
  const token = ++rendering;
  await view.render({
    which: before ? 'before' : 'after',
    version: held.drawing,
    changed: before ? held.removed : held.changed,
    staves: score.staves.length,
    measures: score.measures.length,
  });
  if (token !== rendering) return;
  document.body.classList.toggle('before-view', Boolean(before));
  $('status').textContent = before ? 'Before the last command: the notes it took away or changed in colour.' : '';
  $('status').hidden = !before;
  markPassages();
}

// What to play: the selection's staves from its start to its end, or every
// staff from its start (the score's, with nothing selected) to the end of
// the score, as a Playback's range.
function rangeOf(what) {
  const all = score.staves.map((staff, index) => index);
  const passage = what.passage ?? { staves: [0, all.length - 1], measures: [1, score.measures.length] };
  const [first, last] = what.whole ? [passage.measures[0], score.measures.length] : passage.measures;
  const end = !what.whole && passage.end !== undefined ? (passage.end + 1) / kPerQuarter : Infinity;
  const [low, high] = passage.staves;
  const staves = what.whole ? all : all.slice(low, high + 1);
  return { first, last, start: (passage.start ?? 0) / kPerQuarter, end, staves };
}

// The engraver's sound of measures of the version the view shows.
function shownSound() {
  const which = showBefore && held.before ? 'before' : 'after';
  return (first, last) => engraver.sound({ which, first, last });
}

// A playback that stops, and says why, when a chunk of it cannot be had.
function watched(playback) {
  playback.onError = (error) => {
    showError(error.message);
    stopPlaying();
  };
  return playback;
}

async function play(whole) {
  if (!score || !held || (!whole && !selection)) return;
  const wanted = { whole, passage: selection };
  playing = wanted;
  try {
    const ready = watched(await Playback.open(shownSound(), rangeOf(wanted)));
    if (playing === wanted) player.play(ready);
    else ready.close();
  } catch (error) {
    showError(error.message);
  }
}

function stopPlaying() {
  playing = null;
  player.stop();
}

// Before and after: what plays goes on in the other version from where it
// was, so that the change is heard at once.
async function toggleBefore(shown) {
  showBefore = shown;
  updateControls();
  try {
    await renderScore();
    const was = playing;
    if (was && player.playing) {
      const other = watched(await player.playback.switched(shownSound(), player.position()));
      if (playing === was) player.replace(other);
      else other.close();
    }
  } catch (error) {
    showError(error.message);
  }
  updateControls();
}

// Go to measure: the measure of the label typed (case ignored) is scrolled
// to and flashed.
function goTo(label) {
  const wanted = label.trim().toLowerCase();
  const index = score.measures.findIndex((measure) => measure.toLowerCase() === wanted);
  const first = score.measures[0];
  const last = score.measures[score.measures.length - 1];
  $('go-to-message').textContent = index < 0 ? `No measure ${label.trim()} (the measures run ${first} to ${last})` : '';
  if (index >= 0) view.revealMeasure(index + 1).catch((error) => showError(error.message));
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
    view?.reveal(score.staves.findIndex((staff) => staff.number === change.staff), change.measure)
      .catch((error) => showError(error.message));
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

// Hands the engraving of a state to the engraver: whole, or as the change
// from the version held; false when the page does not hold the version the
// change is from.
async function takeEngraving(engraving) {
  const marks = {
    version: engraving.version,
    drawing: `${loads + (typeof engraving.after === 'string' ? 1 : 0)}/${engraving.version}`,
    before: engraving.before !== null,
    changed: engraving.changed,
    removed: engraving.removed,
  };
  const version = (text, ids) => ({ text, ids });
  if (typeof engraving.after === 'string') {
    loads += 1;
    ({ beats } = await engraver.load({
      after: version(engraving.after, engraving.afterIds),
      before: engraving.before === null ? null : version(engraving.before, engraving.beforeIds),
    }));
  } else if (held?.version !== engraving.base) {
    return false;
  } else if (engraving.version !== held.version) {
    const change = (patch, ids) => ({ patch, ids });
    ({ beats } = await engraver.patch({
      after: change(engraving.after, engraving.afterIds),
      before: engraving.before === null ? null : change(engraving.before, engraving.beforeIds),
    }));
  }
  held = marks;
  return true;
}

// Shows the server's state of the tab; a score newly opened (or of another
// name) starts without a selection. An answer whose engraving is the change
// from a version the page does not hold is set aside for the whole state.
async function setScore(given, opened = false) {
  // An answer after a call leaves out the layout, which stays as the score
  // was opened.
  const layout = score && { format: score.format, staves: score.staves, measures: score.measures, notices: score.notices };
  const state = given.open && !given.staves && layout ? { ...layout, ...given } : given;
  const fresh = opened || !score || !state.open || score.name !== state.name;
  stopPlaying();
  if (state.open && (!state.staves || !await takeEngraving(state.engraving))) {
    await setScore(await call('GET', '/api/score'), opened);
    return;
  }
  score = state.open ? state : null;
  if (!score) return;
  delete score.engraving;
  $('file-name').textContent = score.name;
  if (fresh) {
    const dot = score.name.lastIndexOf('.');
    const stem = dot > 0 ? score.name.slice(0, dot) : score.name;
    $('save-name').value = `${stem}-tonvex${dot > 0 ? score.name.slice(dot) : ''}`;
    selection = null;
    view?.clear();
  }
  showNotices(score.notices ?? [], fresh);
  showBefore = showBefore && Boolean(held.before);
  showReport(score.last);
  updateControls();
  await renderScore();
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
    finish();
  }
}

// Counts an action done, on the body.
function finish() {
  done += 1;
  document.body.dataset.done = String(done);
}

// A passage of staff indices as the API takes it: staff numbers, and the
// positions where it starts and ends inside its measures.
function request(passage) {
  const numbers = passage.staves.map((index) => score.staves[index].number);
  const { measures, start, end } = passage;
  return { staves: numbers, measures, ...(start === undefined ? {} : { start }), ...(end === undefined ? {} : { end }) };
}

const actions = {
  'set-source': () => run(async () => {
    const answer = await call('POST', '/api/source', JSON.stringify(request(selection)));
    await setScore(answer.score);
    showAlerts(answer.alerts);
  }),
  undo: () => run(async () => setScore(await call('POST', '/api/undo'))),
  redo: () => run(async () => setScore(await call('POST', '/api/redo'))),
  'zoom-in': () => view?.zoomBy(1),
  'zoom-out': () => view?.zoomBy(-1),
  'fit-width': () => (view?.fitWidth() ?? Promise.resolve()).catch((error) => showError(error.message)).finally(finish),
  play: () => play(false),
  'play-on': () => play(true),
  stop: stopPlaying,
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
    await setScore(answer.score);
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
    await setScore(await call('POST', '/api/score', bytes, { 'X-Studio-File-Name': encodeURIComponent(file.name) }), true);
  });
}

// Keys of the page that need no modifier, and the action of each.
const keys = {
  s: 'set-source', d: 'differences', m: 'merge', u: 'unisons', '+': 'zoom-in', '=': 'zoom-in', '-': 'zoom-out', 0: 'fit-width',
};
const moves = { ArrowLeft: [0, -1], ArrowRight: [0, 1], ArrowUp: [-1, 0], ArrowDown: [1, 0] };

function actionOf(event, key, control) {
  if (control && key === 'z') return event.shiftKey ? 'redo' : 'undo';
  if (control && key === 'y') return 'redo';
  if (control && key === 's') return 'save';
  if (event.key === ' ') return player.playing ? 'stop' : event.shiftKey || !selection ? 'play-on' : 'play';
  return !control && !event.altKey ? keys[key] : undefined;
}

function onKey(event) {
  if ($('alert').open || event.target.matches('input[type=text]')) return;
  // Space on a button presses the button.
  if (event.key === ' ' && event.target.matches('button, input, label, a')) return;
  const key = event.key.toLowerCase();
  const control = event.ctrlKey || event.metaKey;
  const action = actionOf(event, key, control);
  const counts = { staves: score?.staves.length, measures: score?.measures.length };
  if (action) {
    event.preventDefault();
    if (!$(action).disabled) actions[action]();
  } else if (moves[event.key] && score && view) {
    event.preventDefault();
    view.move(...moves[event.key], event.shiftKey, counts);
  } else if (control && key === 'a' && score && view) {
    event.preventDefault();
    view.selectAll(counts);
  } else if (event.key === 'Escape') {
    if (player.playing) stopPlaying();
    else view?.clear();
  } else if (key === 'g' && !control && score) {
    event.preventDefault();
    $('go-to').focus();
    $('go-to').select();
  } else if (key === 'b' && !control && !$('show-before').disabled) {
    toggleBefore(!showBefore);
  }
}

async function start() {
  for (const [id, action] of Object.entries(actions)) $(id).addEventListener('click', action);
  $('open-file').addEventListener('change', (event) => {
    if (event.target.files[0]) openFile(event.target.files[0]);
    event.target.value = '';
  });
  $('show-before').addEventListener('change', (event) => toggleBefore(event.target.checked));
  $('go-to').addEventListener('keydown', (event) => {
    if (event.key === 'Enter') goTo(event.target.value);
    if (event.key === 'Escape') $('score').focus();
  });
  player.onChange = () => {
    if (!player.playing) playing = null;
    updateControls();
  };
  document.addEventListener('keydown', onKey);
  updateControls();
  try {
    engraver = new Engraver();
    view = new ScoreView($('score'), engraver);
    view.onSelect = (passage) => {
      selection = passage;
      markPassages();
      updateControls();
    };
    view.onDraw = () => {
      player.remark();
      updateControls();
    };
    ({ session, maxUpload } = await call('POST', '/api/session'));
    const state = await call('GET', '/api/score');
    $('status').textContent = state.open ? '' : 'Open a score file to begin (MusicXML .musicxml, .xml, .mxl, or the project\'s .json).';
    $('status').hidden = state.open;
    await setScore(state);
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
    renderScore().catch((error) => showError(error.message));
  });
  document.body.dataset.ready = 'true';
}

start();
