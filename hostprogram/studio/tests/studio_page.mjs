// A user's hands on the studio page: clicks and drags on the engraved
// score, found from Verovio's SVG (each measure's staves in score order).

// The middle of a staff's lines in a measure, in the page's coordinates,
// scrolled into view first.
export async function cellPoint(page, staff, measure) {
  return page.evaluate((s, m) => {
    const element = document.querySelectorAll('#score g.measure')[m - 1].querySelectorAll(':scope > g.staff')[s];
    element.scrollIntoView({ block: 'center', behavior: 'instant' });
    const boxes = [...element.querySelectorAll(':scope > path')].map((line) => line.getBoundingClientRect());
    const top = Math.min(...boxes.map((box) => box.top));
    const bottom = Math.max(...boxes.map((box) => box.bottom));
    const left = Math.min(...boxes.map((box) => box.left));
    const right = Math.max(...boxes.map((box) => box.right));
    return { x: (left + right) / 2, y: (top + bottom) / 2 };
  }, staff, measure);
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
