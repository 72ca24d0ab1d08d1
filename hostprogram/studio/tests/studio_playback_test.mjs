// Playback in headless Chromium, heard where the page hands its MIDI to the
// synthesizer: every message the page sends it, with the time it is to
// sound at, is kept (no sound device is needed), and so is every note the
// page marks as playing. The selection plays its notes in order on the beat,
// each marked while it sounds; the score plays from the selection on, every
// staff on a channel of its own, until Stop; the version shown plays, and
// switching it while playing goes on in the other version from where it
// was. The synthesizer plays under the page's policy as it is.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { commandLine, fixture, fixtures, startBrowser, startServer } from './studio_server.mjs';
import {
  click, disabled, noteIds, openPage, problems, shiftSelect, shiftSelectEntries,
} from './studio_page.mjs';

const chorale = fixture('chorale.musicxml');
const [Soprano, Alto, Tenor] = [0, 1, 2];
const kBeat = 0.5;

let server;
let browser;

before(async () => {
  server = await startServer(join(fixtures, 'chorale.musicxml'));
  browser = await startBrowser();
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

// Keeps what the page sends the synthesizer in window.sent, and the ids of
// the notes it marks as playing, in the order it marks them, in
// window.marked.
function listen(page) {
  return page.evaluateOnNewDocument(() => {
    window.sent = [];
    window.marked = [];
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
              window.sent.push({ message: [...message], time, at: this.getAudioContext().currentTime });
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

async function studio() {
  return openPage(browser.browser, server.address, listen);
}

const isNoteOn = ({ message }) => (message[0] & 0xf0) === 0x90 && message[2] > 0;
const isSilence = ({ message }) => (message[0] & 0xf0) === 0xb0 && message[1] === 120;

// The notes the page had the synthesizer sound: [{key, channel, time}], in
// the order of their times. A note sent ahead and silenced on its channel
// before its time (as Stop and a switch of version do) never sounds.
async function notesSounded(page) {
  const sent = await page.evaluate(() => window.sent);
  const silenced = (note, index) => sent.slice(index + 1).some((later) => isSilence(later) &&
    (later.message[0] & 0x0f) === (note.message[0] & 0x0f) && later.at < note.time);
  return sent.filter((note, index) => isNoteOn(note) && !silenced(note, index))
    .map(({ message, time }) => ({ key: message[1], channel: message[0] & 0x0f, time }))
    .sort((a, b) => a.time - b.time);
}

// The notes in groups that start together, each group's keys in order.
function chords(notes) {
  const groups = [];
  for (const note of notes) {
    const last = groups[groups.length - 1];
    if (last && Math.abs(last.time - note.time) < 0.01) last.keys.push(note.key);
    else groups.push({ time: note.time, keys: [note.key] });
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
