// The page's side of the engraver's worker: each call posts a request and
// gives a promise of its answer. The worker answers in the order asked.
export class Engraver {
  constructor() {
    this.worker = new Worker('/engraver-worker.js', { type: 'module' });
    this.next = 0;
    this.waiting = new Map();
    this.worker.onmessage = ({ data }) => {
      const { resolve, reject } = this.waiting.get(data.id);
      this.waiting.delete(data.id);
      if (data.error === undefined) resolve(data.answer);
      else reject(new Error(data.error));
    };
    this.worker.onerror = (event) => {
      for (const { reject } of this.waiting.values()) reject(new Error(event.message || 'the engraver failed'));
      this.waiting.clear();
    };
  }

  ask(kind, request) {
    const id = this.next;
    this.next += 1;
    return new Promise((resolve, reject) => {
      this.waiting.set(id, { resolve, reject });
      this.worker.postMessage({ ...request, kind, id });
    });
  }

  // {after: {text, ids}, before: {text, ids} or null}: {beats}.
  load(versions) {
    return this.ask('load', versions);
  }

  // {after: {patch, ids}, before: {patch, ids} or null}: {beats}.
  patch(changes) {
    return this.ask('patch', changes);
  }

  // {which, first, last, names, layout}: {svg, timemap, leftOut}.
  piece(request) {
    return this.ask('piece', request);
  }

  // {which, first, last}: {midi, timemap, starts, staves}.
  sound(request) {
    return this.ask('sound', request);
  }
}
