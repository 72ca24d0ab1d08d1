// A passage in a musician's words: its staves, its measures by their labels,
// and where a range of entries starts and ends by the beats of the measure's
// time signature ("Alto, measure 1 beat 2 to measure 2 beat 3"). Positions
// count 1024 to a quarter note, as the API's do.
const decimals = (value) => String(Math.round(value * 100) / 100);

// names: {staff(index), measure(number), beat(number)}: the staff's name,
// the measure's label and the length of a beat there.
export function passageText(passage, names) {
  const [firstStaff, lastStaff] = passage.staves;
  const staves = firstStaff === lastStaff ? names.staff(firstStaff) : `${names.staff(firstStaff)} to ${names.staff(lastStaff)}`;
  const [first, last] = passage.measures;
  const startBeat = passage.start === undefined ? null : decimals(1 + passage.start / names.beat(first));
  const endBeat = passage.end === undefined ? null : String(Math.floor(passage.end / names.beat(last)) + 1);
  const label = (measure, beat) => `measure ${names.measure(measure)}${beat ? ` beat ${beat}` : ''}`;
  let measures;
  if (first !== last) {
    measures = startBeat || endBeat ? `${label(first, startBeat)} to ${label(last, endBeat)}` : `measures ${names.measure(first)}-${names.measure(last)}`;
  } else if (startBeat && endBeat) {
    measures = `measure ${names.measure(first)}, ${startBeat === endBeat ? `beat ${startBeat}` : `beats ${startBeat}-${endBeat}`}`;
  } else {
    measures = `${label(first, null)}${startBeat ? ` from beat ${startBeat}` : ''}${endBeat ? ` to beat ${endBeat}` : ''}`;
  }
  return `${staves}, ${measures}`;
}
