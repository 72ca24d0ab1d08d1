// The engraved score: Verovio renders the MusicXML the server gives, every
// page of it one below the other. Its systems are laid out for the width of
// the window; zooming draws the same layout larger or smaller (scrolling
// across when it is wider than the window), and fitting the width lays it
// out again for the window. The view selects as a notation program does (a
// click on a note starts a range of entries, a click on a measure's empty
// space takes the measure, shift-click and drag extend, scrolling along at
// the window's edges), and it marks the selection, the source and the
// changed notes, and flashes a measure it scrolls to.
import { AutoScroll } from '/auto-scroll.js';
import { EngravingMap } from '/engraving-map.js';
import { withStaffLabels } from '/staff-labels.js';
import { Selection } from '/selection.js';

// The zooms, 1 being the size the window's width is laid out at.
const kZooms = [0.5, 0.67, 0.8, 1, 1.25, 1.5, 2, 3];

export class ScoreView {
  constructor(container, toolkit) {
    this.container = container;
    this.toolkit = toolkit;
    this.map = null;
    this.selection = new Selection();
    this.onSelect = () => {};
    // Runs after each drawing of the score, for marks of others to be put
    // on it again.
    this.onDraw = () => {};
    this.marks = [];
    this.zoom = 1;
    // The width in pixels (at zoom 1) that the systems are laid out for,
    // and the engraving's scale there; the window's width while it fits.
    this.layout = null;
    this.fitting = true;
    this.dragging = false;
    this.autoScroll = new AutoScroll(container, () => this.viewTop(), (pointer) => this.drag(pointer.x, pointer.y));
    container.addEventListener('mousedown', (event) => this.press(event));
    window.addEventListener('mousemove', (event) => this.drag(event.clientX, event.clientY));
    window.addEventListener('mouseup', () => {
      this.dragging = false;
      this.autoScroll.stop();
    });
  }

  // Engraves text and colours the notes whose ids are given.
  render(text, changedIds) {
    this.text = text;
    this.changedIds = changedIds;
    if (this.fitting || !this.layout) {
      const width = Math.max(this.container.clientWidth - 2, 300);
      this.layout = { width, scale: width < 700 ? 35 : 50 };
    }
    this.toolkit.setOptions({
      pageWidth: Math.round((this.layout.width * 100) / this.layout.scale),
      scale: this.layout.scale,
      breaks: 'auto',
      condense: 'none',
      adjustPageHeight: true,
      header: 'none',
      footer: 'none',
      pageMarginTop: 40,
      pageMarginBottom: 40,
    });
    if (!this.toolkit.loadData(withStaffLabels(text))) throw new Error('Verovio could not read the score');
    this.draw();
  }

  // Draws the laid-out score, at the size of the zoom.
  draw() {
    const pages = [];
    for (let page = 1; page <= this.toolkit.getPageCount(); page += 1) pages.push(this.toolkit.renderToSVG(page));
    this.container.innerHTML = pages.join('');
    for (const id of this.changedIds) document.getElementById(id)?.classList.add('changed');
    this.size();
  }

  // Sizes the drawn pages for the zoom (each page's SVG scales its drawing
  // to its width and height), and finds the music on them anew.
  size() {
    for (const page of this.container.querySelectorAll(':scope > svg')) {
      page.dataset.width ??= parseFloat(page.getAttribute('width'));
      page.dataset.height ??= parseFloat(page.getAttribute('height'));
      page.setAttribute('width', `${page.dataset.width * this.zoom}px`);
      page.setAttribute('height', `${page.dataset.height * this.zoom}px`);
    }
    this.map = new EngravingMap(this.container, this.toolkit, this.text);
    this.selection.rebind(this.map);
    this.mark(this.marks);
    this.onDraw();
  }

  // One zoom step larger (1) or smaller (-1), the layout kept and the
  // middle of the view staying where it is.
  zoomBy(step) {
    const at = kZooms.indexOf(this.zoom);
    const next = kZooms[Math.min(Math.max(at + step, 0), kZooms.length - 1)];
    if (!this.map || next === this.zoom) return;
    this.keepingMiddle(next / this.zoom, () => {
      this.zoom = next;
      this.fitting = false;
      this.size();
    });
  }

  // The layout made anew for the window's width, at zoom 1.
  fitWidth() {
    if (!this.map) return;
    this.keepingMiddle(1 / this.zoom, () => {
      this.zoom = 1;
      this.fitting = true;
      this.render(this.text, this.changedIds);
    });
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

  press(event) {
    if (event.button !== 0 || !this.map) return;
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
    const point = this.pointAt(clientX, clientY, Boolean(this.selection.anchor.entry));
    const focus = this.selection.focus;
    if (!point || (point.staff === focus.staff && point.measure === focus.measure && point.entry === focus.entry)) return;
    this.selection.extend(point);
    this.changed();
  }

  // The arrow keys: see Selection.move. The view scrolls to show where the
  // selection's focus went.
  move(staves, measures, extend, counts) {
    if (!this.map || !this.selection.focus) return;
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
  // staves are indices in score order.
  mark(passages) {
    this.marks = passages;
    this.container.querySelectorAll('.overlay:not(.flash)').forEach((element) => element.remove());
    if (!this.map) return;
    for (const { passage, kind } of passages) {
      if (passage) for (const box of this.map.boxesOf(passage)) this.overlay(box, kind);
    }
  }

  // Scrolls the score to a measure of a staff (its index in score order)
  // and flashes it.
  reveal(staff, measure) {
    const cell = this.map?.cell(staff, measure);
    if (cell) this.flash([cell], 'center');
  }

  // Scrolls the score to a measure, its top staff at the top of the view,
  // and flashes it on every staff.
  revealMeasure(measure) {
    const cells = this.map?.cells.filter((cell) => cell.measure === measure) ?? [];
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
