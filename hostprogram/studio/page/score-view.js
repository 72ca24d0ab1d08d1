// The engraved score: Verovio renders the MusicXML the server gives, every
// page of it one below the other, as wide as the page allows. The view knows
// where each measure of each staff lies, so that a click, a drag or a
// shift-click selects measures on staves, and it marks the selection, the
// source and the changed notes, and flashes a measure it scrolls to.

// One cell of the engraving: a measure (numbered from 1 in file order) of a
// staff (its index in score order), with its box in the view.
function cellsOf(container) {
  const origin = container.getBoundingClientRect();
  const cells = [];
  container.querySelectorAll('g.measure').forEach((measure, m) => {
    measure.querySelectorAll(':scope > g.staff').forEach((staff, s) => {
      const lines = [...staff.querySelectorAll(':scope > path')];
      const boxes = (lines.length ? lines : [staff]).map((element) => element.getBoundingClientRect());
      const left = Math.min(...boxes.map((box) => box.left));
      const right = Math.max(...boxes.map((box) => box.right));
      const top = Math.min(...boxes.map((box) => box.top));
      const bottom = Math.max(...boxes.map((box) => box.bottom));
      cells.push({
        measure: m + 1,
        staff: s,
        left: left - origin.left,
        right: right - origin.left,
        top: top - origin.top,
        bottom: bottom - origin.top,
      });
    });
  });
  return cells;
}

export class ScoreView {
  constructor(container, toolkit) {
    this.container = container;
    this.toolkit = toolkit;
    this.cells = [];
    this.onSelect = () => {};
    this.anchor = null;
    this.focus = null;
    this.dragging = false;
    container.addEventListener('mousedown', (event) => this.press(event));
    window.addEventListener('mousemove', (event) => this.drag(event));
    window.addEventListener('mouseup', () => { this.dragging = false; });
  }

  // Engraves text and colours the notes whose ids are given.
  render(text, changedIds) {
    const width = Math.max(this.container.clientWidth - 2, 300);
    const scale = width < 700 ? 35 : 50;
    this.toolkit.setOptions({
      pageWidth: Math.round((width * 100) / scale),
      scale,
      breaks: 'auto',
      condense: 'none',
      adjustPageHeight: true,
      header: 'none',
      footer: 'none',
      pageMarginTop: 40,
      pageMarginBottom: 40,
    });
    if (!this.toolkit.loadData(text)) throw new Error('Verovio could not read the score');
    const pages = [];
    for (let page = 1; page <= this.toolkit.getPageCount(); page += 1) pages.push(this.toolkit.renderToSVG(page));
    this.container.innerHTML = pages.join('');
    for (const id of changedIds) document.getElementById(id)?.classList.add('changed');
    this.cells = cellsOf(this.container);
  }

  cellAt(x, y) {
    let best = null;
    let distance = Infinity;
    for (const cell of this.cells) {
      const dx = x < cell.left ? cell.left - x : x > cell.right ? x - cell.right : 0;
      const dy = Math.abs(y - (cell.top + cell.bottom) / 2);
      const d = (dx > 0 ? 1e6 + dx : 0) + dy;
      if (d < distance) {
        distance = d;
        best = cell;
      }
    }
    return best;
  }

  point(event) {
    const origin = this.container.getBoundingClientRect();
    return this.cellAt(event.clientX - origin.left, event.clientY - origin.top);
  }

  press(event) {
    if (event.button !== 0) return;
    const cell = this.point(event);
    if (!cell) return;
    event.preventDefault();
    this.container.focus();
    if (!event.shiftKey || !this.anchor) this.anchor = cell;
    this.focus = cell;
    this.dragging = true;
    this.onSelect(this.selection());
  }

  drag(event) {
    if (!this.dragging) return;
    const cell = this.point(event);
    if (!cell || (cell.staff === this.focus.staff && cell.measure === this.focus.measure)) return;
    this.focus = cell;
    this.onSelect(this.selection());
  }

  // Moves the selection's end by staves and measures; extends it when asked.
  move(staves, measures, extend, staffCount, measureCount) {
    if (!this.focus) return;
    const clamp = (value, most) => Math.min(Math.max(value, 1), most);
    const focus = {
      staff: clamp(this.focus.staff + staves + 1, staffCount) - 1,
      measure: clamp(this.focus.measure + measures, measureCount),
    };
    this.focus = focus;
    if (!extend) this.anchor = focus;
    this.onSelect(this.selection());
  }

  clear() {
    this.anchor = null;
    this.focus = null;
    this.onSelect(null);
  }

  // {staves: [first, last] as indices in score order, measures: [first, last]}
  selection() {
    if (!this.anchor) return null;
    const span = (a, b) => [Math.min(a, b), Math.max(a, b)];
    return {
      staves: span(this.anchor.staff, this.focus.staff),
      measures: span(this.anchor.measure, this.focus.measure),
    };
  }

  // Marks passages: [{passage, kind}] with kind 'selection' or 'source'.
  mark(passages) {
    this.container.querySelectorAll('.overlay').forEach((element) => element.remove());
    for (const { passage, kind } of passages) {
      if (!passage) continue;
      for (const cell of this.cells) {
        const inside = cell.staff >= passage.staves[0] && cell.staff <= passage.staves[1] &&
          cell.measure >= passage.measures[0] && cell.measure <= passage.measures[1];
        if (inside) this.overlay(cell, kind);
      }
    }
  }

  // Scrolls the score to a measure of a staff (its index in score order)
  // and flashes it.
  reveal(staff, measure) {
    const cell = this.cells.find((each) => each.staff === staff && each.measure === measure);
    if (!cell) return;
    this.container.querySelectorAll('.overlay.flash').forEach((element) => element.remove());
    const box = this.overlay(cell, 'flash');
    box.addEventListener('animationend', () => box.remove());
    box.scrollIntoView({ block: 'center', behavior: 'smooth' });
  }

  // A box of the given kind over a cell.
  overlay(cell, kind) {
    const box = document.createElement('div');
    box.className = `overlay ${kind}`;
    box.dataset.staff = cell.staff;
    box.dataset.measure = cell.measure;
    Object.assign(box.style, {
      left: `${cell.left - 2}px`,
      top: `${cell.top - 8}px`,
      width: `${cell.right - cell.left + 4}px`,
      height: `${cell.bottom - cell.top + 16}px`,
    });
    this.container.appendChild(box);
    return box;
  }
}
