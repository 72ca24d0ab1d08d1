// Scores that the studio's browser tests make: a long one of two staves,
// one of two staves tied over every barline for playback, and an orchestra
// of 23 staves in part groups whose names run long.

// A flute and an oboe over as many measures of four quarter notes.
export function longScore(measures) {
  const note = (step, octave) => `<note><pitch><step>${step}</step><octave>${octave}</octave></pitch>` +
    '<duration>1</duration><voice>1</voice><type>quarter</type></note>';
  const part = (id, octave) => {
    const bars = [];
    for (let m = 1; m <= measures; m += 1) {
      const attributes = m === 1
        ? '<attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time>' +
          '<clef><sign>G</sign><line>2</line></clef></attributes>'
        : '';
      bars.push(`<measure number="${m}">${attributes}${['C', 'D', 'E', 'F'].map((step) => note(step, octave)).join('')}</measure>`);
    }
    return `<part id="${id}">${bars.join('\n')}</part>`;
  };
  return '<?xml version="1.0" encoding="UTF-8"?>\n<score-partwise version="4.0"><part-list>' +
    '<score-part id="P1"><part-name>Flute</part-name></score-part>' +
    '<score-part id="P2"><part-name>Oboe</part-name></score-part></part-list>\n' +
    `${part('P1', 5)}\n${part('P2', 4)}\n</score-partwise>\n`;
}

const kLetters = ['C', 'D', 'E', 'F', 'G', 'A', 'B'];

// A violin and a viola over as many measures of 2/4 at a tempo (quarter
// notes a minute): in each measure a quarter note and two eighths, the last
// eighth tied over the barline to the next measure's quarter note. The tied
// notes step up four measures and down four, and the eighth between is a
// fourth above the quarter, so that no two notes in a row have the same
// pitch but the tied ones. The parts have the same rhythm, a sixth apart.
export function tiedScore(measures, tempo) {
  const note = (step, octave, { eighth = false, tie = [] } = {}) => {
    const pitch = `<pitch><step>${kLetters[step % 7]}</step><octave>${octave + Math.floor(step / 7)}</octave></pitch>`;
    const ties = tie.map((type) => `<tie type="${type}"/>`).join('');
    const tied = tie.map((type) => `<tied type="${type}"/>`).join('');
    return `<note>${pitch}<duration>${eighth ? 1 : 2}</duration>${ties}<voice>1</voice>` +
      `<type>${eighth ? 'eighth' : 'quarter'}</type>${tied ? `<notations>${tied}</notations>` : ''}</note>`;
  };
  const part = (id, lowest, octave, clef) => {
    const bars = [];
    let step = lowest;
    for (let m = 1; m <= measures; m += 1) {
      const next = step + (Math.floor((m - 1) / 4) % 2 === 0 ? 1 : -1);
      const attributes = m === 1
        ? '<attributes><divisions>2</divisions><time><beats>2</beats><beat-type>4</beat-type></time>' +
          `<clef><sign>${clef[0]}</sign><line>${clef[1]}</line></clef></attributes>` +
          `<direction><direction-type><words>Presto</words></direction-type><sound tempo="${tempo}"/></direction>`
        : '';
      const notes = [
        note(step, octave, { tie: m > 1 ? ['stop'] : [] }),
        note(step + 3, octave, { eighth: true }),
        note(next, octave, { eighth: true, tie: m < measures ? ['start'] : [] }),
      ];
      bars.push(`<measure number="${m}">${attributes}${notes.join('')}</measure>`);
      step = next;
    }
    return `<part id="${id}">${bars.join('\n')}</part>`;
  };
  return '<?xml version="1.0" encoding="UTF-8"?>\n<score-partwise version="4.0"><part-list>' +
    '<score-part id="P1"><part-name>Violin</part-name></score-part>' +
    '<score-part id="P2"><part-name>Viola</part-name></score-part></part-list>\n' +
    `${part('P1', 2, 5, ['G', 2])}\n${part('P2', 4, 3, ['C', 3])}\n</score-partwise>\n`;
}

// The staves of an orchestra, in groups with names and brackets; part
// names as scores print them on the first system.
const kOrchestra = [
  ['Woodwinds', ['Piccolo', 'Flute 1', 'Flute 2', 'Oboe 1', 'Oboe 2', 'English Horn', 'Clarinet in B♭ 1',
    'Clarinet in B♭ 2', 'Bass Clarinet in B♭', 'Bassoon 1', 'Bassoon 2', 'Contrabassoon']],
  ['Brass', ['Horn in F 1', 'Horn in F 2', 'Trumpet in C', 'Trombone', 'Tuba']],
  ['', ['Timpani']],
  ['Strings', ['Violin I', 'Violin II', 'Viola', 'Violoncello', 'Contrabass']],
];

// The orchestra over as many measures of four quarter notes; its staves'
// names in score order with it.
export function orchestraScore(measures) {
  const names = kOrchestra.flatMap(([, group]) => group);
  let list = '';
  let number = 0;
  for (const [group, staves] of kOrchestra) {
    if (group) {
      list += `<part-group type="start" number="1"><group-name>${group}</group-name>` +
        '<group-symbol>bracket</group-symbol><group-barline>yes</group-barline></part-group>';
    }
    for (const name of staves) {
      number += 1;
      list += `<score-part id="P${number}"><part-name>${name}</part-name></score-part>`;
    }
    if (group) list += '<part-group type="stop" number="1"/>';
  }
  const bar = ['C', 'E', 'G', 'E'].map((step) => `<note><pitch><step>${step}</step><octave>5</octave></pitch>` +
    '<duration>1</duration><voice>1</voice><type>quarter</type></note>').join('');
  const parts = names.map((name, index) => {
    const bars = [];
    for (let m = 1; m <= measures; m += 1) {
      const attributes = m === 1
        ? '<attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time>' +
          '<clef><sign>G</sign><line>2</line></clef></attributes>'
        : '';
      bars.push(`<measure number="${m}">${attributes}${bar}</measure>`);
    }
    return `<part id="P${index + 1}">${bars.join('')}</part>`;
  });
  const text = `<?xml version="1.0" encoding="UTF-8"?>\n<score-partwise version="4.0"><part-list>${list}</part-list>\n` +
    `${parts.join('\n')}\n</score-partwise>\n`;
  return { text, names };
}
