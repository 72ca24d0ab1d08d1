// The names beside the staves, set so that none runs into another however
// many staves a system holds. Verovio labels the first system with each
// part's name and the systems after it with the part's
// <part-abbreviation>; a part that has none gets one made from its name,
// as scores print them ("Vln. I", "Cl. 1"), so that every staff stays named
// without long names crowding the systems. Verovio sets a part group's
// name in the same column as the staves' names, over the name of the staff
// in the group's middle ("Brass" over "Trumpet in C"): the groups keep
// their brackets and lose their names.

// The instrument at the start of a part's name and how scores shorten it;
// a longer name comes before a shorter one it starts with.
const kShort = [
  ['piccolo', 'Picc.'], ['alto flute', 'A. Fl.'], ['flute', 'Fl.'], ['oboe', 'Ob.'],
  ['english horn', 'E. Hn.'], ['cor anglais', 'C. A.'], ['bass clarinet', 'B. Cl.'], ['clarinet', 'Cl.'],
  ['contrabassoon', 'Cbsn.'], ['bassoon', 'Bsn.'], ['saxophone', 'Sax.'], ['alto saxophone', 'A. Sax.'],
  ['tenor saxophone', 'T. Sax.'], ['baritone saxophone', 'Bar. Sax.'], ['horn', 'Hn.'], ['trumpet', 'Tpt.'],
  ['cornet', 'Cor.'], ['bass trombone', 'B. Tbn.'], ['trombone', 'Tbn.'], ['euphonium', 'Euph.'],
  ['tuba', 'Tba.'], ['timpani', 'Timp.'], ['percussion', 'Perc.'], ['glockenspiel', 'Glock.'],
  ['xylophone', 'Xyl.'], ['vibraphone', 'Vib.'], ['marimba', 'Mar.'], ['harp', 'Hp.'], ['piano', 'Pno.'],
  ['celesta', 'Cel.'], ['harpsichord', 'Hpd.'], ['organ', 'Org.'], ['bass guitar', 'B. Gtr.'],
  ['guitar', 'Gtr.'], ['violin', 'Vln.'], ['viola', 'Vla.'], ['violoncello', 'Vc.'], ['cello', 'Vc.'],
  ['contrabass', 'Cb.'], ['double bass', 'Cb.'], ['soprano', 'S.'], ['mezzo-soprano', 'Mz.'], ['alto', 'A.'],
  ['tenor', 'T.'], ['baritone', 'Bar.'], ['bass', 'B.'], ['voice', 'V.'],
].sort((a, b) => b[0].length - a[0].length);

// What follows the instrument and stays: its number among its like (1, 2,
// I, II); a transposition ("in Bb") goes.
const kNumber = /^(?:\d+|[IVX]+)$/;

// "Clarinet in Bb 2" → "Cl. 2", "Violin I" → "Vln. I", "Recorder" → "Rec.".
export function abbreviation(name) {
  const words = name.trim().split(/\s+/);
  const numbers = words.filter((word, index) => index > 0 && kNumber.test(word));
  const lower = name.trim().toLowerCase();
  const known = kShort.find(([instrument]) => lower === instrument || lower.startsWith(`${instrument} `));
  const first = words[0] ?? '';
  const short = known ? known[1] : first.length > 4 ? `${first.slice(0, 3)}.` : first;
  return [short, ...numbers].join(' ');
}

const escapes = { '&': '&amp;', '<': '&lt;', '>': '&gt;' };
const unescapes = { '&amp;': '&', '&lt;': '<', '&gt;': '>', '&quot;': '"', '&apos;': "'" };

const kGroupNames = /<(group-name-display|group-name|group-abbreviation-display|group-abbreviation)(?=[\s/>])[^>]*?(?:\/>|>[\s\S]*?<\/\1>)/g;

// The MusicXML text with a <part-abbreviation> after the <part-name> of
// every part in its part list that has none, and without the names of part
// groups; only the part list changes.
export function withStaffLabels(text) {
  const end = text.indexOf('</part-list>');
  if (end < 0) return text;
  const list = text.slice(0, end).replace(kGroupNames, '');
  const parts = list.replace(/<score-part\b[\s\S]*?<\/score-part>/g, (part) => {
    if (/<part-abbreviation\b/.test(part)) return part;
    return part.replace(/(<part-name\b[^>]*>)([\s\S]*?)(<\/part-name>)/, (whole, open, name, close) => {
      const plain = name.replace(/&(?:amp|lt|gt|quot|apos);/g, (entity) => unescapes[entity]);
      const short = abbreviation(plain).replace(/[&<>]/g, (c) => escapes[c]);
      return short ? `${open}${name}${close}<part-abbreviation>${short}</part-abbreviation>` : whole;
    });
  });
  return parts + text.slice(end);
}
