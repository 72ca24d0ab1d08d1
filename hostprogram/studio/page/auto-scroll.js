// Scrolling while a drag nears an edge: the window up and down past the
// toolbar and the bottom of the window, the score across at its own edges,
// the faster the nearer the pointer comes, so that a selection can be
// dragged beyond what the window shows.

const kEdge = 40;
const kMostStep = 24;

// How far to scroll in a frame for a pointer at position between the edges
// low and high: toward the nearer edge once it is within kEdge of it.
function stepOf(position, low, high) {
  if (position < low + kEdge) return -Math.ceil(kMostStep * Math.min(1, (low + kEdge - position) / kEdge));
  if (position > high - kEdge) return Math.ceil(kMostStep * Math.min(1, (position - high + kEdge) / kEdge));
  return 0;
}

export class AutoScroll {
  // container scrolls across; top() is where the window's view of the
  // score starts (below the toolbar); onScroll runs after each step, so
  // that the drag takes in what came into view.
  constructor(container, top, onScroll) {
    this.container = container;
    this.top = top;
    this.onScroll = onScroll;
    this.pointer = null;
    this.frame = 0;
  }

  // The pointer, in the window's coordinates, while the drag goes on.
  follow(x, y) {
    this.pointer = { x, y };
    if (!this.frame) this.frame = requestAnimationFrame(() => this.step());
  }

  stop() {
    this.pointer = null;
    cancelAnimationFrame(this.frame);
    this.frame = 0;
  }

  step() {
    this.frame = 0;
    if (!this.pointer) return;
    const box = this.container.getBoundingClientRect();
    const down = stepOf(this.pointer.y, this.top(), window.innerHeight);
    const across = this.container.scrollWidth > this.container.clientWidth
      ? stepOf(this.pointer.x, box.left, box.right)
      : 0;
    if (!down && !across) return;
    const before = [window.scrollY, this.container.scrollLeft];
    window.scrollBy(0, down);
    this.container.scrollLeft += across;
    if (before[0] === window.scrollY && before[1] === this.container.scrollLeft) return;
    this.onScroll(this.pointer);
    this.frame = requestAnimationFrame(() => this.step());
  }
}
