// The selection as a notation program makes it: from an anchor, where a
// click put it, to a focus, where a shift-click, a drag or the arrow keys
// took it. Each end is a point: a staff (its index in score order) and a
// measure, with an entry of the engraving (a note, chord or rest) where the
// click was on one, else the whole measure. The passage it selects runs
// from the earlier point's start to the later point's end, on the staves
// from the one to the other.
import { endPosition, startPosition } from '/engraving-map.js';

const compare = (a, b) => a[0] - b[0] || a[1] - b[1];
const startOf = (point) => [point.measure, point.entry ? point.entry.position : 0];
const endOf = (point) => [point.measure, point.entry ? point.entry.end : Infinity];
const clamp = (value, least, most) => Math.min(Math.max(value, least), most);

export class Selection {
  constructor() {
    this.anchor = null;
    this.focus = null;
  }

  // A click: the selection is the point alone.
  start(point) {
    this.anchor = point;
    this.focus = point;
  }

  // A shift-click or a drag: the selection runs from the anchor to the
  // point.
  extend(point) {
    if (!this.anchor) this.anchor = point;
    this.focus = point;
  }

  clear() {
    this.anchor = null;
    this.focus = null;
  }

  // Every measure of every staff.
  all(staffCount, measureCount) {
    this.anchor = { staff: 0, measure: 1, entry: null };
    this.focus = { staff: staffCount - 1, measure: measureCount, entry: null };
  }

  // {staves: [first, last], measures: [first, last], start, end}: the
  // positions as the API takes them, left out for the edge of a measure.
  passage() {
    if (!this.anchor) return null;
    const [a, b] = [this.anchor, this.focus];
    const first = compare(startOf(a), startOf(b)) <= 0 ? a : b;
    const last = compare(endOf(a), endOf(b)) >= 0 ? a : b;
    const passage = {
      staves: [Math.min(a.staff, b.staff), Math.max(a.staff, b.staff)],
      measures: [first.measure, last.measure],
    };
    const start = first.entry ? startPosition(first.entry.position) : 0;
    if (start > 0) passage.start = start;
    if (last.entry) passage.end = endPosition(last.entry.end);
    return passage;
  }

  // The arrow keys: the focus moves by entries across and by staves up and
  // down where it is on an entry, else by measures and staves; the anchor
  // comes along unless the selection is extended.
  move(staves, measures, extend, map, counts) {
    if (!this.focus) return;
    const point = this.focus.entry
      ? Selection.byEntries(this.focus, staves, measures, map, counts)
      : {
        staff: clamp(this.focus.staff + staves, 0, counts.staves - 1),
        measure: clamp(this.focus.measure + measures, 1, counts.measures),
        entry: null,
      };
    this.focus = point;
    if (!extend) this.anchor = point;
  }

  static byEntries(point, staves, measures, map, counts) {
    if (measures !== 0) {
      const entry = map.step(point.entry, measures) ?? point.entry;
      return { staff: entry.staff, measure: entry.measure, entry };
    }
    const staff = clamp(point.staff + staves, 0, counts.staves - 1);
    if (staff === point.staff) return point;
    return { staff, measure: point.measure, entry: map.across(point.entry, staff) };
  }

  // After the score is engraved anew, each point's entry is the one now at
  // its place, or its whole measure where none is; a point in a measure not
  // drawn stays as it was.
  rebind(map) {
    const again = (point) => {
      if (!point?.entry || !map.has(point.staff, point.measure)) return point;
      const entry = map.entriesIn(point.staff, point.measure)
        .find((each) => Math.abs(each.position - point.entry.position) < 1e-6) ?? null;
      return { ...point, entry };
    };
    this.anchor = again(this.anchor);
    this.focus = again(this.focus);
  }
}
