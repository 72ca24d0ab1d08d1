// A user's hands on the studio page: opening it, clicks and drags on the
// engraved score, found from Verovio's SVG (each measure's staves in score
// order, each staff's entries in its layers), the page's buttons, and
// saving.
import assert from 'node:assert/strict';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

// A new page with the studio loaded; what the browser refuses it (by its
// Content-Security-Policy) and the errors it logs are kept for problems().
// prepare(page), when given, runs before the page loads.
export async function openPage(browser, address, prepare) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 860 });
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.consoleErrors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') page.consoleErrors.push(message.text().slice(0, 200));
  });
  await page.evaluateOnNewDocument(() => {
    window.refusedByPolicy = [];
    document.addEventListener('securitypolicyviolation', (event) => {
      window.refusedByPolicy.push(`${event.violatedDirective} ${event.blockedURI.slice(0, 40)}`);
    });
  });
  await prepare?.(page);
  await page.goto(address);
  await page.waitForSelector('body[data-ready=true]');
  assert.deepEqual(errors, []);
  return page;
}

export async function problems(page) {
  return [...page.consoleErrors, ...await page.evaluate(() => window.refusedByPolicy)];
}

// Does something on the page and waits until the page's action is done.
export async function finished(page, act) {
  const before = await page.evaluate(() => Number(document.body.dataset.done ?? 0));
  await act();
  await page.waitForFunction((count) => Number(document.body.dataset.done ?? 0) > count, {}, before);
}

export async function click(page, id) {
  await finished(page, () => page.click(`#${id}`));
}

export async function disabled(page, id) {
  return page.$eval(`#${id}`, (button) => button.disabled);
}

// Opens a score file through the page's Open… and waits until it is shown.
export async function openScore(page, path) {
  const input = await page.$('#open-file');
  await finished(page, () => input.uploadFile(path));
  const name = path.split('/').pop();
  await page.waitForFunction((shown) => document.querySelector('#file-name').textContent === shown, {}, name);
}

// Saves the result under a name into a folder and gives the downloaded
// bytes.
export async function save(page, folder, name) {
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
  await page.$eval('#save-name', (input, value) => { input.value = value; }, name);
  await page.click('#save');
  const file = join(folder, name);
  for (let i = 0; i < 100 && !(existsSync(file) && !readdirSync(folder).some((f) => f.endsWith('.crdownload'))); i += 1) {
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  return readFileSync(file);
}

// A point of empty space in a measure of a staff, in the page's
// coordinates, scrolled into view first: on the middle line of the staff,
// in the widest gap between its entries.
export async function cellPoint(page, staff, measure) {
  return page.evaluate((s, m) => {
    const element = document.querySelectorAll('#score g.measure')[m - 1].querySelectorAll(':scope > g.staff')[s];
    element.scrollIntoView({ block: 'center', inline: 'center', behavior: 'instant' });
    const boxes = [...element.querySelectorAll(':scope > path')].map((line) => line.getBoundingClientRect());
    const top = Math.min(...boxes.map((box) => box.top));
    const bottom = Math.max(...boxes.map((box) => box.bottom));
    const left = Math.min(...boxes.map((box) => box.left));
    const right = Math.max(...boxes.map((box) => box.right));
    const taken = [...element.querySelectorAll('g.note, g.rest, g.mRest, g.chord')]
      .map((entry) => entry.getBoundingClientRect()).sort((a, b) => a.left - b.left);
    let gap = { from: left, to: left };
    let from = left;
    for (const box of [...taken, { left: right, right }]) {
      if (box.left - from > gap.to - gap.from) gap = { from, to: box.left };
      from = Math.max(from, box.right);
    }
    return { x: (gap.from + gap.to) / 2, y: (top + bottom) / 2 };
  }, staff, measure);
}

// The entries of a staff in a measure (notes, chords and rests, in the
// order of its layers), each as the selector's handle: [measure, index].
export async function entryPoint(page, staff, [measure, index]) {
  return page.evaluate((s, m, i) => {
    const element = document.querySelectorAll('#score g.measure')[m - 1].querySelectorAll(':scope > g.staff')[s];
    const entries = [...element.querySelectorAll('g.chord, g.rest, g.mRest, g.note:not(g.chord g.note)')];
    const entry = entries[i];
    entry.scrollIntoView({ block: 'center', inline: 'center', behavior: 'instant' });
    const box = (entry.querySelector('.notehead') ?? entry).getBoundingClientRect();
    return { x: (box.left + box.right) / 2, y: (box.top + box.bottom) / 2 };
  }, staff, measure, index);
}

// The ids of the notes of entries of a staff: from [measure, index] to
// [measure, index], each measure's entries in layer order (a measure with
// nothing in it, which Verovio draws without staves, has none).
export async function noteIds(page, staff, [firstMeasure, firstIndex], [lastMeasure, lastIndex]) {
  return page.evaluate((s, m1, i1, m2, i2) => {
    const ids = [];
    for (let m = m1; m <= m2; m += 1) {
      const element = document.querySelectorAll('#score g.measure')[m - 1].querySelectorAll(':scope > g.staff')[s];
      if (!element) continue;
      const entries = [...element.querySelectorAll('g.chord, g.rest, g.mRest, g.note:not(g.chord g.note)')];
      entries.forEach((entry, i) => {
        if ((m === m1 && i < i1) || (m === m2 && i > i2)) return;
        ids.push(...[entry, ...entry.querySelectorAll('g.note')].filter((e) => e.matches('g.note')).map((e) => e.id));
      });
    }
    return ids;
  }, staff, firstMeasure, firstIndex, lastMeasure, lastIndex);
}

// Drags from the first measure to the last on one staff.
export async function dragSelect(page, staff, first, last) {
  const from = await cellPoint(page, staff, first);
  const to = await cellPoint(page, staff, last);
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(to.x, to.y, { steps: 5 });
  await page.mouse.up();
}

// Clicks the first measure and shift-clicks the last.
export async function shiftSelect(page, staff, first, last) {
  const from = await cellPoint(page, staff, first);
  const to = await cellPoint(page, staff, last);
  await page.mouse.click(from.x, from.y);
  await page.keyboard.down('Shift');
  await page.mouse.click(to.x, to.y);
  await page.keyboard.up('Shift');
}

// Clicks an entry and shift-clicks another, each [measure, index], on a
// staff, or from one staff to another.
export async function shiftSelectEntries(page, [staff, first], [lastStaff, last]) {
  const from = await entryPoint(page, staff, first);
  await page.mouse.click(from.x, from.y);
  const to = await entryPoint(page, lastStaff, last);
  await page.keyboard.down('Shift');
  await page.mouse.click(to.x, to.y);
  await page.keyboard.up('Shift');
}

// Drags from an entry to another, each [measure, index], on one staff.
export async function dragEntries(page, staff, first, last) {
  const from = await entryPoint(page, staff, first);
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  const to = await entryPoint(page, staff, last);
  await page.mouse.move(to.x, to.y, { steps: 8 });
  await page.mouse.up();
}
