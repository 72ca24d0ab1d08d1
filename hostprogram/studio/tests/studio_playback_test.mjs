// Playback in headless Chromium, heard where the page hands its MIDI to the
// synthesizer: every message the page sends it, with the time it is to
// sound at, is kept (no sound device is needed), and so is every note the
// page marks as playing. The selection plays its notes in order on the beat,
// each marked while it sounds; the score plays from the selection on, every
// staff on a channel of its own, until Stop; the version shown plays, and
// switching it while playing goes on in the other version from where it
// was. The synthesizer plays under the page's policy as it is. A range
// longer than the engraver is asked to sound at once plays the same, its
// pieces one after the other on the beat, tied notes over their edges
// included, and it starts before the range's end is engraved.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { commandLine, fixture, fixtures, scratch, startBrowser, startServer } from './studio_server.mjs';
import {
  click, disabled, noteIds, openPage, openScore, problems, shiftSelect, shiftSelectEntries,
} from './studio_page.mjs';
import { longScore, tiedScore } from './studio_scores.mjs';

const chorale = fixture('chorale.musicxml');
const [Soprano, Alto, Tenor] = [0, 1, 2];
const [Violin, Viola] = [0, 1];
const Flute = 0;
const kBeat = 0.5;
// The tied score: its length, and its tempo, a quarter note being 62.5 ms.
const kTiedMeasures = 40;
const kTiedQuarter = 60 / 960;
const tied = tiedScore(kTiedMeasures, 960);
// The tied score with nothing in measures 9, 17, 25 and 33, each a measure
// that lasts no time, past a piece of 8, 16, 24 or 32 measures.
const gapped = tied.replace(/<measure number="(9|17|25|33)">[\s\S]*?<\/measure>/g, '<measure number="$1"></measure>');

let server;
let browser;
let folder;

before(async () => {
  server = await startServer(join(fixtures, 'chorale.musicxml'));
  browser = await startBrowser();
  folder = scratch();
  writeFileSync(join(folder.folder, 'tied.musicxml'), tied);
  writeFileSync(join(folder.folder, 'gapped.musicxml'), gapped);
  writeFileSync(join(folder.folder, 'long.musicxml'), longScore(120));
});

after(async () => {
  await browser?.close();
  await server?.stop();
  folder?.remove();
});

// Keeps what the page sends the synthesizer in window.sent, the ids of the
// notes it marks as playing, in the order it marks them, in window.marked,
// and the measures it asks the engraver to sound in window.sounds.
function listen(page) {
  return page.evaluateOnNewDocument(() => {
    window.sent = [];
    window.marked = [];
    window.sounds = [];
    const post = Worker.prototype.postMessage;
    Worker.prototype.postMessage = function postAndKeep(data, ...rest) {
      if (data?.kind === 'sound') window.sounds.push({ first: data.first, last: data.last, now: performance.now() });
      return post.call(this, data, ...rest);
    };
    let Synth;
    Object.defineProperty(window, 'WebAudioTinySynth', {
      configurable: true,
      get: () => Synth,
      set: (Real) => {
        Synth = class extends Real {
          constructor(options) {
            super(options);
            const send = this.send;
            this.send = (message, time) => {
              const at = this.getAudioContext().currentTime;
              window.sent.push({ message: [...message], time, at, now: performance.now() });
              return send(message, time);
            };
          }
        };
      },
    });
    new MutationObserver((changes) => {
      for (const change of changes) {
        const element = change.target;
        const was = change.oldValue?.split(' ').includes('playing');
        if (!was && element.classList?.contains('playing')) window.marked.push(element.id);
      }
    }).observe(document, { subtree: true, attributes: true, attributeFilter: ['class'], attributeOldValue: true });
  });
}

async function studio(score) {
  const page = await openPage(browser.browser, server.address, listen);
  if (score) await openScore(page, join(folder.folder, score));
  return page;
}

const isNoteOn = ({ message }) => (message[0] & 0xf0) === 0x90 && message[2] > 0;
const isSilence = ({ message }) => (message[0] & 0xf0) === 0xb0 && message[1] === 120;

const isNoteOff = ({ message }) => (message[0] & 0xf0) === 0x80 || ((message[0] & 0xf0) === 0x90 && message[2] === 0);

// The notes the page had the synthesizer sound: [{key, channel, time, end}],
// in the order of their times, the note-offs of a key on a channel ending
// its notes in turn. A note sent ahead and silenced on its channel before
// its time (as Stop and a switch of version do) never sounds.
async function notesSounded(page) {
  const sent = await page.evaluate(() => window.sent);
  const timed = sent.map((event, index) => ({ ...event, index })).filter(({ time }) => time !== undefined)
    .sort((a, b) => a.time - b.time);
  const sounding = new Map();
  for (const event of timed) {
    const name = `${event.message[0] & 0x0f}/${event.message[1]}`;
    if (isNoteOn(event)) {
      sounding.set(name, [...(sounding.get(name) ?? []), event]);
    } else if (isNoteOff(event)) {
      const [first, ...others] = sounding.get(name) ?? [];
      if (first) first.end = event.time;
      sounding.set(name, others);
    }
  }
  const silenced = ({ message, time, index }) => sent.slice(index + 1).some((later) => isSilence(later) &&
    (later.message[0] & 0x0f) === (message[0] & 0x0f) && later.at < time);
  return timed.filter((note) => isNoteOn(note) && !silenced(note))
    .map(({ message, time, end = Infinity }) => ({ key: message[1], channel: message[0] & 0x0f, time, end }));
}

// The notes in groups that start together, each group's keys in order:
// [{time, keys}], time the notes' own or the one timeOf gives them.
function chords(notes, timeOf = (note) => note.time) {
  const groups = [];
  for (const note of notes) {
    const last = groups[groups.length - 1];
    if (last && Math.abs(last.time - timeOf(note)) < 0.01) last.keys.push(note.key);
    else groups.push({ time: timeOf(note), keys: [note.key] });
  }
  return groups.map((group) => ({ ...group, keys: group.keys.sort((a, b) => a - b) }));
}

const kSteps = { C: 0, D: 2, E: 4, F: 5, G: 7, A: 9, B: 11 };

// The chords of a part of a MusicXML text in measures from first to last,
// each as its MIDI keys in order: what the score says should sound.
function chordsOfPart(text, part, first, last) {
  const body = new RegExp(`<part id="${part}">([\\s\\S]*?)</part>`).exec(text.toString())[1];
  const chordKeys = [];
  for (const [, number, measure] of body.matchAll(/<measure number="(\d+)"[^>]*>([\s\S]*?)<\/measure>/g)) {
    if (Number(number) < first || Number(number) > last) continue;
    for (const [note] of measure.matchAll(/<note\b[\s\S]*?<\/note>/g)) {
      const pitch = /<step>(\w)<\/step>\s*(?:<alter>(-?\d+)<\/alter>)?\s*<octave>(\d+)<\/octave>/.exec(note);
      if (!pitch) continue;
      const key = 12 * (Number(pitch[3]) + 1) + kSteps[pitch[1]] + Number(pitch[2] ?? 0);
      if (note.includes('<chord/>')) chordKeys[chordKeys.length - 1].push(key);
      else chordKeys.push([key]);
    }
  }
  return chordKeys.map((keys) => keys.sort((a, b) => a - b));
}

// The notes that start before the one before of their key on their channel
// has ended: a note doubled, or not ended where it should.
function overlapping(notes) {
  const last = new Map();
  return notes.filter((note) => {
    const name = `${note.channel}/${note.key}`;
    const before = last.get(name);
    last.set(name, note);
    return before && note.time < before.end - 1e-6;
  });
}

// The notes with a note that starts just as the one before of its key on
// its channel ends (a tied note struck again) joined to that one.
function joined(notes) {
  const last = new Map();
  const out = [];
  for (const note of notes) {
    const name = `${note.channel}/${note.key}`;
    const before = last.get(name);
    if (before && Math.abs(before.end - note.time) < 1e-6) {
      before.end = note.end;
    } else {
      const copy = { ...note };
      out.push(copy);
      last.set(name, copy);
    }
  }
  return out;
}

// The notes of a part of a MusicXML text in measures from first to last, as
// they sound: [{key, start, length}], in quarter notes from the start of
// measure first, a note tied to the one before sounding on as one.
function notesOfPart(text, part, first, last) {
  const body = new RegExp(`<part id="${part}">([\\s\\S]*?)</part>`).exec(text.toString())[1];
  const notes = [];
  const held = new Map();
  let divisions = 1;
  let at = 0;
  let chordAt = 0;
  for (const [, number, measure] of body.matchAll(/<measure number="(\d+)"[^>]*>([\s\S]*?)<\/measure>/g)) {
    divisions = Number(/<divisions>(\d+)<\/divisions>/.exec(measure)?.[1] ?? divisions);
    if (Number(number) < first || Number(number) > last) continue;
    for (const [note] of measure.matchAll(/<note\b[\s\S]*?<\/note>/g)) {
      const length = Number(/<duration>(\d+)<\/duration>/.exec(note)[1]) / divisions;
      const start = note.includes('<chord/>') ? chordAt : at;
      [chordAt, at] = [start, start + length];
      const pitch = /<step>(\w)<\/step>\s*(?:<alter>(-?\d+)<\/alter>)?\s*<octave>(\d+)<\/octave>/.exec(note);
      if (!pitch) continue;
      const key = 12 * (Number(pitch[3]) + 1) + kSteps[pitch[1]] + Number(pitch[2] ?? 0);
      const going = /<tie type="stop"/.test(note) ? held.get(key) : undefined;
      const sounded = going ?? { key, start, length: 0 };
      sounded.length += length;
      if (!going) notes.push(sounded);
      if (/<tie type="start"/.test(note)) held.set(key, sounded);
      else held.delete(key);
    }
  }
  return notes.sort((a, b) => a.start - b.start || a.key - b.key);
}

// The notes heard that are not as written: another key in their place, or
// not starting on their beat (from the first note's) or not lasting as
// long as written, to a millisecond at the quarter note's seconds.
function unlikeWritten(heard, written, quarter) {
  const start = heard[0]?.time ?? 0;
  const length = Math.max(heard.length, written.length);
  return Array.from({ length }, (_, i) => [heard[i], written[i]]).filter(([note, want]) => !note || !want ||
    note.key !== want.key || Math.abs(note.time - start - want.start * quarter) > 0.001 ||
    Math.abs(note.end - note.time - want.length * quarter) > 0.001)
    .map(([note, want]) => ({ heard: note && { key: note.key, at: note.time - start, lasting: note.end - note.time }, want }));
}

// Waits until the page has sent the synthesizer as many notes.
async function notesSent(page, count) {
  await page.waitForFunction((wanted) => window.sent.filter(({ message }) => (message[0] & 0xf0) === 0x90 &&
    message[2] > 0).length >= wanted, {}, count);
}

async function playedToTheEnd(page, button) {
  await page.click(`#${button}`);
  await page.waitForFunction(() => !document.querySelector('#stop').disabled);
  await page.waitForFunction(() => document.querySelector('#stop').disabled, { timeout: 20000 });
}

describe('playback', () => {
  test('the selection plays its notes in order, on the beat, each marked while it sounds', async () => {
    const page = await studio();
    assert.equal(await disabled(page, 'play'), true, 'nothing selected: nothing to play');
    await shiftSelectEntries(page, [Alto, [1, 1]], [Alto, [2, 2]]);
    await playedToTheEnd(page, 'play');
    const notes = await notesSounded(page);
    const expected = chordsOfPart(chorale, 'P2', 1, 2).slice(1, 7);
    assert.deepEqual(chords(notes).map((chord) => chord.keys), expected);
    assert.equal(new Set(notes.map((note) => note.channel)).size, 1);
    notes.slice(1).forEach((note, i) => {
      assert.ok(Math.abs(note.time - notes[i].time - kBeat) < 0.01, `note ${i + 2} a beat after the one before`);
    });
    const sent = await page.evaluate(() => window.sent);
    for (const note of notes) {
      const ends = sent.filter(({ message, time }) => ((message[0] & 0xf0) === 0x80 || message[2] === 0) &&
        message[1] === note.key && time > note.time && time <= note.time + kBeat + 0.01);
      assert.ok(ends.length > 0, `the note ${note.key} at ${note.time} ends by the next beat`);
    }
    assert.ok(sent.every(({ time, at }) => time === undefined || time >= at), 'no message sent after its time');

    assert.deepEqual(await page.evaluate(() => window.marked), await noteIds(page, Alto, [1, 1], [2, 2]));
    assert.equal(await page.$$eval('#score g.playing', (playing) => playing.length), 0, 'no mark left at the end');
    assert.deepEqual(await problems(page), [], 'the synthesizer needs nothing the page\'s policy refuses');
    await page.close();
  });

  test('the score plays from the selection on, each staff on a channel of its own, until Stop', async () => {
    const page = await studio();
    await shiftSelectEntries(page, [Tenor, [2, 0]], [Tenor, [2, 0]]);
    assert.equal(await page.$eval('#play-on', (button) => button.textContent), 'Play from here');
    await page.click('#play-on');
    await page.waitForFunction(() => document.querySelectorAll('#score g.playing').length >= 4);
    await page.waitForFunction(() => window.sent.filter(({ message }) => (message[0] & 0xf0) === 0x90).length >= 8);
    await page.click('#stop');
    assert.equal(await disabled(page, 'stop'), true);
    assert.equal(await page.$$eval('#score g.playing', (playing) => playing.length), 0);
    const notes = await notesSounded(page);
    const expected = ['P1', 'P2', 'P3', 'P4'].map((part) => chordsOfPart(chorale, part, 2, 2)[0][0]);
    assert.deepEqual(chords(notes)[0].keys, expected.sort((a, b) => a - b), 'every staff from measure 2');
    assert.equal(new Set(notes.map((note) => note.channel)).size, 4, 'a channel for each staff');
    const sent = await page.evaluate(() => window.sent);
    const silenced = sent.filter(isSilence).map(({ message }) => message[0] & 0x0f);
    assert.deepEqual(silenced.sort(), [...new Set(notes.map((note) => note.channel))].sort(), 'Stop silences every channel');
    const count = sent.length;
    await new Promise((resolve) => setTimeout(resolve, 600));
    assert.equal(await page.evaluate(() => window.sent.length), count, 'nothing is sent after Stop');
    const marked = await page.evaluate(() => window.marked);
    const tenor = await noteIds(page, Tenor, [2, 0], [2, 0]);
    const soprano = await noteIds(page, Soprano, [1, 0], [1, 3]);
    assert.ok(marked.includes(tenor[0]), 'the notes of every staff are marked');
    assert.ok(!marked.some((id) => soprano.includes(id)), 'nothing before the selection is marked');
    await page.close();
  });

  test('the version shown plays, and switching it while playing goes on in the other from there', async () => {
    const page = await studio();
    await shiftSelect(page, Soprano, 1, 2);
    await click(page, 'set-source');
    await shiftSelect(page, Alto, 1, 2);
    await click(page, 'merge');
    const merged = commandLine('chorale.musicxml', chorale,
      ['--source', 'Soprano', '--source-measures', '1-2', '--command', 'merge', '--staves', 'Alto']);
    assert.equal(merged.status, 0, merged.err);
    const afterChords = chordsOfPart(merged.bytes, 'P2', 1, 2);
    const beforeChords = chordsOfPart(chorale, 'P2', 1, 2);
    assert.notDeepEqual(afterChords, beforeChords);

    await playedToTheEnd(page, 'play');
    assert.deepEqual(chords(await notesSounded(page)).map((chord) => chord.keys), afterChords, 'after the command');

    await page.evaluate(() => { window.sent = []; });
    await page.keyboard.press('b');
    await page.waitForFunction(() => document.body.classList.contains('before-view'));
    await playedToTheEnd(page, 'play');
    assert.deepEqual(chords(await notesSounded(page)).map((chord) => chord.keys), beforeChords, 'before the command');

    await page.keyboard.press('b');
    await page.waitForFunction(() => !document.body.classList.contains('before-view'));
    await page.evaluate(() => { window.sent = []; });
    await page.focus('#score');
    await page.keyboard.press('Space');
    await page.waitForFunction(() => window.sent.filter(({ message }) => (message[0] & 0xf0) === 0x90 && message[2]).length >= 6);
    await page.keyboard.press('b');
    await page.waitForFunction(() => document.querySelector('#stop').disabled, { timeout: 20000 });
    const heard = chords(await notesSounded(page));
    const switched = heard.findIndex((chord, i) => chord.keys.join() === beforeChords[i].join() &&
      afterChords[i].join() !== beforeChords[i].join());
    assert.ok(switched > 0, `the after version first, then the before version: ${JSON.stringify(heard)}`);
    assert.deepEqual(heard.map((chord) => chord.keys),
      [...afterChords.slice(0, switched), ...beforeChords.slice(switched)], 'each beat once, in one version or the other');
    heard.slice(1).forEach((chord, i) => {
      assert.ok(Math.abs(chord.time - heard[i].time - kBeat) < 0.02, `chord ${i + 2} a beat after the one before`);
    });
    await page.close();
  });
});

describe('playback of a range longer than the engraver sounds at once', () => {
  const cases = [
    {
      name: 'the selection of a staff over the whole score',
      score: ['tied.musicxml', tied],
      select: (page) => shiftSelectEntries(page, [Viola, [1, 0]], [Viola, [kTiedMeasures, 2]]),
      button: 'play',
      parts: [['P2', Viola]],
      first: 1,
    },
    {
      name: 'every staff from a measure on to the end of the score',
      score: ['tied.musicxml', tied],
      select: (page) => shiftSelectEntries(page, [Violin, [7, 0]], [Violin, [7, 0]]),
      button: 'play-on',
      parts: [['P1', Violin], ['P2', Viola]],
      first: 7,
    },
    {
      name: 'every staff of a score with empty measures',
      score: ['gapped.musicxml', gapped],
      select: () => {},
      button: 'play-on',
      parts: [['P1', Violin], ['P2', Viola]],
      first: 1,
    },
  ];
  for (const { name, score, select, button, parts, first } of cases) {
    test(`${name} plays every note once, in order, on the beat, tied over the barlines, each marked`, async () => {
      const [file, text] = score;
      const page = await studio(file);
      await select(page);
      await playedToTheEnd(page, button);
      const heard = await notesSounded(page);
      assert.deepEqual(overlapping(heard), [], 'no note doubled or left sounding over the next');
      const channels = [...new Set(heard.map((note) => note.channel))].sort((a, b) => a - b);
      assert.equal(channels.length, parts.length, 'a channel for each staff');
      const marked = await page.evaluate(() => window.marked);
      for (const [i, [part, staff]] of parts.entries()) {
        const notes = joined(heard.filter((note) => note.channel === channels[i]));
        const written = notesOfPart(text, part, first, kTiedMeasures);
        assert.deepEqual(unlikeWritten(notes, written, kTiedQuarter), [], `${part} as written`);
        const ids = await noteIds(page, staff, [first, 0], [kTiedMeasures, 2]);
        assert.deepEqual(marked.filter((id) => ids.includes(id)), ids, `${part}: each note marked, in order`);
      }
      assert.equal(await page.$$eval('#score g.playing', (playing) => playing.length), 0, 'no mark left at the end');
      await page.close();
    });
  }

  test('switching the version in a later piece goes on in the other from the piece playing, on the beat', async () => {
    const page = await studio('tied.musicxml');
    await shiftSelectEntries(page, [Violin, [1, 0]], [Violin, [kTiedMeasures, 2]]);
    await click(page, 'set-source');
    await shiftSelectEntries(page, [Viola, [1, 0]], [Viola, [kTiedMeasures, 2]]);
    await click(page, 'merge');
    const merged = commandLine('tied.musicxml', tied,
      ['--source', 'Violin', '--source-measures', `1-${kTiedMeasures}`, '--command', 'merge', '--staves', 'Viola']);
    assert.equal(merged.status, 0, merged.err);
    // The chords as written, each at its start in quarter notes.
    const [afterChords, beforeChords] = [merged.bytes, tied]
      .map((text) => chords(notesOfPart(text, 'P2', 1, kTiedMeasures), (note) => note.start));

    await page.evaluate(() => { window.sent = []; });
    await page.click('#play');
    await notesSent(page, 130);
    const asked = await page.evaluate(() => window.sounds.length);
    await page.keyboard.press('b');
    await page.waitForFunction(() => document.querySelector('#stop').disabled, { timeout: 20000 });
    const [switchedFrom] = (await page.evaluate(() => window.sounds)).slice(asked);
    assert.ok(switchedFrom.first > 1, `the other version is asked for from the piece playing on: ${JSON.stringify(switchedFrom)}`);

    const sounded = chords(joined(await notesSounded(page)));
    // The chords of the after version before a time and of the before
    // version from it on; the time where they are what was heard.
    const spliced = (time) => [...afterChords.filter((chord) => chord.time < time),
      ...beforeChords.filter((chord) => chord.time >= time)];
    const keysOf = (list) => JSON.stringify(list.map((chord) => chord.keys));
    const at = [...afterChords, ...beforeChords].map((chord) => chord.time)
      .find((time) => time > 0 && keysOf(spliced(time)) === keysOf(sounded));
    assert.ok(at !== undefined, `each beat once, in the after version and then in the before version: ${keysOf(sounded)}`);
    assert.ok(at >= 2 * (switchedFrom.first - 1), `switched in the piece from measure ${switchedFrom.first}`);
    const written = spliced(at);
    const offBeat = sounded.filter((chord, i) => Math.abs(chord.time - sounded[0].time - written[i].time * kTiedQuarter) > 0.001);
    assert.deepEqual(offBeat, [], 'every chord on its beat');
    await page.close();
  });

  test('playing from a measure starts before the end of the score is engraved, and Stop stops the engraving', async () => {
    const page = await studio('long.musicxml');
    await shiftSelectEntries(page, [Flute, [100, 0]], [Flute, [100, 0]]);
    await page.click('#play-on');
    await notesSent(page, 4);
    await page.click('#stop');
    await new Promise((resolve) => setTimeout(resolve, 600));
    const { sent, sounds } = await page.evaluate(() => ({ sent: window.sent, sounds: window.sounds }));
    const firstNote = sent.find(isNoteOn);
    assert.equal(sounds[0].first, 100, 'from the measure selected');
    assert.ok(sounds.every(({ first, last }) => last - first < 40), `a few measures at a time: ${JSON.stringify(sounds)}`);
    assert.ok(sounds.every(({ now, last }) => last < 120 || now > firstNote.now),
      `the first note before the score's end is asked for: ${JSON.stringify(sounds)}`);
    const stopped = sent.find(isSilence).now;
    assert.ok(sounds.every(({ now }) => now < stopped), 'nothing asked for after Stop');
    assert.deepEqual(chords(await notesSounded(page))[0].keys, [60, 72], 'every staff from the measure');
    await page.close();
  });
});
