// Plays a Playback on webaudio-tinysynth, a synthesizer made of Web Audio
// oscillators (it loads no recorded sound): the notes are sent a little
// ahead, each with the time it sounds at, the playback is told how far it
// has sounded so that it asks for its next chunk in time, and the notes are
// marked on the page (class "playing") while they sound. The synthesizer
// and its audio are made at the first play, which a click or a key starts,
// as browsers let sound start only then.

// Seconds of music sent ahead, how often (in milliseconds) more is sent,
// and the seconds from play to the first note.
const kAhead = 0.3;
const kEvery = 50;
const kLead = 0.1;
const kAllSoundOff = 120;

export class Player {
  constructor() {
    this.synth = null;
    this.playback = null;
    this.sounding = new Set();
    // Runs when playing starts and when it stops, at its end or when asked.
    this.onChange = () => {};
  }

  get playing() {
    return this.playback !== null;
  }

  // Plays a playback from its start.
  play(playback) {
    this.halt();
    this.synth ??= new window.WebAudioTinySynth();
    this.context = this.synth.getAudioContext();
    this.context.resume();
    this.begin(playback, this.context.currentTime + kLead);
    this.onChange();
  }

  // Plays another playback in the place of the one playing, on the same
  // beat, from where the one playing has sounded to: the notes it sent
  // ahead are silenced and the other's sent in their place, and those it
  // had no time to send (while the page was busy) come late rather than
  // never.
  replace(playback) {
    if (!this.playing) {
      playback.close();
      return;
    }
    const start = this.startTime;
    const sounded = Math.min(this.position(), this.playback.events[this.next]?.time ?? Infinity);
    this.halt();
    this.begin(playback, start, sounded);
  }

  // Plays a playback whose start sounds at the audio context's time start,
  // from its time from on (its events before are passed over, also those
  // of chunks that come later).
  begin(playback, start, from = 0) {
    this.playback = playback;
    this.startTime = start;
    this.from = from;
    this.next = 0;
    this.nextMark = 0;
    this.send();
    this.timer = setInterval(() => this.send(), kEvery);
    this.frame = requestAnimationFrame(() => this.show());
  }

  // Seconds into the playback that sound now.
  position() {
    return this.context.currentTime - this.startTime;
  }

  stop() {
    if (!this.playing) return;
    this.halt();
    this.onChange();
  }

  // Stops the sound and the marks.
  halt() {
    if (!this.playing) return;
    clearInterval(this.timer);
    cancelAnimationFrame(this.frame);
    for (const channel of this.playback.channels) this.synth.send([0xb0 | channel, kAllSoundOff, 0]);
    for (const id of this.sounding) document.getElementById(id)?.classList.remove('playing');
    this.sounding.clear();
    this.playback.close();
    this.playback = null;
  }

  // The marks put on the page again, after it was drawn anew.
  remark() {
    for (const id of this.sounding) document.getElementById(id)?.classList.add('playing');
  }

  send() {
    this.wait();
    this.playback.ahead(this.position());
    const { events } = this.playback;
    const until = this.context.currentTime + kAhead;
    while (this.next < events.length && this.startTime + events[this.next].time < until) {
      const event = events[this.next];
      if (event.time >= this.from) this.synth.send(event.message, this.startTime + event.time);
      this.next += 1;
    }
  }

  // When the music to come is not engraved yet by the time it should sound
  // (the engraver was busy), the clock waits for it: a pause, rather than
  // its notes all at once when they come.
  wait() {
    const late = this.position() - this.playback.known;
    if (!this.playback.complete && late > 0) this.startTime += late;
  }

  show() {
    const now = this.position();
    const { marks, duration } = this.playback;
    for (; this.nextMark < marks.length && marks[this.nextMark].time <= now; this.nextMark += 1) {
      const mark = marks[this.nextMark];
      for (const id of mark.off) this.sounding.delete(id);
      for (const id of mark.on) this.sounding.add(id);
      for (const id of mark.off) document.getElementById(id)?.classList.remove('playing');
      this.remark();
    }
    if (this.playback.complete && now > duration + kLead) {
      this.stop();
      return;
    }
    this.frame = requestAnimationFrame(() => this.show());
  }
}
