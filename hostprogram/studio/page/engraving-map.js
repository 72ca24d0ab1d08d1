// Where the music of an engraving lies: each measure of each staff (a cell)
// with its box, and each entry (a note, a chord or a rest of one layer)
// with its box and its place in its measure, from Verovio's SVG and its
// timemap of each piece drawn. Positions count from the start of the
// measure, 1024 to a quarter note, as the command line and the studio's
// API count them. Coordinates are the container's own, from the top left
// of its content.

export const kPerQuarter = 1024;
// Positions in the timemap are fractions of a quarter note; this much
// error in them is rounding, not time.
const kRounding = 1e-6;

function boxOf(element, origin) {
  const box = element.getBoundingClientRect();
  return {
    left: box.left - origin.x,
    right: box.right - origin.x,
    top: box.top - origin.y,
    bottom: box.bottom - origin.y,
  };
}

function unionOf(boxes) {
  return {
    left: Math.min(...boxes.map((box) => box.left)),
    right: Math.max(...boxes.map((box) => box.right)),
    top: Math.min(...boxes.map((box) => box.top)),
    bottom: Math.max(...boxes.map((box) => box.bottom)),
  };
}

// The box of an entry's own signs (heads, stems, flags, accidentals, dots,
// the rest), leaving out its lyrics, which reach beyond it.
function entryBoxOf(element, origin) {
  const signs = [...element.querySelectorAll('use, path, rect, polygon')].filter((sign) => !sign.closest('g.verse'));
  return unionOf((signs.length ? signs : [element]).map((sign) => boxOf(sign, origin)));
}

// The staff (its index in score order) and measure (from 1, in file order)
// of an element of the engraving.
function placeOf(element, measureNumbers) {
  const staff = element.closest('g.staff');
  const measure = staff?.parentElement.closest('g.measure');
  if (!staff || !measure) return null;
  const staves = [...measure.querySelectorAll(':scope > g.staff')];
  return { staff: staves.indexOf(staff), measure: measureNumbers.get(measure) };
}

// The music of one piece of the engraving (an SVG of some measures laid
// out on their own), in the coordinates of the piece's element.
export class PieceMap {
  // element holds the SVG of measures first on, whose timemap is given;
  // leftOut are the ids of grace and cue notes, which the reader leaves out
  // of the document's entries.
  constructor(element, first, timemap, leftOut) {
    const bounds = element.getBoundingClientRect();
    this.origin = { x: bounds.left, y: bounds.top };
    this.measures = [...element.querySelectorAll('g.measure')];
    this.timemap = timemap;
    const numbers = new Map(this.measures.map((measure, index) => [measure, first + index]));
    this.cells = this.cellsOf(numbers);
    this.starts = this.measureStarts();
    this.entries = this.entriesOf(numbers, new Set(leftOut));
  }

  cellsOf(numbers) {
    const cells = [];
    for (const measure of this.measures) {
      measure.querySelectorAll(':scope > g.staff').forEach((staff, index) => {
        const lines = [...staff.querySelectorAll(':scope > path')];
        const box = unionOf((lines.length ? lines : [staff]).map((element) => boxOf(element, this.origin)));
        cells.push({ staff: index, measure: numbers.get(measure), ...box });
      });
    }
    return cells;
  }

  // Where each measure starts, in quarter notes from the start of the piece.
  measureStarts() {
    const byId = new Map();
    for (const event of this.timemap) {
      if (event.measureOn) byId.set(event.measureOn, event.qstamp);
    }
    return this.measures.map((measure) => byId.get(measure.id));
  }

  // Every entry: its staff and measure, position and end, the ids of its
  // notes and its box. The notes of a chord make one entry.
  entriesOf(numbers, leftOut) {
    const ends = new Map();
    for (const event of this.timemap) {
      for (const id of [...(event.off ?? []), ...(event.restsOff ?? [])]) ends.set(id, event.qstamp);
    }
    const first = numbers.get(this.measures[0]);
    const byElement = new Map();
    for (const event of this.timemap) {
      for (const id of [...(event.on ?? []), ...(event.restsOn ?? [])]) {
        const element = document.getElementById(id);
        const place = element && !leftOut.has(id) ? placeOf(element, numbers) : null;
        const start = this.starts[place?.measure - first];
        if (!place || place.measure === undefined || start === undefined) continue;
        const shown = element.parentElement.closest('g.chord') ?? element;
        const entry = byElement.get(shown) ?? {
          ...place,
          position: (event.qstamp - start) * kPerQuarter,
          end: 0,
          ids: [],
          ...entryBoxOf(shown, this.origin),
        };
        entry.ids.push(id);
        entry.end = Math.max(entry.end, ((ends.get(id) ?? event.qstamp) - start) * kPerQuarter);
        byElement.set(shown, entry);
      }
    }
    return [...byElement.values()];
  }
}

const moved = (box, dx, dy) => ({
  ...box, left: box.left + dx, right: box.right + dx, top: box.top + dy, bottom: box.bottom + dy,
});

export class EngravingMap {
  // pieces: [{element, map}] of the pieces drawn, each element a child of
  // the container, whose coordinates the map gives.
  constructor(pieces) {
    this.cells = [];
    this.entries = [];
    for (const { element, map } of pieces) {
      const [dx, dy] = [element.offsetLeft, element.offsetTop];
      this.cells.push(...map.cells.map((cell) => moved(cell, dx, dy)));
      this.entries.push(...map.entries.map((entry) => moved(entry, dx, dy)));
    }
    this.entries.sort((a, b) => a.staff - b.staff || a.measure - b.measure || a.position - b.position);
    this.byCell = new Map();
    for (const entry of this.entries) {
      const key = `${entry.staff}/${entry.measure}`;
      if (this.byCell.has(key)) this.byCell.get(key).push(entry);
      else this.byCell.set(key, [entry]);
    }
  }

  // Whether a measure of a staff is drawn.
  has(staff, measure) {
    return this.cell(staff, measure) !== undefined;
  }

  cell(staff, measure) {
    return this.cells.find((each) => each.staff === staff && each.measure === measure);
  }

  // The cell nearest a point: in its measure's column, the staff nearest
  // in height.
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

  // The entry drawn at a point (a few pixels around it count), or null.
  entryAt(x, y) {
    const near = 3;
    const hits = this.entries.filter((entry) => x >= entry.left - near && x <= entry.right + near &&
      y >= entry.top - near && y <= entry.bottom + near);
    const area = (entry) => (entry.right - entry.left) * (entry.bottom - entry.top);
    return hits.sort((a, b) => area(a) - area(b))[0] ?? null;
  }

  entriesIn(staff, measure) {
    return this.byCell.get(`${staff}/${measure}`) ?? [];
  }

  // The entry of a cell nearest a point across, for a drag over the music.
  nearestIn(cell, x) {
    const distance = (entry) => (x < entry.left ? entry.left - x : x > entry.right ? x - entry.right : 0);
    const entries = this.entriesIn(cell.staff, cell.measure);
    return entries.sort((a, b) => distance(a) - distance(b))[0] ?? null;
  }

  // The entry of a staff after (step 1) or before (step -1) an entry, in
  // time; null at either end of the staff.
  step(entry, step) {
    const staff = this.entries.filter((each) => each.staff === entry.staff);
    const later = (a, b) => a.measure - b.measure || a.position - b.position;
    const others = staff.filter((each) => Math.sign(later(each, entry)) === step);
    others.sort((a, b) => step * later(a, b));
    return others[0] ?? null;
  }

  // The entry of another staff in the same measure that sounds at an
  // entry's position (the latest that starts by then), or null.
  across(entry, staff) {
    const entries = this.entriesIn(staff, entry.measure);
    const sounding = entries.filter((each) => each.position <= entry.position + kRounding);
    return sounding[sounding.length - 1] ?? entries[0] ?? null;
  }

  // Whether an entry lies inside a passage, by the module's rule: its
  // position is from the start in the first measure and up to the end in
  // the last.
  static inside(entry, passage) {
    const [first, last] = passage.measures;
    if (entry.measure < first || entry.measure > last) return false;
    if (entry.staff < passage.staves[0] || entry.staff > passage.staves[1]) return false;
    if (entry.measure === first && entry.position < (passage.start ?? 0) - kRounding) return false;
    return !(entry.measure === last && passage.end !== undefined && entry.position > passage.end + kRounding);
  }

  // The boxes that show a passage, one for each of its cells: a whole
  // measure from barline to barline, the first and last measures from the
  // first entry inside to the end of the last, alike on all its staves.
  boxesOf(passage) {
    const boxes = [];
    const [first, last] = passage.measures;
    for (let measure = first; measure <= last; measure += 1) {
      const span = this.spanOf(passage, measure);
      if (!span) continue;
      for (const cell of this.cells) {
        if (cell.measure !== measure || cell.staff < passage.staves[0] || cell.staff > passage.staves[1]) continue;
        boxes.push({ ...cell, left: span.left ?? cell.left, right: span.right ?? cell.right });
      }
    }
    return boxes;
  }

  // How much of a measure a passage takes across: {left, right}, each left
  // out where the passage takes the measure's edge; null for none of it.
  spanOf(passage, measure) {
    const partStart = measure === passage.measures[0] && passage.start !== undefined;
    const partEnd = measure === passage.measures[1] && passage.end !== undefined;
    if (!partStart && !partEnd) return {};
    const inside = [];
    for (let staff = passage.staves[0]; staff <= passage.staves[1]; staff += 1) {
      inside.push(...this.entriesIn(staff, measure).filter((entry) => EngravingMap.inside(entry, passage)));
    }
    if (inside.length === 0) return null;
    const pad = 2;
    return {
      left: partStart ? Math.min(...inside.map((entry) => entry.left)) - pad : undefined,
      right: partEnd ? Math.max(...inside.map((entry) => entry.right)) + pad : undefined,
    };
  }
}

// A position as the API takes it, for the start of a passage at a position
// of the timemap: the whole number at or before it.
export function startPosition(position) {
  return Math.floor(position + kRounding);
}

// The API's end of a passage whose last entry ends at a position: the last
// whole number before it, so that an entry starting there is left out.
export function endPosition(end) {
  return Math.ceil(end - kRounding) - 1;
}
