// What to play of an engraved score for a stretch of its time: the notes
// that Verovio's MIDI sounds from one time to another on some staves, each
// staff (a track of the file, in score order after the tempo track) on a
// channel of its own, so that a unison of two staves is two notes that end
// apart; and, from the timemap, when each of those staves' notes starts and
// stops sounding, to mark it on the page. Times are in seconds from the
// start of the stretch. A Playback is a range of measures of any length
// asked of the engraver a chunk of measures at a time, so that it starts to
// sound as soon as its first chunk is engraved.
import { midiBytes, readMidi } from '/midi-file.js';

const kDrums = 9;

// The seconds from the file's start to each tick, by its tempo changes.
function clockOf(midi) {
  const changes = midi.tracks.flat().filter((event) => event.tempo).sort((a, b) => a.tick - b.tick);
  return (tick) => {
    let seconds = 0;
    let at = 0;
    let tempo = 500000;
    for (const change of changes) {
      if (change.tick >= tick) break;
      seconds += ((change.tick - at) * tempo) / (midi.ticksPerQuarter * 1e6);
      at = change.tick;
      tempo = change.tempo;
    }
    return seconds + ((tick - at) * tempo) / (midi.ticksPerQuarter * 1e6);
  };
}

const isOn = (message) => (message[0] & 0xf0) === 0x90 && message[2] > 0;
const isOff = (message) => (message[0] & 0xf0) === 0x80 || ((message[0] & 0xf0) === 0x90 && message[2] === 0);

// The channel of each staff played: in turn, leaving the drums' channel to
// a staff whose file puts its notes there.
function channelsOf(midi, staves) {
  const channels = new Map();
  let next = 0;
  for (const staff of staves) {
    const notes = midi.tracks[staff + 1].filter((event) => event.message && isOn(event.message));
    const drums = notes.length > 0 && notes.every((event) => (event.message[0] & 0x0f) === kDrums);
    if (!drums && next === kDrums) next += 1;
    channels.set(staff, drums ? kDrums : next % 16);
    if (!drums) next += 1;
  }
  return channels;
}

// The events of one track from the tick from to the tick to: the program it
// sounds with, its changes of program, and its notes that start there, each
// with its end (the file's note-offs matched to its note-ons in turn).
function trackEvents(track, from, to, channel) {
  const inside = (tick) => tick >= from && tick < to;
  let program = 0;
  const events = [];
  const sounding = new Map();
  for (const { tick, message } of track) {
    if (!message) continue;
    const key = message[1] * 16 + (message[0] & 0x0f);
    if ((message[0] & 0xf0) === 0xc0) {
      if (tick <= from) program = message[1];
      else if (tick < to) events.push({ tick, message: [0xc0 | channel, message[1]] });
    } else if (isOn(message)) {
      const note = inside(tick) ? { tick, message: [0x90 | channel, message[1], message[2]] } : null;
      if (note) events.push(note, { tick, off: true, message: [0x80 | channel, message[1], 0] });
      sounding.set(key, [...(sounding.get(key) ?? []), note ? events[events.length - 1] : null]);
    } else if (isOff(message)) {
      const [off, ...others] = sounding.get(key) ?? [];
      if (off) off.tick = tick;
      sounding.set(key, others);
    }
  }
  return [{ tick: from, message: [0xc0 | channel, program] }, ...events];
}

// When the notes of the staves start and stop sounding, from the timemap:
// [{time, on: [ids], off: [ids]}], each note as on and off once, none off
// later than the time end.
function marksOf(timemap, noteStaff, staves, { from, to, startTime, end }) {
  const marked = new Set();
  const marks = [];
  for (const event of timemap) {
    const off = (event.off ?? []).filter((id) => marked.has(id));
    const on = event.qstamp >= from && event.qstamp < to
      ? (event.on ?? []).filter((id) => staves.has(noteStaff.get(id)))
      : [];
    on.forEach((id) => marked.add(id));
    const time = Math.min(event.tstamp / 1000 - startTime, end);
    if (on.length || off.length) marks.push({ time, on, off });
  }
  return marks;
}

const latest = (times) => times.reduce((most, time) => Math.max(most, time), 0);

export class Performance {
  // midi is a read file (readMidi), map the engraving's EngravingMap;
  // from and to are quarter notes from the start of the score, to being
  // Infinity for the score's end; staves are indices in score order. With
  // clip, the notes still sounding at to (tied over it) end there, and so
  // do their marks, for a stretch that another follows.
  constructor(midi, map, { from, to, staves, clip = false }) {
    const clock = clockOf(midi);
    const quarter = midi.ticksPerQuarter;
    const [first, last] = [Math.round(from * quarter), to === Infinity ? Infinity : Math.round(to * quarter)];
    const start = clock(first);
    const played = staves.filter((staff) => midi.tracks[staff + 1]);
    const channels = channelsOf(midi, played);
    const events = played.flatMap((staff) => trackEvents(midi.tracks[staff + 1], first, last, channels.get(staff)));
    if (clip) for (const event of events) if (event.off) event.tick = Math.min(event.tick, last);
    events.sort((a, b) => a.tick - b.tick || Number(Boolean(b.off)) - Number(Boolean(a.off)));
    const end = clip ? clock(last) - start : Infinity;
    this.channels = [...new Set(channels.values())];
    this.events = events.map((event) => ({ time: clock(event.tick) - start, message: event.message }));
    this.marks = marksOf(map.timemap, map.notes, new Set(played), { from, to, startTime: start, end });
    this.duration = latest([...this.events.map((event) => event.time), ...this.marks.map((mark) => mark.time)]);
    // The seconds from the stretch's start to where the next one starts.
    this.length = clip ? end : this.duration;
  }
}

// Measures asked of the engraver at a time. The first chunk is waited for
// before any sound starts, and sounding a piece takes the engraver some
// 20 ms whatever its size and about 0.35 ms more a measure of a staff: for
// 16 measures, 50 ms in a quartet and 110 ms in an orchestra of 23 staves
// (twice that for 32).
export const kChunk = 16;
// Seconds of music kept engraved ahead of what sounds: the next chunk is
// asked for when less is left.
const kKeepAhead = 10;

// A range of measures played chunk after chunk on one clock. Each chunk is
// engraved with the measure after it, whose start is where the chunk ends
// and the next starts, so that the chunks follow one another on the beat as
// the measures do in the whole score. A note tied over a chunk's end stops
// there and is struck again by the next chunk, as the engraver sounds the
// end of a tie that starts before the piece it engraves; its mark goes off
// and on with it.
export class Playback {
  // sound(first, last) gives the engraver's sound of measures first to
  // last of the version played; range is {first, last, start, end,
  // staves}: measures first to last, from start quarter notes into the
  // first to end quarter notes into the last (Infinity for its end), on the
  // staves (indices in score order).
  constructor(sound, range) {
    this.sound = sound;
    this.range = range;
    this.events = [];
    this.marks = [];
    this.channels = [];
    this.duration = 0;
    // The seconds taken in so far, and whether they are the whole range.
    this.known = 0;
    this.complete = false;
    // The chunks taken in: [{index, offset}], offset the seconds from the
    // range's start to the chunk's.
    this.placed = [];
    this.asking = null;
    this.closed = false;
    // Runs when a chunk asked for while playing cannot be had.
    this.onError = () => {};
  }

  // A playback of the range with its first chunk taken in.
  static async open(sound, range) {
    const playback = new Playback(sound, range);
    await playback.take(0, 0);
    return playback;
  }

  // The same range sounded by another version, from the chunk that sounds
  // at a time on, on this playback's clock.
  async switched(sound, time) {
    const at = this.placed.findLast((chunk) => chunk.offset <= time) ?? this.placed[0];
    const other = new Playback(sound, this.range);
    await other.take(at.index, at.offset);
    return other;
  }

  // Asks for the next chunk when what is taken in ends soon after the
  // position (seconds from the start), one chunk at a time.
  ahead(position) {
    if (this.complete || this.closed || this.asking || this.known - position > kKeepAhead) return;
    const { index } = this.placed[this.placed.length - 1];
    this.asking = this.take(index + 1, this.known)
      .catch((error) => {
        if (!this.closed) this.onError(error);
      })
      .finally(() => {
        this.asking = null;
      });
  }

  // Stops taking chunks in; one still being engraved is dropped.
  close() {
    this.closed = true;
  }

  // Takes in a chunk (its index from 0), its start placed at offset.
  async take(index, offset) {
    const { first, last, start, end, staves } = this.range;
    const from = first + index * kChunk;
    const to = Math.min(from + kChunk - 1, last);
    const final = to === last;
    const sound = await this.sound(from, final ? to : to + 1);
    if (this.closed) return;
    const until = final ? (sound.starts[to - from] ?? 0) + end : sound.starts[to - from + 1];
    const map = { timemap: sound.timemap, notes: new Map(sound.staves) };
    const chunk = new Performance(readMidi(midiBytes(sound.midi)), map,
      { from: index === 0 ? start : 0, to: until, staves, clip: !final });
    this.add(chunk, offset);
    this.placed.push({ index, offset });
    this.known = offset + chunk.length;
    this.complete = final;
  }

  add(chunk, offset) {
    for (const event of chunk.events) this.events.push({ time: event.time + offset, message: event.message });
    for (const mark of chunk.marks) this.marks.push({ ...mark, time: mark.time + offset });
    for (const channel of chunk.channels) if (!this.channels.includes(channel)) this.channels.push(channel);
    this.duration = Math.max(this.duration, offset + chunk.duration);
  }
}
