// The README's screenshot of the studio after a MERGE: the chorale open,
// Soprano measures 1-2 set as the source, Alto measures 1-2 merged.
//   TONVEX_HOST=build/linux/tonvex-host TONVEX_MODULE=build/linux/zenktonvex64.fxt \
//   TONVEX_FIXTURES=hostprogram/musicxml/fixtures node hostprogram/studio/tests/screenshot.mjs docs/studio-merge.png
import { join } from 'node:path';
import { fixtures, startBrowser, startServer } from './studio_server.mjs';
import { dragSelect, shiftSelect } from './studio_page.mjs';

const output = process.argv[2] ?? 'docs/studio-merge.png';
const server = await startServer(join(fixtures, 'chorale.musicxml'));
const browser = await startBrowser();
try {
  const page = await browser.browser.newPage();
  await page.setViewport({ width: 1280, height: 720 });
  await page.goto(server.address);
  await page.waitForSelector('body[data-ready=true]');
  await dragSelect(page, 0, 1, 2);
  await page.click('#set-source');
  await page.waitForSelector('#score .overlay.source');
  await shiftSelect(page, 1, 1, 2);
  await page.click('#merge');
  await page.waitForSelector('#score g.note.changed');
  await page.screenshot({ path: output });
} finally {
  await browser.close();
  await server.stop();
}
