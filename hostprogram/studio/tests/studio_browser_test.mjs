// The studio in a real browser (headless Chromium driven by puppeteer-core):
// a user opens the chorale, selects Soprano measures 1-2 with the mouse,
// chooses SET SOURCE, selects Alto measures 1-2 and chooses MERGE; the
// changed notes are coloured, and the file the page saves is the command
// line's output byte for byte. A destination of another rhythm brings the
// module's alert and changes nothing, the pattern commands are greyed out
// before a source is set, undo gives back the file as opened, and a
// malformed file is refused with the command line's message. A MERGE into
// beamed music shows every note it added, coloured.
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { commandLine, fixture, fixtures, scratch, startBrowser, startServer, studioFixtures } from './studio_server.mjs';
import {
  click, disabled, dragEntries, dragSelect, entryPoint, finished, openPage as openStudioPage, openScore, problems,
  save as saveAs, shiftSelect, shiftSelectEntries,
} from './studio_page.mjs';
import { longScore } from './studio_scores.mjs';

const chorale = fixture('chorale.musicxml');
const Soprano = 0;
const Alto = 1;
const Tenor = 2;

let server;
let browser;
let downloads;

before(async () => {
  server = await startServer(join(fixtures, 'chorale.musicxml'));
  browser = await startBrowser();
  downloads = scratch();
});

after(async () => {
  await browser?.close();
  await server?.stop();
  downloads?.remove();
});

async function openPage() {
  return openStudioPage(browser.browser, server.address);
}

async function save(page, name) {
  return saveAs(page, downloads.folder, name);
}

// The staff index (in score order) of each coloured note.
async function changedNoteStaves(page) {
  return page.$$eval('#score g.note.changed', (notes) => notes.map((note) => {
    const staff = note.closest('g.staff');
    return [...staff.parentElement.querySelectorAll(':scope > g.staff')].indexOf(staff);
  }));
}

// The left and right edges of the boxes of one kind drawn over the score, in
// the window's coordinates.
async function overlayEdges(page, kind) {
  return page.$$eval(`#score .overlay.${kind}`, (boxes) => boxes.map((box) => {
    const { left, right } = box.getBoundingClientRect();
    return { left, right };
  }));
}

// The left and right edges of the head of each note of a staff in a measure.
async function noteEdges(page, staff, measure) {
  return page.evaluate((s, m) => {
    const element = document.querySelectorAll('#score g.measure')[m - 1].querySelectorAll(':scope > g.staff')[s];
    return [...element.querySelectorAll('g.note')].map((note) => {
      const { left, right } = note.querySelector('.notehead').getBoundingClientRect();
      return { left, right };
    });
  }, staff, measure);
}

function fixtureOf(name) {
  return readFileSync(join(studioFixtures, name));
}

// Whether an element lies wholly inside the window.
async function inView(page, selector) {
  return page.$eval(selector, (element) => {
    const box = element.getBoundingClientRect();
    return box.height > 0 && box.top >= 0 && box.bottom <= window.innerHeight;
  });
}

async function setSource(page, staff, first, last) {
  await dragSelect(page, staff, first, last);
  assert.equal(await disabled(page, 'set-source'), false);
  await click(page, 'set-source');
  await page.waitForSelector('#score .overlay.source');
}

describe('the studio in Chromium', () => {
  test('pattern commands are greyed out until a source is set', async () => {
    const page = await openPage();
    for (const id of ['set-source', 'differences', 'merge', 'unisons']) assert.equal(await disabled(page, id), true, id);
    await shiftSelect(page, Alto, 1, 2);
    assert.equal(await disabled(page, 'set-source'), false);
    for (const id of ['differences', 'merge', 'unisons']) assert.equal(await disabled(page, id), true, id);
    assert.equal(await page.$$eval('#score .overlay.selection', (boxes) => boxes.length), 2);
    await page.close();
  });

  test('MERGE colours the changed notes and saves the command line\'s bytes; undo gives back the original', async () => {
    const page = await openPage();
    await setSource(page, Soprano, 1, 2);
    assert.match(await page.$eval('#source-text', (p) => p.textContent), /Soprano, measures 1-2/);
    assert.equal(await page.$$eval('#score .overlay.source', (boxes) => boxes.length), 2);
    await shiftSelect(page, Alto, 1, 2);
    await click(page, 'merge');
    await page.waitForSelector('#score g.note.changed');
    const staves = await changedNoteStaves(page);
    assert.equal(staves.length, 8);
    assert.ok(staves.every((staff) => staff === Alto), `coloured notes on staves ${staves}`);
    const explanation = await page.$eval('#explanation', (pre) => pre.textContent);
    assert.match(explanation, /layer 1: Alto has the source's rhythm: rewritten/);
    assert.match(explanation, /Alto layer 1: 8 entries changed, in measures 1, 2\./);

    const expected = commandLine('chorale.musicxml', chorale,
      ['--source', 'Soprano', '--source-measures', '1-2', '--command', 'merge', '--staves', 'Alto']);
    assert.equal(expected.status, 0, expected.err);
    assert.ok((await save(page, 'merged.musicxml')).equals(expected.bytes), 'the saved file is the command line\'s');

    await page.click('#show-before');
    await page.waitForFunction(() => document.body.classList.contains('before-view'));
    assert.equal(await page.$$eval('#score g.note.changed', (notes) => notes.length), 0);
    await page.click('#show-before');

    await page.focus('#score');
    await finished(page, async () => {
      await page.keyboard.down('Control');
      await page.keyboard.press('z');
      await page.keyboard.up('Control');
    });
    assert.equal(await disabled(page, 'undo'), true);
    assert.equal(await disabled(page, 'redo'), false);
    assert.equal(await page.$$eval('#score g.note.changed', (notes) => notes.length), 0);
    assert.ok((await save(page, 'undone.musicxml')).equals(chorale), 'undo gives back the file as opened');
    await page.close();
  });

  test('a range of notes from beat 2 to beat 3 of the next measure, as source and on another staff, saves the command line\'s bytes', async () => {
    const page = await openPage();
    await shiftSelectEntries(page, [Soprano, [1, 1]], [Soprano, [2, 2]]);
    assert.equal(await page.$eval('#selection-text', (p) => p.textContent), 'Soprano, measure 1 beat 2 to measure 2 beat 3');
    const drawn = await overlayEdges(page, 'selection');
    const first = await noteEdges(page, Soprano, 1);
    const last = await noteEdges(page, Soprano, 2);
    assert.equal(drawn.length, 2);
    assert.ok(drawn[0].left > first[0].right && drawn[0].left <= first[1].left, 'drawn from the second note of measure 1');
    assert.ok(drawn[1].right >= last[2].right && drawn[1].right < last[3].left, 'drawn to the end of the third note of measure 2');
    await click(page, 'set-source');
    assert.equal(await page.$eval('#source-text', (p) => p.textContent), 'Soprano, measure 1 beat 2 to measure 2 beat 3');
    assert.deepEqual(await overlayEdges(page, 'source'), drawn);

    await dragEntries(page, Tenor, [1, 1], [2, 2]);
    assert.equal(await page.$eval('#selection-text', (p) => p.textContent), 'Tenor, measure 1 beat 2 to measure 2 beat 3');
    await click(page, 'merge');
    const explanation = await page.$eval('#explanation', (pre) => pre.textContent);
    assert.match(explanation, /^MERGE: Tenor, measures 1-2, from position 1024, to position 3071$/m);
    assert.match(explanation, /Tenor layer 1: 6 entries changed, in measures 1, 2\./);
    const staves = await changedNoteStaves(page);
    assert.equal(staves.length, 6);
    assert.ok(staves.every((staff) => staff === Tenor), `coloured notes on staves ${staves}`);

    const expected = commandLine('chorale.musicxml', chorale, [
      '--source', 'Soprano', '--source-measures', '1-2', '--source-start', '1024', '--source-end', '3071',
      '--command', 'merge', '--staves', 'Tenor', '--start', '1024', '--end', '3071']);
    assert.equal(expected.status, 0, expected.err);
    assert.ok((await save(page, 'range.musicxml')).equals(expected.bytes), 'the saved file is the command line\'s');
    await page.close();
  });

  test('positions inside triplets: from the second triplet eighth to beat 2', async () => {
    const page = await openPage();
    await openScore(page, join(studioFixtures, 'triplets.musicxml'));
    const [Flute, Oboe] = [0, 1];
    await shiftSelectEntries(page, [Flute, [1, 1]], [Flute, [1, 3]]);
    assert.equal(await page.$eval('#selection-text', (p) => p.textContent), 'Flute, measure 1, beats 1.33-2');
    await click(page, 'set-source');
    await shiftSelectEntries(page, [Oboe, [1, 1]], [Oboe, [1, 3]]);
    await click(page, 'merge');
    assert.match(await page.$eval('#explanation', (pre) => pre.textContent),
      /^MERGE: Oboe, measure 1, from position 341, to position 2047$/m);
    assert.equal((await changedNoteStaves(page)).length, 3, 'the second and third triplet eighths and the quarter on beat 2');
    const expected = commandLine('triplets.musicxml', fixtureOf('triplets.musicxml'), [
      '--source', 'Flute', '--source-start', '341', '--source-end', '2047',
      '--command', 'merge', '--staves', 'Oboe', '--start', '341', '--end', '2047']);
    assert.equal(expected.status, 0, expected.err);
    assert.ok((await save(page, 'triplets.musicxml')).equals(expected.bytes), 'the saved file is the command line\'s');
    await page.close();
  });

  test('MERGE into beamed sixteenths draws and colours every changed note', async () => {
    const page = await openPage();
    await openScore(page, join(fixtures, 'beamed_sixteenths.musicxml'));
    const Flute = 0;
    const Oboe = 1;
    await setSource(page, Flute, 1, 2);
    await shiftSelect(page, Oboe, 1, 2);
    await click(page, 'merge');
    await page.waitForSelector('#score g.note.changed');
    const staves = await changedNoteStaves(page);
    assert.equal(staves.length, 10, 'each of the ten chords gained a note');
    assert.ok(staves.every((staff) => staff === Oboe), `coloured notes on staves ${staves}`);
    const drawn = await page.$$eval('#score g.staff', (all, index) => all
      .filter((staff) => [...staff.parentElement.querySelectorAll(':scope > g.staff')].indexOf(staff) === index)
      .reduce((count, staff) => count + staff.querySelectorAll('g.note').length, 0), Oboe);
    assert.equal(drawn, 20, 'the oboe shows its ten notes and the ten it gained');
    await page.close();
  });

  test('a destination of another rhythm shows the alert and changes nothing', async () => {
    const page = await openPage();
    await setSource(page, Soprano, 1, 2);
    await shiftSelect(page, Alto, 3, 3);
    await finished(page, () => page.keyboard.press('m'));
    assert.ok(await page.$('dialog#alert[open]'), 'the alert is shown');
    assert.equal(await page.$eval('#alert-title', (h) => h.textContent), 'Zenk Tonvex Error');
    assert.match(await page.$eval('#alert-text', (p) => p.textContent), /No destination layers were found/);
    await page.click('#alert-ok');
    assert.match(await page.$eval('#explanation', (pre) => pre.textContent), /layer 1: Alto passed over: 1 entry inside the destination, 8 inside the source/);
    assert.equal(await disabled(page, 'undo'), true);
    assert.equal(await page.$$eval('#score g.note.changed', (notes) => notes.length), 0);
    assert.ok((await save(page, 'unchanged.musicxml')).equals(chorale));
    await page.close();
  });

  test('at a laptop\'s width everything fits without scrolling sideways', async () => {
    const page = await openPage();
    await page.setViewport({ width: 1024, height: 640 });
    await page.waitForFunction(() => document.querySelector('#score svg').getBoundingClientRect().right <= window.innerWidth);
    assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth));
    const buttons = await page.$$eval('#toolbar button', (all) => all.map((button) => button.getBoundingClientRect().right));
    assert.ok(buttons.every((right) => right <= 1024), `buttons end at ${buttons}`);
    await page.close();
  });

  test('staves of one name are told apart, a piano\'s by upper and lower staff', async () => {
    const page = await openPage();
    await openScore(page, join(studioFixtures, 'same_names.musicxml'));
    const [Trombone1, Trombone2, PianoLower] = [0, 1, 3];
    await shiftSelect(page, PianoLower, 1, 2);
    assert.equal(await page.$eval('#selection-text', (p) => p.textContent), 'Piano, lower staff, measures 1-2');
    await setSource(page, Trombone1, 1, 2);
    assert.equal(await page.$eval('#source-text', (p) => p.textContent), 'Trombone 1, measures 1-2');
    await shiftSelect(page, Trombone2, 1, 2);
    assert.equal(await page.$eval('#selection-text', (p) => p.textContent), 'Trombone 2, measures 1-2');
    await click(page, 'merge');
    const changes = await page.$$eval('#changes li', (items) => items.map((item) => item.textContent));
    assert.equal(changes.length, 8);
    assert.ok(changes.every((change) => change.startsWith('Trombone 2 m. ')), changes.join('\n'));
    const explanation = await page.$eval('#explanation', (pre) => pre.textContent);
    assert.match(explanation, /^MERGE: Trombone 2, measures 1-2$/m);
    assert.match(explanation, /layer 1: Trombone 2 has the source's rhythm: rewritten/);
    assert.match(explanation, /Trombone 2 layer 1: 8 entries changed, in measures 1, 2\./);
    await page.close();
  });

  test('the reader\'s notices are shown when a score opens; a transposing staff\'s changes in written pitch', async () => {
    const page = await openPage();
    assert.equal(await page.$eval('#notices', (box) => box.hidden), true, 'the chorale has no notices');
    const notices = async () => page.$$eval('#notice-list li', (items) => items.map((item) => item.textContent));
    await openScore(page, join(fixtures, 'five_voices.musicxml'));
    assert.equal(await page.$eval('#notices', (box) => !box.hidden && box.open), true);
    assert.match((await notices()).join('\n'), /left out voice 5 of .*Organ.* in measures 1, 2/);

    await openScore(page, join(fixtures, 'transposing_parts.musicxml'));
    const shown = await notices();
    assert.equal(shown.filter((notice) => / transposes \(/.test(notice)).length, 3, shown.join('\n'));
    assert.match(shown.join('\n'), /Clarinet in Bb.* transposes \(written a major 2nd higher; from measure 3 written a minor 3rd higher\)/);
    const [Flute, ClarinetInBb] = [0, 1];
    await setSource(page, Flute, 1, 3);
    await shiftSelect(page, ClarinetInBb, 1, 3);
    await click(page, 'merge');
    const changes = await page.$$eval('#changes li', (items) => items.map((item) => item.textContent));
    assert.equal(changes[0], 'Clarinet in Bb m. 1: A4 → A4+C#5 (concert pitch: G4 → G4+B4)');
    assert.equal(changes[8], 'Clarinet in Bb m. 3: G4 → G4+Bb4 (concert pitch: E4 → E4+G4)');

    await openScore(page, join(fixtures, 'chorale.musicxml'));
    assert.equal(await page.$eval('#notices', (box) => box.hidden), true);
    await page.close();
  });

  test('the panel stays in view at the end of a long score; a change scrolls the score to its measure', async () => {
    const page = await openPage();
    const { folder, remove } = scratch();
    const path = join(folder, 'long.musicxml');
    writeFileSync(path, longScore(60));
    await openScore(page, path);
    const [Flute, Oboe] = [0, 1];
    await setSource(page, Flute, 59, 60);
    await shiftSelect(page, Oboe, 59, 60);
    await click(page, 'merge');
    assert.ok(await page.evaluate(() => window.scrollY > window.innerHeight), 'the score is scrolled to its end');
    for (const selector of ['#report h2', '#source-text', '#explanation']) {
      assert.ok(await inView(page, selector), `${selector} is in view`);
    }
    assert.match(await page.$eval('#explanation', (pre) => pre.textContent), /Oboe layer 1: 8 entries changed, in measures 59, 60\./);

    await page.evaluate(() => window.scrollTo(0, 0));
    const links = await page.$$('#changes li a');
    assert.equal(links.length, 8);
    await links[7].click();
    await page.waitForSelector(`#score .overlay.flash[data-staff="${Oboe}"][data-measure="60"]`);
    await page.waitForFunction(() => {
      const box = document.querySelector('#score .overlay.flash')?.getBoundingClientRect();
      return box && box.top >= 0 && box.bottom <= window.innerHeight;
    });
    remove();
    await page.close();
  });

  test('an answer after a command carries the change of the engraving; a page out of step asks for it whole', async () => {
    const page = await openPage();
    const bodies = [];
    let session = '';
    page.on('request', (request) => { session = request.headers()['x-studio-session'] || session; });
    page.on('response', async (response) => {
      if (response.url().includes('/api/')) bodies.push({ path: new URL(response.url()).pathname, body: await response.text() });
    });
    await openScore(page, join(fixtures, 'chorale.musicxml'));
    const opened = JSON.parse(bodies.find((answer) => answer.path === '/api/score').body);
    const whole = opened.engraving.after.length;
    await setSource(page, Soprano, 1, 2);
    await shiftSelect(page, Alto, 1, 2);
    await click(page, 'merge');
    const merged = JSON.parse(bodies[bodies.length - 1].body).score;
    assert.equal(typeof merged.engraving.after, 'object');
    assert.ok(merged.engraving.after.insert.length < whole / 3, `${merged.engraving.after.insert.length} of ${whole}`);
    assert.equal(merged.measures, undefined, 'the layout is not sent again');
    assert.equal((await changedNoteStaves(page)).length, 8);

    // Another hand undoes the merge on the server; the page's next command
    // is answered with a change from a version it does not hold.
    const undone = await page.evaluate((id) => fetch('/api/undo', { method: 'POST', headers: { 'X-Studio-Session': id } })
      .then((response) => response.status), session);
    assert.equal(undone, 200);
    bodies.length = 0;
    await click(page, 'merge');
    assert.ok(bodies.some((answer) => answer.path === '/api/score'), 'the page asked for the whole state');
    assert.equal(await page.$eval('#error', (div) => div.hidden), true);
    const staves = await changedNoteStaves(page);
    assert.equal(staves.length, 8);
    assert.ok(staves.every((staff) => staff === Alto), `coloured notes on staves ${staves}`);
    const expected = commandLine('chorale.musicxml', chorale,
      ['--source', 'Soprano', '--source-measures', '1-2', '--command', 'merge', '--staves', 'Alto']);
    assert.ok((await save(page, 'recovered.musicxml')).equals(expected.bytes), 'the saved file is the command line\'s');
    await page.close();
  });

  test('a tempo mark in the engraver\'s font is drawn: its embedded font is let in', async () => {
    const page = await openPage();
    await openScore(page, join(studioFixtures, 'metronome.musicxml'));
    await page.waitForSelector('#score g.tempo');
    await page.evaluate(() => document.fonts.ready);
    assert.deepEqual(await problems(page), []);
    await page.close();
  });

  test('a malformed file is refused with the command line\'s message', async () => {
    const page = await openPage();
    const { folder, remove } = scratch();
    const broken = join(folder, 'broken.musicxml');
    writeFileSync(broken, chorale.subarray(0, 900));
    const input = await page.$('#open-file');
    await input.uploadFile(broken);
    await page.waitForSelector('#error:not([hidden])');
    const shown = await page.$eval('#error', (div) => div.textContent);
    const expected = commandLine('broken.musicxml', chorale.subarray(0, 900), []);
    assert.equal(expected.status, 1);
    assert.equal(`error: ${shown}\n`, expected.err);
    assert.equal(await page.$eval('#file-name', (span) => span.textContent), 'chorale.musicxml');
    assert.equal(await disabled(page, 'save'), false, 'the chorale is still open');
    assert.ok((await save(page, 'still.musicxml')).equals(chorale));
    remove();
    await page.close();
  });
});
