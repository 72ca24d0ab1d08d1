// The engraved score: the engraver lays it out in pieces of a few measures
// (each starting a system), one below the other; only the pieces in the
// window and those about to scroll in are drawn, the others stand as
// empty boxes of the height they have (or will likely have), and pieces
// far from the window are let go again. A short score is drawn whole. Its
// systems are laid out for the width of the window; zooming draws the same
// layout larger or smaller (scrolling across when it is wider than the
// window), and fitting the width lays it out again for the window. The view
// selects as a notation program does (a click on a note starts a range of
// entries, a click on a measure's empty space takes the measure,
// shift-click and drag extend, scrolling along at the window's edges), and
// it marks the selection, the source and the changed notes, and flashes a
// measure it scrolls to, drawing it first where it is not yet.
import { AutoScroll } from '/auto-scroll.js';
import { EngravingMap, PieceMap } from '/engraving-map.js';
import { Selection } from '/selection.js';

// The zooms, 1 being the size the window's width is laid out at.
const kZooms = [0.5, 0.67, 0.8, 1, 1.25, 1.5, 2, 3];
// How many window heights above and below the window are drawn ahead, and
// how far away a drawn piece is let go.
const kAhead = 1;
const kKept = 5;
// A score of at most this many measures of staves is drawn whole.
const kWhole = 640;
// About how many measures of staves a piece holds.
const kPieceCells = 48;

export class ScoreView {
  constructor(container, engraver) {
    this.container = container;
    this.engraver = engraver;
    this.map = new EngravingMap([]);
    this.selection = new Selection();
    this.onSelect = () => {};
    // Runs after each drawing of a piece, for marks of others to be put on
    // it again.
    this.onDraw = () => {};
    this.marks = [];
    this.zoom = 1;
    // The width in pixels (at zoom 1) that the systems are laid out for,
    // and the engraving's scale there; the window's width while it fits.
    this.layout = null;
    this.fitting = true;
    this.dragging = false;
    this.pieces = [];
    // What is shown: {which, version, changed, staves, measures}, and the
    // count of its changes (of version or layout), which tells a piece
    // drawn for it from one drawn before.
    this.shown = null;
    this.generation = 0;
    this.drawing = false;
    this.waiting = [];
    this.moves = Promise.resolve();
    this.autoScroll = new AutoScroll(container, () => this.viewTop(), (pointer) => this.drag(pointer.x, pointer.y));
    container.addEventListener('mousedown', (event) => this.press(event));
    window.addEventListener('mousemove', (event) => this.drag(event.clientX, event.clientY));
    window.addEventListener('mouseup', () => {
      this.dragging = false;
      this.autoScroll.stop();
    });
    window.addEventListener('scroll', () => this.schedule(), { passive: true });
  }

  // Shows a version of the score, {which ('after' or 'before'), version,
  // changed (the ids of the notes to colour), staves, measures}: resolves
  // when the pieces in the window are drawn (a short score's all).
  render(shown) {
    const width = Math.max(this.container.clientWidth - 2, 300);
    const layout = this.fitting || !this.layout ? { width, scale: width < 700 ? 35 : 50 } : this.layout;
    const keys = ['which', 'version', 'staves', 'measures'];
    const sameLayout = this.layout?.width === layout.width && this.layout?.scale === layout.scale;
    if (this.shown && sameLayout && keys.every((key) => this.shown[key] === shown[key])) return this.shownInWindow();
    const samePieces = this.shown?.staves === shown.staves && this.shown?.measures === shown.measures;
    this.layout = layout;
    this.shown = shown;
    this.whole = shown.staves * shown.measures <= kWhole;
    this.generation += 1;
    if (!samePieces || !this.pieces.length) this.makePieces();
    for (const piece of this.pieces) {
      if (!sameLayout) piece.height = null;
      if (!this.whole && !this.inReach(piece, 0)) this.empty(piece);
    }
    this.size();
    this.schedule();
    return this.shownInWindow();
  }

  // The pieces of the score, all empty.
  makePieces() {
    const { staves, measures } = this.shown;
    const size = Math.min(Math.max(Math.round(kPieceCells / staves), 2), 16);
    this.pieces = [];
    for (let first = 1; first <= measures; first += size) {
      const element = document.createElement('div');
      element.className = 'piece';
      const piece = { first, last: Math.min(first + size - 1, measures), element, drawn: 0, height: null };
      element.dataset.first = piece.first;
      element.dataset.last = piece.last;
      this.pieces.push(piece);
    }
    this.container.replaceChildren(...this.pieces.map((piece) => piece.element));
    this.map = new EngravingMap([]);
  }

  clearScore() {
    this.shown = null;
    this.pieces = [];
    this.container.replaceChildren();
    this.map = new EngravingMap([]);
  }

  // A piece stands empty, at its height.
  empty(piece) {
    piece.element.replaceChildren();
    piece.map = null;
    piece.drawn = 0;
  }

  // The height a piece has at zoom 1, or will likely have: as the pieces
  // drawn have by their measures, else by its staves.
  heightOf(piece) {
    if (piece.height) return piece.height;
    const measured = this.pieces.filter((each) => each.height);
    const measures = (each) => each.last - each.first + 1;
    if (measured.length) {
      const perMeasure = measured.reduce((sum, each) => sum + each.height, 0) /
        measured.reduce((sum, each) => sum + measures(each), 0);
      return perMeasure * measures(piece);
    }
    return 80 + (this.shown.staves * 90 * measures(piece)) / 4;
  }

  // Where the window shows the score, in the container's coordinates.
  windowSpan() {
    const box = this.container.getBoundingClientRect();
    const top = this.viewTop() - box.top - this.container.clientTop;
    return { top, bottom: window.innerHeight - box.top - this.container.clientTop };
  }

  // Whether a piece lies within some window heights of the window.
  inReach(piece, heights) {
    if (this.whole && heights > 0) return true;
    const { top, bottom } = this.windowSpan();
    const margin = heights * window.innerHeight;
    const from = piece.element.offsetTop;
    return from + piece.element.offsetHeight > top - margin && from < bottom + margin;
  }

  // Draws what the window needs, on the next frame, and lets go of what is
  // far from it.
  schedule() {
    if (this.frame) return;
    this.frame = requestAnimationFrame(() => {
      this.frame = 0;
      if (!this.whole) {
        for (const piece of this.pieces) if (piece.drawn && !this.inReach(piece, kKept)) this.letGo(piece);
      }
      this.pump();
    });
  }

  letGo(piece) {
    this.empty(piece);
    piece.element.style.height = `${this.heightOf(piece) * this.zoom}px`;
    this.rebuild();
  }

  // The next piece to draw: one a caller waits for, else the nearest the
  // window of those in it, else of those about to scroll in.
  nextPiece() {
    const stale = this.pieces.filter((piece) => piece.drawn !== this.generation);
    const wanted = stale.find((piece) => piece.wanted);
    if (wanted) return wanted;
    for (const heights of [0, kAhead]) {
      const near = stale.filter((piece) => this.inReach(piece, heights));
      if (near.length) {
        const { top } = this.windowSpan();
        return near.sort((a, b) => Math.abs(a.element.offsetTop - top) - Math.abs(b.element.offsetTop - top))[0];
      }
    }
    return null;
  }

  async pump() {
    if (this.drawing) return;
    this.drawing = true;
    try {
      for (let piece = this.nextPiece(); piece; piece = this.nextPiece()) await this.draw(piece);
    } finally {
      this.drawing = false;
      this.settle();
    }
  }

  // Engraves a piece and puts it in place; a piece above the window keeps
  // the window on the music it shows as it takes its height.
  async draw(piece) {
    const { generation, layout } = this;
    const { which, changed } = this.shown;
    let drawn;
    try {
      drawn = await this.engraver.piece({
        which, first: piece.first, last: piece.last, names: piece.first === 1 ? 'full' : 'short', layout,
      });
    } catch (error) {
      piece.drawn = generation;
      piece.wanted = false;
      this.failed = error;
      return;
    }
    if (generation !== this.generation) return;
    const { element } = piece;
    const above = element.offsetTop + element.offsetHeight <= this.windowSpan().top;
    const was = element.offsetHeight;
    element.innerHTML = drawn.svg;
    element.style.height = '';
    const colour = new Set(changed);
    for (const note of element.querySelectorAll('g.note')) if (colour.has(note.id)) note.classList.add('changed');
    for (const page of element.querySelectorAll(':scope > svg')) {
      page.dataset.width = parseFloat(page.getAttribute('width'));
      page.dataset.height = parseFloat(page.getAttribute('height'));
    }
    piece.drawn = generation;
    piece.wanted = false;
    piece.timemap = drawn.timemap;
    piece.leftOut = drawn.leftOut;
    this.sizePiece(piece);
    piece.height = element.offsetHeight / this.zoom;
    if (above) window.scrollBy(0, element.offsetHeight - was);
    this.rebuild();
    this.settle();
  }

  // The map of the drawn pieces made anew, and the marks put on it.
  rebuild() {
    const drawn = this.pieces.filter((piece) => piece.map && piece.drawn === this.generation);
    this.map = new EngravingMap(drawn.map((piece) => ({ element: piece.element, map: piece.map })));
    this.selection.rebind(this.map);
    this.mark(this.marks);
    this.onDraw();
  }

  // Resolves the callers whose pieces are drawn.
  settle() {
    const done = this.pieces.every((piece) => piece.drawn === this.generation ||
      (!this.inReach(piece, this.whole ? 1 : 0) && !piece.wanted));
    this.waiting = this.waiting.filter((waiter) => {
      const ready = waiter.piece ? waiter.piece.drawn === this.generation : done;
      if (ready || waiter.generation !== this.generation) waiter.resolve(this.failed);
      return !(ready || waiter.generation !== this.generation);
    });
    this.failed = null;
  }

  // A promise that the pieces in the window (or one piece) are drawn.
  whenDrawn(piece = null) {
    return new Promise((resolve) => {
      this.waiting.push({ piece, generation: this.generation, resolve });
      this.settle();
      this.pump();
    });
  }

  async shownInWindow() {
    const error = await this.whenDrawn();
    if (error) throw error;
  }

  // Draws the piece of a measure if it is not, scrolling it into the window
  // first.
  async ensure(measure) {
    const piece = this.pieces.find((each) => each.first <= measure && measure <= each.last);
    if (!piece || piece.drawn === this.generation) return;
    if (!this.inReach(piece, kAhead)) piece.element.scrollIntoView({ block: 'center', behavior: 'instant' });
    piece.wanted = true;
    await this.whenDrawn(piece);
  }

  // Sizes the pieces for the zoom (each page's SVG scales its drawing to
  // its width and height), and finds the music on them anew.
  size() {
    for (const piece of this.pieces) this.sizePiece(piece);
    this.rebuild();
  }

  sizePiece(piece) {
    const pages = piece.element.querySelectorAll(':scope > svg');
    if (!pages.length) {
      piece.element.style.height = `${this.heightOf(piece) * this.zoom}px`;
      piece.map = null;
      return;
    }
    for (const page of pages) {
      page.setAttribute('width', `${page.dataset.width * this.zoom}px`);
      page.setAttribute('height', `${page.dataset.height * this.zoom}px`);
    }
    piece.map = new PieceMap(piece.element, piece.first, piece.timemap, piece.leftOut);
  }

  // One zoom step larger (1) or smaller (-1), the layout kept and the
  // middle of the view staying where it is.
  zoomBy(step) {
    const at = kZooms.indexOf(this.zoom);
    const next = kZooms[Math.min(Math.max(at + step, 0), kZooms.length - 1)];
    if (!this.shown || next === this.zoom) return;
    this.keepingMiddle(next / this.zoom, () => {
      this.zoom = next;
      this.fitting = false;
      this.size();
    });
    this.schedule();
  }

  // The layout made anew for the window's width, at zoom 1.
  fitWidth() {
    if (!this.shown) return Promise.resolve();
    let drawn;
    this.keepingMiddle(1 / this.zoom, () => {
      this.zoom = 1;
      this.fitting = true;
      drawn = this.render(this.shown);
      this.size();
    });
    return drawn;
  }

  // Runs change, which draws the score larger by ratio, and scrolls so that
  // what was in the middle of the view is there again.
  keepingMiddle(ratio, change) {
    const box = this.container.getBoundingClientRect();
    const x = this.container.scrollLeft + this.container.clientWidth / 2;
    const y = (this.viewTop() + window.innerHeight) / 2 - box.top;
    change();
    this.container.scrollLeft = x * ratio - this.container.clientWidth / 2;
    window.scrollBy(0, this.container.getBoundingClientRect().top + y * ratio - (this.viewTop() + window.innerHeight) / 2);
  }

  // Where the window shows the score from: below the sticky toolbar.
  viewTop() {
    return document.getElementById('toolbar')?.getBoundingClientRect().bottom ?? 0;
  }

  // A point of the window in the container's coordinates.
  local(clientX, clientY) {
    const box = this.container.getBoundingClientRect();
    return {
      x: clientX - box.left - this.container.clientLeft + this.container.scrollLeft,
      y: clientY - box.top - this.container.clientTop + this.container.scrollTop,
    };
  }

  // The selection's point at a place of the window: the entry drawn there,
  // else the measure of the staff nearest, or with nearest the entry of
  // that measure nearest across.
  pointAt(clientX, clientY, nearest) {
    const { x, y } = this.local(clientX, clientY);
    const entry = this.map.entryAt(x, y);
    if (entry) return { staff: entry.staff, measure: entry.measure, entry };
    const cell = this.map.cellAt(x, y);
    if (!cell) return null;
    return { staff: cell.staff, measure: cell.measure, entry: nearest ? this.map.nearestIn(cell, x) : null };
  }

  // The measure of the staff nearest a place of the window, as a point of
  // the selection.
  cellAt(clientX, clientY) {
    const { x, y } = this.local(clientX, clientY);
    const cell = this.map.cellAt(x, y);
    return cell ? { staff: cell.staff, measure: cell.measure, entry: null } : null;
  }

  press(event) {
    if (event.button !== 0 || !this.shown) return;
    const point = this.pointAt(event.clientX, event.clientY, false);
    if (!point) return;
    event.preventDefault();
    this.container.focus({ preventScroll: true });
    if (event.shiftKey && this.selection.anchor) this.selection.extend(point);
    else this.selection.start(point);
    this.dragging = true;
    this.changed();
  }

  // A drag from an entry goes over entries, one from a measure over
  // measures.
  drag(clientX, clientY) {
    if (!this.dragging) return;
    this.autoScroll.follow(clientX, clientY);
    const fromEntry = Boolean(this.selection.anchor.entry);
    const point = fromEntry ? this.pointAt(clientX, clientY, true) : this.cellAt(clientX, clientY);
    const focus = this.selection.focus;
    if (!point || (point.staff === focus.staff && point.measure === focus.measure && point.entry === focus.entry)) return;
    this.selection.extend(point);
    this.changed();
  }

  // The arrow keys: see Selection.move. The measures the focus may go to
  // are drawn first, and the view scrolls to show where it went. Moves
  // take their turns.
  move(staves, measures, extend, counts) {
    this.moves = this.moves.then(() => this.moveNow(staves, measures, extend, counts)).catch(() => {});
    return this.moves;
  }

  async moveNow(staves, measures, extend, counts) {
    const { focus } = this.selection;
    if (!this.shown || !focus) return;
    const target = Math.min(Math.max(focus.measure + measures, 1), counts.measures);
    await this.ensure(target);
    if (focus.entry && measures !== 0) await this.ensure(focus.measure);
    this.selection.move(staves, measures, extend, this.map, counts);
    this.changed();
    const { staff, measure } = this.selection.focus;
    this.container.querySelector(`.overlay.selection[data-staff="${staff}"][data-measure="${measure}"]`)
      ?.scrollIntoView({ block: 'nearest', inline: 'nearest' });
  }

  selectAll(counts) {
    this.selection.all(counts.staves, counts.measures);
    this.changed();
  }

  clear() {
    this.selection.clear();
    this.changed();
  }

  changed() {
    this.onSelect(this.selection.passage());
  }

  // Marks passages: [{passage, kind}] with kind 'selection' or 'source';
  // staves are indices in score order. Only the measures drawn are marked;
  // the others are as they are drawn.
  mark(passages) {
    this.marks = passages;
    this.container.querySelectorAll('.overlay:not(.flash)').forEach((element) => element.remove());
    for (const { passage, kind } of passages) {
      if (passage) for (const box of this.map.boxesOf(passage)) this.overlay(box, kind);
    }
  }

  // Scrolls the score to a measure of a staff (its index in score order)
  // and flashes it.
  async reveal(staff, measure) {
    await this.ensure(measure);
    const cell = this.map.cell(staff, measure);
    if (cell) this.flash([cell], 'center');
  }

  // Scrolls the score to a measure, its top staff at the top of the view,
  // and flashes it on every staff.
  async revealMeasure(measure) {
    await this.ensure(measure);
    const cells = this.map.cells.filter((cell) => cell.measure === measure);
    if (cells.length) this.flash(cells, 'start');
  }

  flash(cells, block) {
    this.container.querySelectorAll('.overlay.flash').forEach((element) => element.remove());
    const boxes = cells.map((cell) => this.overlay(cell, 'flash'));
    boxes.forEach((box) => box.addEventListener('animationend', () => box.remove()));
    boxes[0].scrollIntoView({ block, inline: 'center', behavior: 'smooth' });
  }

  // A box of the given kind over a box of the container.
  overlay(box, kind) {
    const element = document.createElement('div');
    element.className = `overlay ${kind}`;
    element.dataset.staff = box.staff;
    element.dataset.measure = box.measure;
    Object.assign(element.style, {
      left: `${box.left - 2}px`,
      top: `${box.top - 8}px`,
      width: `${box.right - box.left + 4}px`,
      height: `${box.bottom - box.top + 16}px`,
    });
    this.container.appendChild(element);
    return element;
  }
}
