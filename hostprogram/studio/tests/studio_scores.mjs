// Scores that the studio's browser tests make: a long one of two staves,
// and an orchestra of 23 staves in part groups whose names run long.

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
