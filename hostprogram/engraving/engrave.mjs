// Engraves a MusicXML file as SVG with Verovio under Node, for the host
// program's pictures: node engrave.mjs SCORE.musicxml PICTURE.svg
// The score is set on one system, the page cut to the music; notes keep the
// colours the file gives them. Verovio's files sit beside this one, as the
// build lays them out with the studio's page.
import { readFileSync, writeFileSync } from 'node:fs';
import createVerovioModule from './verovio/verovio-module.mjs';
import { VerovioToolkit } from './verovio/verovio.mjs';

const [input, output] = process.argv.slice(2);
if (!input || !output) {
  console.error('usage: node engrave.mjs SCORE.musicxml PICTURE.svg');
  process.exit(2);
}
const toolkit = new VerovioToolkit(await createVerovioModule());
toolkit.setOptions({
  breaks: 'none',
  condense: 'none',
  adjustPageWidth: true,
  adjustPageHeight: true,
  header: 'none',
  footer: 'none',
  scale: 50,
  lyricSize: 3.6,
  spacingLinear: 0.3,
});
if (!toolkit.loadData(readFileSync(input, 'utf8'))) {
  console.error(`Verovio could not read ${input}`);
  process.exit(1);
}
writeFileSync(output, toolkit.renderToSVG(1));
