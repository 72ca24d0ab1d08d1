// A standard MIDI file read into its events, as Verovio writes one
// (renderToMIDI): the ticks to a quarter note, and each track's channel
// messages and tempo changes at the tick where they fall. Other meta
// events and system exclusive messages are passed over.

// The number of data bytes after each kind of channel message.
const kDataBytes = { 0x80: 2, 0x90: 2, 0xa0: 2, 0xb0: 2, 0xc0: 1, 0xd0: 1, 0xe0: 2 };

class Reader {
  constructor(bytes, at = 0) {
    this.bytes = bytes;
    this.at = at;
  }

  byte() {
    if (this.at >= this.bytes.length) throw new Error('the MIDI file ends inside an event');
    return this.bytes[this.at++];
  }

  word(size) {
    let value = 0;
    for (let i = 0; i < size; i += 1) value = value * 256 + this.byte();
    return value;
  }

  // A variable-length quantity: seven bits a byte, the high bit set on all
  // but the last.
  quantity() {
    let value = 0;
    for (;;) {
      const byte = this.byte();
      value = value * 128 + (byte & 0x7f);
      if (!(byte & 0x80)) return value;
    }
  }

  text(size) {
    return String.fromCharCode(...Array.from({ length: size }, () => this.byte()));
  }
}

function readTrack(reader, end) {
  const events = [];
  let tick = 0;
  let status = 0;
  while (reader.at < end) {
    tick += reader.quantity();
    const first = reader.byte();
    if (first === 0xff) {
      const type = reader.byte();
      const size = reader.quantity();
      const data = Array.from({ length: size }, () => reader.byte());
      if (type === 0x51 && size === 3) events.push({ tick, tempo: (data[0] << 16) | (data[1] << 8) | data[2] });
      continue;
    }
    if (first === 0xf0 || first === 0xf7) {
      reader.at += reader.quantity();
      continue;
    }
    const data = [];
    if (first & 0x80) status = first;
    else data.push(first);
    const size = kDataBytes[status & 0xf0];
    if (!size) throw new Error('the MIDI file has a data byte where a message must start');
    while (data.length < size) data.push(reader.byte());
    events.push({ tick, message: [status, ...data] });
  }
  return events;
}

// {ticksPerQuarter, tracks: [[{tick, message} or {tick, tempo}]]}, the tempo
// in microseconds a quarter note.
export function readMidi(bytes) {
  const reader = new Reader(bytes);
  if (reader.text(4) !== 'MThd') throw new Error('not a MIDI file');
  const headerEnd = reader.word(4) + reader.at;
  reader.word(2);
  const trackCount = reader.word(2);
  const ticksPerQuarter = reader.word(2);
  if (ticksPerQuarter & 0x8000) throw new Error('the MIDI file counts time in frames, not quarter notes');
  reader.at = headerEnd;
  const tracks = [];
  while (tracks.length < trackCount && reader.at < bytes.length) {
    const kind = reader.text(4);
    const end = reader.word(4) + reader.at;
    if (kind === 'MTrk') tracks.push(readTrack(new Reader(bytes.subarray(0, end), reader.at), end));
    reader.at = end;
  }
  return { ticksPerQuarter, tracks };
}

// The bytes of Verovio's MIDI output, which it gives as base64.
export function midiBytes(base64) {
  return Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
}
