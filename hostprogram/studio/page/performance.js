// What to play of an engraved score for a stretch of its time: the notes
// that Verovio's MIDI sounds from one time to another on some staves, each
// staff (a track of the file, in score order after the tempo track) on a
// channel of its own, so that a unison of two staves is two notes that end
// apart; and, from the timemap, when each of those staves' notes starts and
// stops sounding, to mark it on the page. Times are in seconds from the
// start of the stretch.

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
// [{time, on: [ids], off: [ids]}], each note as on and off once.
function marksOf(timemap, noteStaff, staves, from, to, startTime) {
  const marked = new Set();
  const marks = [];
  for (const event of timemap) {
    const off = (event.off ?? []).filter((id) => marked.has(id));
    const on = event.qstamp >= from && event.qstamp < to
      ? (event.on ?? []).filter((id) => staves.has(noteStaff.get(id)))
      : [];
    on.forEach((id) => marked.add(id));
    if (on.length || off.length) marks.push({ time: event.tstamp / 1000 - startTime, on, off });
  }
  return marks;
}

export class Performance {
  // midi is a read file (readMidi), map the engraving's EngravingMap;
  // from and to are quarter notes from the start of the score, to being
  // Infinity for the score's end; staves are indices in score order.
  constructor(midi, map, { from, to, staves }) {
    const clock = clockOf(midi);
    const quarter = midi.ticksPerQuarter;
    const [first, last] = [Math.round(from * quarter), to === Infinity ? Infinity : Math.round(to * quarter)];
    const start = clock(first);
    const played = staves.filter((staff) => midi.tracks[staff + 1]);
    const channels = channelsOf(midi, played);
    const events = played.flatMap((staff) => trackEvents(midi.tracks[staff + 1], first, last, channels.get(staff)));
    events.sort((a, b) => a.tick - b.tick || Number(Boolean(b.off)) - Number(Boolean(a.off)));
    this.channels = [...new Set(channels.values())];
    this.events = events.map((event) => ({ time: clock(event.tick) - start, message: event.message }));
    this.marks = marksOf(map.timemap, map.notes, new Set(played), from, to, start);
    this.duration = Math.max(0, ...this.events.map((event) => event.time), ...this.marks.map((mark) => mark.time));
  }
}
