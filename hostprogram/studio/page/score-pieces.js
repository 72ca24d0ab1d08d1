// A partwise MusicXML text cut into pieces of measures that the engraver
// lays out one by one: each piece is a score of its own with the part list
// and, at its start, the attributes in force there in every part (divisions,
// key, time, clefs, staves, transposition), so that it reads as that stretch
// of the whole score does. The server sends the notes without ids; a piece
// numbers its notes q0, q1, … and gives the id each has in the whole score
// (the ids' prefix and the note's number counting every note of the text,
// from 1, as the server numbers them).
import { withStaffLabels } from '/staff-labels.js';

const kSpace = new Set([' ', '>', '/', '\n', '\t', '\r']);

// The place of the next start tag of an element from a place on, or -1;
// "<note" does not find <notehead> or <notations>.
export function tagAt(text, name, from) {
  const open = `<${name}`;
  for (let at = text.indexOf(open, from); at >= 0; at = text.indexOf(open, at + 1)) {
    if (kSpace.has(text[at + open.length])) return at;
  }
  return -1;
}

// Every place of a start tag of an element, in order.
function tagsOf(text, name) {
  const places = [];
  for (let at = tagAt(text, name, 0); at >= 0; at = tagAt(text, name, at + 1)) places.push(at);
  return places;
}

// The attributes that stay in force until changed, in the order MusicXML
// gives them, each with the key it replaces the one before by.
const kKept = ['divisions', 'key', 'time', 'staves', 'part-symbol', 'instruments', 'clef', 'staff-details', 'transpose'];
const kElements = new RegExp(`<(${kKept.join('|')})(?=[\\s/>])([^>]*?)(?:/>|>[\\s\\S]*?</\\1>)`, 'g');

function keyOf(name, attributes) {
  const number = /\bnumber="(\d+)"/.exec(attributes)?.[1];
  if (name === 'clef' || name === 'staff-details') return `${name}:${number ?? 1}`;
  return ['key', 'transpose', 'time'].includes(name) ? `${name}:${number ?? ''}` : name;
}

// Puts the elements of an <attributes> block into the ones in force.
function apply(inForce, block) {
  for (const match of block.matchAll(kElements)) {
    const key = keyOf(match[1], match[2]);
    // A key or time for all the staves takes the place of those for one.
    if (key.endsWith(':')) {
      for (const old of [...inForce.keys()]) if (old.startsWith(key)) inForce.delete(old);
    }
    inForce.set(key, match[0]);
  }
}

function attributesBlock(inForce) {
  const order = (key) => kKept.indexOf(key.split(':')[0]);
  const keys = [...inForce.keys()].sort((a, b) => order(a) - order(b) || a.localeCompare(b));
  return keys.length ? `<attributes>${keys.map((key) => inForce.get(key)).join('')}</attributes>` : '';
}

// The part list with each part's short name in the place of its name, for a
// piece after the first, whose systems are not the score's first.
function shortNames(head) {
  return head.replace(/<score-part\b[\s\S]*?<\/score-part>/g, (part) => {
    const short = /<part-abbreviation\b[^>]*>([\s\S]*?)<\/part-abbreviation>/.exec(part);
    if (!short) return part;
    const display = /<part-abbreviation-display\b[^>]*>([\s\S]*?)<\/part-abbreviation-display>/.exec(part);
    return part
      .replace(/<part-name\b[^>]*>[\s\S]*?<\/part-name>/, `<part-name>${short[1]}</part-name>`)
      .replace(/<part-name-display\b[\s\S]*?<\/part-name-display>/,
        display ? `<part-name-display>${display[1]}</part-name-display>` : '');
  });
}

export class ScoreText {
  constructor(text, idPrefix) {
    this.text = text;
    this.idPrefix = idPrefix;
    const parts = tagsOf(text, 'part');
    this.head = withStaffLabels(text.slice(0, parts[0] ?? text.length));
    const measureTags = tagsOf(text, 'measure');
    const attributeTags = tagsOf(text, 'attributes');
    const noteTags = tagsOf(text, 'note');
    const soundTags = [...text.matchAll(/<sound\b[^>]*\btempo="([\d.]+)"/g)];
    let measureAt = 0;
    let noteAt = 0;
    let end = 0;
    this.parts = parts.map((start) => {
      const open = text.slice(start, text.indexOf('>', start) + 1);
      end = text.indexOf('</part>', start) + '</part>'.length;
      const measures = [];
      while (measureAt < measureTags.length && measureTags[measureAt] < end) {
        const from = measureTags[measureAt];
        const close = text.indexOf('>', from);
        const to = text[close - 1] === '/' ? close + 1 : text.indexOf('</measure>', from) + '</measure>'.length;
        while (noteAt < noteTags.length && noteTags[noteAt] < from) noteAt += 1;
        measures.push({ from, to, notesBefore: noteAt });
        measureAt += 1;
      }
      return { open, measures };
    });
    this.tail = text.slice(end);
    this.attributes = this.placed(attributeTags, (at) => {
      const close = text.indexOf('>', at);
      return text[close - 1] === '/' ? '' : text.slice(at, text.indexOf('</attributes>', at));
    });
    this.tempos = this.placed(soundTags.map((match) => match.index), (at, i) => soundTags[i][1]);
  }

  get measureCount() {
    return this.parts[0]?.measures.length ?? 0;
  }

  // Things at places of the text, by part and measure: [{part, measure,
  // at, value}] in text order.
  placed(places, valueOf) {
    const found = [];
    let part = 0;
    let measure = 0;
    places.forEach((at, i) => {
      while (part < this.parts.length) {
        const { measures } = this.parts[part];
        while (measure < measures.length && measures[measure].to <= at) measure += 1;
        if (measure < measures.length) break;
        part += 1;
        measure = 0;
      }
      const inside = part < this.parts.length && this.parts[part].measures[measure].from <= at;
      if (inside) found.push({ part, measure, at, value: valueOf(at, i) });
    });
    return found;
  }

  // The attributes in force in a part at the start of a measure (index from
  // 0), and the measure's own leading <attributes> with them.
  inForce(part, measure) {
    const inForce = new Map();
    for (const block of this.attributes) {
      if (block.part === part && block.measure < measure) apply(inForce, block.value);
    }
    return inForce;
  }

  // The length of a beat in each measure (index 0 for the first), by the
  // beat type of the time signature in force there in the first part; a
  // quarter (1024) where none is given.
  beats() {
    const lengths = new Array(this.measureCount).fill(0);
    for (const block of this.attributes) {
      const type = Number(/<beat-type>\s*(\d+)\s*<\/beat-type>/.exec(block.value)?.[1]);
      if (block.part === 0 && type > 0) lengths[block.measure] = (4 * 1024) / type;
    }
    let beat = 1024;
    return lengths.map((length) => {
      beat = length || beat;
      return beat;
    });
  }

  // The tempo in force at the start of a measure, from the last tempo set
  // before it in any part; null where none is.
  tempoAt(measure) {
    let tempo = null;
    let latest = -1;
    for (const mark of this.tempos) {
      if (mark.measure < measure && mark.measure >= latest) [tempo, latest] = [mark.value, mark.measure];
    }
    return tempo;
  }

  // The piece of measures first to last (from 1): {text, ids, leftOut,
  // staves}. names is 'full' for the part names, 'short' for their
  // abbreviations; with tempo, the tempo in force at its start is set in
  // it (for playback); with measureIds, the first part's measures have the
  // ids m0, m1, … in the piece's order, which the engraver's timemap gives
  // where each measure starts. ids[j] is the whole score's id of note qj;
  // leftOut the ids of grace and cue notes; staves[j] the staff (index in
  // score order) of note qj.
  piece(first, last, { names = 'full', tempo = false, measureIds = false } = {}) {
    const ids = [];
    const leftOut = [];
    const staves = [];
    let staffOffset = 0;
    const parts = this.parts.map((part, p) => {
      const inForce = this.inForce(p, first - 1);
      const chunks = [];
      for (let m = first - 1; m < last && m < part.measures.length; m += 1) {
        const text = this.measureText(part.measures[m], m === first - 1 ? inForce : null,
          { ids, leftOut, staves, staffOffset });
        chunks.push(measureIds && p === 0 ? withId(text, `m${m - first + 1}`) : text);
      }
      if (tempo && p === 0 && this.tempoAt(first - 1)) chunks[0] = withTempo(chunks[0], this.tempoAt(first - 1));
      const count = Number(/<staves>\s*(\d+)/.exec(this.inForce(p, first).get('staves') ?? '')?.[1] ?? 1);
      staffOffset += count;
      return `${part.open}${chunks.join('')}</part>`;
    });
    const head = names === 'short' ? shortNames(this.head) : this.head;
    return { text: `${head}${parts.join('')}${this.tail}`, ids, leftOut, staves };
  }

  // A measure's text with its notes numbered; for the first of a piece, the
  // attributes in force put before it (with its own leading ones in them).
  measureText(measure, inForce, notes) {
    let text = opened(this.text.slice(measure.from, measure.to));
    if (inForce) text = withAttributes(text, inForce);
    let number = measure.notesBefore;
    let out = '';
    let copied = 0;
    for (let at = tagAt(text, 'note', 0); at >= 0; at = tagAt(text, 'note', at + 1)) {
      const local = notes.ids.length;
      number += 1;
      notes.ids.push(`${this.idPrefix}${number}`);
      const close = text.indexOf('>', at);
      const body = text.slice(close + 1, close + 8);
      if (body.startsWith('<grace') || body.startsWith('<cue')) notes.leftOut.push(`${this.idPrefix}${number}`);
      const end = text.indexOf('</note>', close);
      const staff = Number(/<staff>\s*(\d+)\s*<\/staff>/.exec(text.slice(close, end))?.[1] ?? 1);
      notes.staves.push(notes.staffOffset + staff - 1);
      out += `${text.slice(copied, at + 5)} id="q${local}"`;
      copied = at + 5;
    }
    return out + text.slice(copied);
  }
}

// A measure with nothing in it written as one empty tag (as the server
// writes it), as a start tag and an end tag, for what a piece puts in it.
function opened(measure) {
  return measure.endsWith('/>') ? `${measure.slice(0, -2)}></measure>` : measure;
}

// The first measure of a piece with the attributes in force at its start:
// its own leading <attributes> (before any note) taken into them, all in
// one block after its start tag. A time signature the piece only carries
// on is not drawn again (a system restates clefs and keys, not the meter);
// one of the measure's own is.
function withAttributes(measure, inForce) {
  const open = measure.indexOf('>') + 1;
  const attributes = tagAt(measure, 'attributes', open);
  const note = Math.min(...['note', 'backup', 'forward'].map((name) => tagAt(measure, name, open)).filter((at) => at >= 0));
  const own = attributes >= 0 && attributes < note ? attributes : -1;
  const merged = new Map([...inForce].map(([key, element]) => [key, key.startsWith('time:') ? unprinted(element) : element]));
  let rest = measure.slice(open);
  if (own >= 0) {
    const close = measure.indexOf('</attributes>', own) + '</attributes>'.length;
    apply(merged, measure.slice(own, close));
    rest = measure.slice(open, own) + measure.slice(close);
  }
  return measure.slice(0, open) + attributesBlock(merged) + rest;
}

// An element that is in force but not drawn.
function unprinted(element) {
  return element.replace(/^<(\w[\w-]*)((?:(?!print-object=)[^>])*?)(\/?)>/, '<$1$2 print-object="no"$3>');
}

// A measure whose start tag has the id given in the place of any it had.
function withId(measure, id) {
  const open = measure.indexOf('>');
  const tag = measure.slice(0, open).replace(/\s+id\s*=\s*("[^"]*"|'[^']*')/, '');
  return `${tag} id="${id}"${measure.slice(open)}`;
}

// A measure with a tempo set at its start, drawn as nothing.
function withTempo(measure, tempo) {
  const open = measure.indexOf('>') + 1;
  return `${measure.slice(0, open)}<direction><direction-type><words/></direction-type>` +
    `<sound tempo="${tempo}"/></direction>${measure.slice(open)}`;
}
