// Finding one's way about the score in headless Chromium: selecting as in a
// notation program (a measure's empty space, the arrow keys over notes,
// everything at once), zooming with the buttons and the keys while the
// layout stays, fitting the width anew, going to a measure, the view
// following the selection, scrolling while a drag nears the window's edge,
// and the names of 23 staves beside every system without one running into
// another.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fixtures, scratch, startBrowser, startServer } from './studio_server.mjs';
import { cellPoint, entryPoint, finished, openPage, openScore } from './studio_page.mjs';
import { longScore, orchestraScore } from './studio_scores.mjs';

const [Soprano, Alto, Tenor, Bass] = [0, 1, 2, 3];

let server;
let browser;
let folder;

before(async () => {
  server = await startServer(join(fixtures, 'chorale.musicxml'));
  browser = await startBrowser();
  folder = scratch();
  writeFileSync(join(folder.folder, 'long.musicxml'), longScore(60));
  writeFileSync(join(folder.folder, 'longer.musicxml'), longScore(400));
  writeFileSync(join(folder.folder, 'orchestra.musicxml'), orchestraScore(16).text);
});

after(async () => {
  await browser?.close();
  await server?.stop();
  folder?.remove();
});

async function studio(score) {
  const page = await openPage(browser.browser, server.address);
  if (score) await openScore(page, join(folder.folder, score));
  return page;
}

async function selectionText(page) {
  return page.$eval('#selection-text', (p) => p.textContent);
}

async function clickAt(page, point, modifier) {
  if (modifier) await page.keyboard.down(modifier);
  await page.mouse.click(point.x, point.y);
  if (modifier) await page.keyboard.up(modifier);
}

async function press(page, key, modifier) {
  if (modifier) await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  if (modifier) await page.keyboard.up(modifier);
}

// How many measures each system holds, top to bottom.
async function systems(page) {
  return page.$$eval('#score g.system', (all) => all.map((system) => system.querySelectorAll('g.measure').length));
}

async function widths(page) {
  return page.evaluate(() => {
    const score = document.querySelector('#score');
    return {
      svg: score.querySelector('svg').getBoundingClientRect().width,
      view: score.clientWidth,
      scrolls: score.scrollWidth > score.clientWidth,
      pageScrolls: document.documentElement.scrollWidth > window.innerWidth,
    };
  });
}

// Whether every box of a kind lies inside the window, below the toolbar.
async function shown(page, selector) {
  return page.$$eval(selector, (boxes) => {
    const top = document.querySelector('#toolbar').getBoundingClientRect().bottom;
    return boxes.length > 0 && boxes.every((box) => {
      const { top: from, bottom } = box.getBoundingClientRect();
      return from >= top - 1 && bottom <= window.innerHeight + 1;
    });
  }, selector);
}

describe('finding one\'s way in the studio', () => {
  test('a measure\'s empty space, notes and the arrow keys, everything at once, and nothing', async () => {
    const page = await studio();
    await clickAt(page, await cellPoint(page, Alto, 2));
    assert.equal(await selectionText(page), 'Alto, measure 2');
    const steps = [
      [() => entryPoint(page, Alto, [1, 1]), null, 'Alto, measure 1, beat 2'],
      ['ArrowRight', null, 'Alto, measure 1, beat 3'],
      ['ArrowRight', 'Shift', 'Alto, measure 1, beats 3-4'],
      ['ArrowRight', 'Shift', 'Alto, measure 1 beat 3 to measure 2 beat 1'],
      ['ArrowDown', 'Shift', 'Alto to Tenor, measure 1 beat 3 to measure 2 beat 1'],
      ['ArrowLeft', null, 'Tenor, measure 1, beat 4'],
      [() => cellPoint(page, Bass, 2), 'Shift', 'Tenor to Bass, measure 1 beat 4 to measure 2'],
      ['ArrowUp', null, 'Tenor, measure 2'],
      ['a', 'Control', 'Soprano to Bass, measures 1-3'],
      ['Escape', null, 'Nothing selected. Click a note or a measure of a staff; drag or shift-click to extend.'],
    ];
    for (const [act, modifier, text] of steps) {
      if (typeof act === 'function') await clickAt(page, await act(), modifier);
      else await press(page, act, modifier);
      assert.equal(await selectionText(page), text, `${modifier ?? ''} ${typeof act === 'string' ? act : 'click'}`);
    }
    await press(page, 'a', 'Control');
    assert.equal(await page.$$eval('#score .overlay.selection', (boxes) => boxes.length), 12);
    await page.close();
  });

  test('zoom in, out and fit width, with the buttons and the keys; zooming keeps the layout', async () => {
    const page = await studio('long.musicxml');
    const laidOut = await systems(page);
    const fitted = await widths(page);
    assert.ok(laidOut.length > 2 && !fitted.scrolls && fitted.svg <= fitted.view, `${laidOut} ${JSON.stringify(fitted)}`);
    await clickAt(page, await entryPoint(page, 0, [2, 1]));
    await press(page, 'ArrowRight', 'Shift');
    const drawnOver = async () => page.evaluate(() => {
      const box = document.querySelector('#score .overlay.selection').getBoundingClientRect();
      const notes = [...document.querySelectorAll('#score g.measure')[1].querySelectorAll(':scope > g.staff')[0]
        .querySelectorAll('g.note .notehead')].map((head) => head.getBoundingClientRect());
      return box.left > notes[0].right && box.left <= notes[1].left && box.right >= notes[2].right && box.right < notes[3].left;
    });
    assert.ok(await drawnOver(), 'the selection is drawn over the second and third notes');

    const zooms = [
      [() => page.click('#zoom-in'), '125%', 1.25],
      [() => press(page, '+'), '150%', 1.5],
      [() => press(page, '-'), '125%', 1.25],
      [() => page.click('#zoom-out'), '100%', 1],
      [() => page.click('#zoom-out'), '80%', 0.8],
      [() => press(page, '-'), '67%', 0.67],
    ];
    for (const [act, level, ratio] of zooms) {
      await act();
      assert.equal(await page.$eval('#zoom-level', (span) => span.textContent), level);
      const now = await widths(page);
      assert.ok(Math.abs(now.svg - fitted.svg * ratio) < 1, `${level}: ${now.svg} against ${fitted.svg}`);
      assert.equal(now.scrolls, ratio > 1, `${level}: the score scrolls across only when wider than the window`);
      assert.equal(now.pageScrolls, false, `${level}: the page itself never scrolls across`);
      assert.deepEqual(await systems(page), laidOut, `${level}: the same measures on each system`);
      assert.ok(await drawnOver(), `${level}: the selection is drawn over the same notes`);
    }

    const before = fitted.view;
    await page.setViewport({ width: 800, height: 860 });
    await page.waitForFunction((wide) => document.querySelector('#score').clientWidth < wide - 100, {}, before);
    assert.deepEqual(await systems(page), laidOut, 'zoomed, a narrower window keeps the layout');
    await finished(page, () => press(page, '0'));
    assert.equal(await page.$eval('#zoom-level', (span) => span.textContent), '100%');
    const refitted = await widths(page);
    assert.ok(refitted.svg <= refitted.view && refitted.svg > refitted.view * 0.9, JSON.stringify(refitted));
    assert.ok((await systems(page)).length > laidOut.length, 'laid out anew for the narrower window, on more systems');
    assert.ok(await drawnOver(), 'the selection is drawn over the same notes in the new layout');
    await page.close();
  });

  test('go to measure: the view scrolls to it and flashes it; a label the score lacks is answered', async () => {
    const page = await studio('long.musicxml');
    await press(page, 'g');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'go-to');
    await page.keyboard.type('45');
    await page.keyboard.press('Enter');
    await page.waitForSelector('#score .overlay.flash[data-measure="45"][data-staff="1"]');
    assert.equal(await page.$$eval('#score .overlay.flash', (boxes) => boxes.map((box) => box.dataset.measure).join()), '45,45');
    await page.waitForFunction(() => window.scrollY > window.innerHeight);
    await page.waitForFunction(() => {
      const top = document.querySelector('#toolbar').getBoundingClientRect().bottom;
      return [...document.querySelectorAll('#score .overlay.flash')].every((box) => {
        const { top: from, bottom } = box.getBoundingClientRect();
        return from >= top && bottom <= window.innerHeight;
      });
    });
    assert.equal(await page.$eval('#go-to-message', (span) => span.textContent), '');

    await page.$eval('#go-to', (input) => { input.value = ''; });
    await page.focus('#go-to');
    await page.keyboard.type('61');
    await page.keyboard.press('Enter');
    assert.equal(await page.$eval('#go-to-message', (span) => span.textContent), 'No measure 61 (the measures run 1 to 60)');
    await page.close();
  });

  test('the view follows the selection as the arrow keys move it', async () => {
    const page = await studio('long.musicxml');
    await clickAt(page, await cellPoint(page, 1, 1));
    for (let i = 0; i < 40; i += 1) await press(page, 'ArrowRight');
    assert.equal(await selectionText(page), 'Oboe, measure 41');
    assert.ok(await page.evaluate(() => window.scrollY > window.innerHeight));
    assert.ok(await shown(page, '#score .overlay.selection'), 'measure 41 is in view');
    for (let i = 0; i < 38; i += 1) await press(page, 'ArrowLeft', 'Shift');
    assert.equal(await selectionText(page), 'Oboe, measures 3-41');
    assert.ok(await shown(page, '#score .overlay.selection[data-measure="3"]'), 'measure 3 is in view');
    await page.close();
  });

  test('a drag held at the bottom of the window scrolls and takes in the measures that come into view', async () => {
    const page = await studio('long.musicxml');
    const from = await cellPoint(page, 0, 1);
    await page.evaluate(() => window.scrollTo(0, 0));
    const lastShown = await page.evaluate(() => [...document.querySelectorAll('#score g.measure')]
      .filter((measure) => measure.getBoundingClientRect().top < window.innerHeight).length);
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    const edge = await page.evaluate(() => window.innerHeight - 4);
    await page.mouse.move(from.x, edge, { steps: 4 });
    await page.waitForFunction(() => window.scrollY > window.innerHeight);
    await page.mouse.up();
    const [, last] = /measures 1-(\d+)$/.exec(await selectionText(page)) ?? [];
    assert.ok(Number(last) > lastShown + 2, `the selection runs to measure ${last}, past the ${lastShown} first shown`);
    await page.close();
  });

  test('a long score: only the music in the window and about to scroll in is drawn, a far measure when gone to', async () => {
    const page = await studio('longer.musicxml');
    const drawn = () => page.$$eval('#score g.measure', (all) => all.length);
    const pieceOf = (measure) => `#score .piece[data-first="${measure}"]`;
    const atFirst = await drawn();
    assert.ok(atFirst >= 16 && atFirst < 120, `${atFirst} of 400 measures drawn`);
    assert.ok(await page.$eval('#score', (score) => score.offsetHeight > 8 * window.innerHeight), 'the score keeps its height');

    await press(page, 'g');
    await page.keyboard.type('390');
    await page.keyboard.press('Enter');
    await page.waitForSelector('#score .overlay.flash[data-measure="390"][data-staff="1"]');
    await page.waitForFunction(() => {
      const top = document.querySelector('#toolbar').getBoundingClientRect().bottom;
      return [...document.querySelectorAll('#score .overlay.flash')].every((box) => {
        const { top: from, bottom } = box.getBoundingClientRect();
        return from >= top && bottom <= window.innerHeight;
      });
    });
    assert.ok(await drawn() < 160, 'the measures between are not drawn');
    // Drawn signs: the engraver keeps an empty, hidden group for one it does not draw.
    const later = (what) => page.$$eval(`#score .piece:not([data-first="1"]) g.${what} > *`, (all) => all.length);
    assert.ok(await later('clef') > 0, 'a later piece starts its systems with clefs');
    assert.equal(await later('meterSig'), 0, 'the meter, which does not change, is not drawn again');
    assert.equal(await page.$eval(pieceOf(1), (piece) => piece.childElementCount), 0, 'the start, far away, is let go');

    await page.evaluate(() => window.scrollTo(0, 0));
    await page.waitForFunction((selector) => document.querySelector(selector).querySelector('g.measure'), {}, pieceOf(1));
    assert.ok(await page.$eval(pieceOf(1), (piece) => piece.querySelectorAll('g.meterSig > *').length) > 0,
      'the first piece draws the meter');
    await clickAt(page, await cellPoint(page, 0, 1));
    await press(page, 'a', 'Control');
    assert.equal(await selectionText(page), 'Flute to Oboe, measures 1-400');
    await page.close();
  });

  test('23 staves: names beside every system and none over another, short after the first system', async () => {
    const page = await studio('orchestra.musicxml');
    const { names } = orchestraScore(16);
    const labels = async () => page.$$eval('#score g.system', (all) => all.map((system) => {
      const boxes = [...system.querySelectorAll('g.label, g.labelAbbr')].map((label) => {
        const { left, right, top, bottom } = label.getBoundingClientRect();
        return { text: label.textContent.trim(), left, right, top, bottom };
      }).sort((a, b) => a.top - b.top);
      const overlapping = boxes.flatMap((a, i) => boxes.slice(i + 1)
        .filter((b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
        .map((b) => `${a.text} over ${b.text}`));
      return { texts: boxes.map((box) => box.text), overlapping };
    }));
    for (const zoom of ['100%', '67%']) {
      if (zoom !== '100%') await page.click('#zoom-out');
      const shownLabels = await labels();
      assert.ok(shownLabels.length > 1);
      assert.deepEqual(shownLabels[0].texts, names, `${zoom}: the first system names every staff in full`);
      assert.deepEqual(shownLabels[1].texts.slice(0, 3), ['Picc.', 'Fl. 1', 'Fl. 2']);
      assert.deepEqual(shownLabels[1].texts.slice(-5), ['Vln. I', 'Vln. II', 'Vla.', 'Vc.', 'Cb.']);
      for (const system of shownLabels) {
        assert.equal(system.texts.length, 23, `${zoom}: one name for each staff`);
        assert.deepEqual(system.overlapping, [], `${zoom}: names over one another`);
      }
    }
    await page.close();
  });
});
