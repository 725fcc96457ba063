// The page as a user drives it in a real browser (Debian's chromium, headless, WebGL through
// SwiftShader): a date and bodies set, a slider dragged and a value typed, the readout read, the
// preview's pixels looked at, both files downloaded and checked against the desktop's command
// line, the link reopened; at phone width and with the keyboard alone; links with bad values.
// Any page error, console error or request beyond localhost fails the test.
import assert from 'node:assert/strict';
import { existsSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { unzipSync, strFromU8 } from 'fflate';
import {
  admesh, compareStl, exportWithProgram, load, openPage, openSession, optionsOfCommandLine, stlFacets,
} from './support.mjs';

let session;
before(async () => {
  session = await openSession();
  await session.browser.defaultBrowserContext().overridePermissions(session.url,
    ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
});
after(async () => { await session.close(); });

async function waitForDownload(name) {
  const file = join(session.downloads, name);
  for (let k = 0; k < 200; ++k) {
    if (existsSync(file) && !readdirSync(session.downloads).some((f) => f.endsWith('.crdownload'))) return file;
    await new Promise((done) => setTimeout(done, 50));
  }
  throw new Error(`${name} was not downloaded (folder holds ${readdirSync(session.downloads).join(', ')})`);
}

const readout = (page) => page.$$eval('.lines p', (ps) => ps.map((p) => p.textContent));
const value = (page, selector) => page.$eval(selector, (e) => e.value);
// The address as the page has it (page.url() follows history changes only later).
const query = async (page) => new URLSearchParams(await page.evaluate(() => location.search));
const address = (page) => page.evaluate(() => location.href);

// The design as the controls show it, for comparing a reopened link.
const controls = (page) => page.$$eval('input, select', (es) => es.map((e) => `${e.id}=${e.value}`));

// The preview's pixels from a screenshot of the page, read back through a 2D canvas.
async function previewPixels(page) {
  const canvas = await page.$('#preview');
  const png = await canvas.screenshot({ encoding: 'base64' });
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = `data:image/png;base64,${data}`;
    await image.decode();
    const c = document.createElement('canvas');
    c.width = image.width;
    c.height = image.height;
    const g = c.getContext('2d');
    g.drawImage(image, 0, 0);
    return { width: c.width, height: c.height, rgba: Array.from(g.getImageData(0, 0, c.width, c.height).data) };
  }, png);
}

// The background of the preview (preview.js) as 8-bit colour.
const background = [28, 31, 38];
function isBackground(pixels, x, y) {
  const at = 4 * (y * pixels.width + x);
  return background.every((c, k) => Math.abs(pixels.rgba[at + k] - c) <= 2);
}

// The 3MF's triangles as corner coordinates, from its model part.
function threeMfFacets(bytes) {
  const files = unzipSync(new Uint8Array(bytes));
  assert.ok(files['[Content_Types].xml'] && files['_rels/.rels'], 'the package parts');
  const xml = strFromU8(files['3D/3dmodel.model']);
  assert.match(xml, /unit="millimeter"/);
  assert.match(xml, /<item objectid="1"/);
  const vertices = [...xml.matchAll(/<vertex x="([^"]+)" y="([^"]+)" z="([^"]+)"/g)].map((m) => m.slice(1, 4).map(Number));
  return [...xml.matchAll(/<triangle v1="(\d+)" v2="(\d+)" v3="(\d+)"/g)]
    .map((m) => m.slice(1, 4).flatMap((v) => vertices[Number(v)]));
}

test('a ring made in the page: date, bodies, a drag, a typed value, readout, preview, both files, the link', async () => {
  const page = await openPage(session);
  await load(page, session);
  const first = await readout(page);

  // The date and the three bodies.
  await page.$eval('#date', (e) => {
    e.value = '1969-07-20';
    e.dispatchEvent(new Event('change', { bubbles: true }));
  });
  await page.select('#body0', '3');
  await page.select('#body1', '4');
  await page.select('#body2', '2');
  assert.equal((await query(page)).get('date'), '1969-07-20');
  assert.equal((await query(page)).get('bodies'), 'earth,mars,venus');
  assert.notDeepEqual(await readout(page), first);

  // A drag of "triangle scale" from a quarter of its track to two fifths.
  const track = await (await page.$('#scale-range')).boundingBox();
  const y = track.y + track.height / 2;
  await page.mouse.move(track.x + track.width * 0.25, y);
  await page.mouse.down();
  for (let k = 1; k <= 10; ++k) await page.mouse.move(track.x + track.width * (0.25 + 0.015 * k), y);
  await page.mouse.up();
  const scale = Number(await value(page, '#scale'));
  assert.ok(scale > 6 && scale < 9, `scale after the drag: ${scale}`);
  assert.equal(Number((await query(page)).get('scale')), scale);

  // A radius typed into its field and taken with Return.
  await page.click('#radius', { clickCount: 3 });
  await page.keyboard.type('14.5');
  await page.keyboard.press('Enter');
  assert.equal(await value(page, '#radius-range'), '14.5');
  assert.equal((await query(page)).get('radius'), '14.5');

  // The readout is the command line's for the line the page gives.
  const command = await page.$eval('#command', (e) => e.textContent);
  const { file, options } = optionsOfCommandLine(command);
  assert.equal(file, 'ring-1969-07-20-earth-mars-venus.stl');
  const native = exportWithProgram(options);
  assert.equal(native.status, 0, native.error);
  const lines = await readout(page);
  assert.deepEqual(lines.slice(0, 2), native.lines.slice(1, 3));
  // The last line is the verdict for the process, with the weight in the material.
  assert.match(lines[2], /^cast in metal: .*~\d+\.\d g$|^[^:]*, ~\d+(\.\d)? g$/);
  assert.match(lines[0], /^inner \d+\.\d mm {2}(ISO \d+ {2}US [\d.]+|bangle)$/);
  await page.click('#copy-command');
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), command);

  // The preview: the ring where it must be, the background around it.
  const pixels = await previewPixels(page);
  const { width, height } = pixels;
  // (inside the figure's rounded corners)
  for (const [x, yy] of [[12, 12], [width - 13, 12], [12, height - 13], [width - 13, height - 13]])
    assert.ok(isBackground(pixels, x, yy), `corner ${x},${yy} is background: ${pixels.rgba.slice(4 * (yy * width + x), 4 * (yy * width + x) + 4)}`);
  let ring = 0;
  for (let yy = 0; yy < height; ++yy) for (let x = 0; x < width; ++x) if (!isBackground(pixels, x, yy)) ring += 1;
  assert.ok(ring > 0.03 * width * height, `ring pixels: ${ring} of ${width * height}`);
  // The band nearest the camera crosses the vertical middle of the view below its centre.
  let front = 0;
  for (let yy = Math.floor(height / 2); yy < height; ++yy) if (!isBackground(pixels, Math.floor(width / 2), yy)) front += 1;
  assert.ok(front > 5, 'the band below the centre');

  // Both files, as the desktop names them.
  await page.click('#download-stl');
  const stlFile = await waitForDownload('ring-1969-07-20-earth-mars-venus.stl');
  const stl = readFileSync(stlFile);
  const c = compareStl(stl, native.bytes);
  assert.ok(c.sameCount && c.sameHeader && c.largest <= 1e-5 && c.largestNormal <= 1e-3, JSON.stringify(c));
  const mesh = admesh(stlFile);
  assert.deepEqual([mesh.parts, mesh.facets, mesh.disconnected, mesh.reversed, mesh.backwards],
    [1, stlFacets(stl).length, 0, 0, 0], mesh.text);
  await page.click('#download-3mf');
  const threeMfBytes = readFileSync(await waitForDownload('ring-1969-07-20-earth-mars-venus.3mf'));
  const threeMf = threeMfFacets(threeMfBytes);
  // The package names its design as the desktop's does, and lies as printed: on z = 0.
  const model = strFromU8(unzipSync(new Uint8Array(threeMfBytes))['3D/3dmodel.model']);
  assert.match(model, /<metadata name="Title">Ring of 20 July 1969, Earth, Mars, Venus<\/metadata>/);
  assert.match(model, /<metadata name="Application">trivolute [^<]+<\/metadata>/);
  assert.match(model, /<metadata name="Description">date: 1969-07-20\nbodies: earth,mars,venus\n[^<]*process: cast\n/);
  assert.equal(Math.min(...threeMf.flatMap((corners) => [corners[2], corners[5], corners[8]])), 0);
  const facets = stlFacets(stl);
  assert.equal(threeMf.length, facets.length);
  let largest = 0;
  threeMf.forEach((corners, f) => corners.forEach((v, k) => { largest = Math.max(largest, Math.abs(v - facets[f][3 + k])); }));
  assert.ok(largest <= 1e-5, `3MF corners differ from the STL's by ${largest}`);

  // The link reopens the same design.
  const link = await address(page);
  const again = await openPage(session);
  await page.goto('about:blank');
  await again.goto(link);
  await again.waitForSelector('body[data-ready="true"]');
  await load(page, session, new URL(link).search);
  assert.deepEqual(await controls(again), await controls(page));
  assert.deepEqual(await readout(again), lines);
  assert.equal(await again.$eval('#command', (e) => e.textContent), command);
  assert.equal(await address(again), link);

  rmSync(stlFile);
  assert.deepEqual([...page.problems, ...again.problems], []);
  await again.close();
  await page.close();
});

test('at phone width with the keyboard alone', async () => {
  const page = await openPage(session, { width: 390, height: 844 });
  await load(page, session, '?date=2000-01-01&bodies=mercury,venus,earth&mode=wave-all');
  assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth),
    'nothing wider than the screen');

  // Every control has a name a screen reader reads.
  const unnamed = await page.$$eval('input, select, button, canvas', (es) => es
    .filter((e) => !(e.labels?.length || e.getAttribute('aria-label') || e.getAttribute('aria-labelledby') || e.textContent.trim()))
    .map((e) => e.id));
  assert.deepEqual(unnamed, []);

  // Tab from the start of the page to the "cycle" slider, then keys step it.
  await page.keyboard.press('Tab');
  let tabs = 1;
  while ((await page.evaluate(() => document.activeElement.id)) !== 'cycle-range') {
    await page.keyboard.press('Tab');
    assert.ok(++tabs < 40, 'the cycle slider is reached by Tab');
  }
  const before = await page.$eval('#command', (e) => e.textContent);
  const unstepped = await previewPixels(page);
  await page.keyboard.press('ArrowRight');
  assert.equal(await value(page, '#cycle'), '4');
  assert.equal((await query(page)).get('cycle'), '4');
  await page.keyboard.press('End');
  assert.equal(await value(page, '#cycle'), '16');
  await page.keyboard.down('Shift');
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.up('Shift');
  assert.equal(await value(page, '#cycle'), '6');
  assert.equal((await query(page)).get('cycle'), '6');
  assert.equal(await page.$eval('#command', (e) => e.textContent), before.replace('--cycle 3', '--cycle 6'));
  assert.notDeepEqual((await previewPixels(page)).rgba, unstepped.rgba, 'the waves redrawn');

  // Shape mode by keys, then the preview turned by keys.
  await page.focus('#mode');
  await page.keyboard.press('ArrowDown');
  assert.equal((await query(page)).get('mode'), 'twist');
  await page.focus('#preview');
  const still = await previewPixels(page);
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('ArrowLeft');
  const turned = await previewPixels(page);
  assert.notDeepEqual(turned.rgba, still.rgba, 'the view turned');

  // A download by keyboard.
  await page.focus('#download-stl');
  await page.keyboard.press('Enter');
  const file = await waitForDownload('ring-2000-01-01-marcury-venus-earth.stl');
  const facets = stlFacets(readFileSync(file)).length;
  assert.ok(facets >= 768, `${facets} facets`);
  rmSync(file);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('a link with values the command line refuses, and a ring that is refused', async () => {
  const page = await openPage(session);
  await load(page, session, '?date=2031-01-01&bodies=earth,pluto,mars&scale=50&mode=spiral&size=99&cycle=2.5' +
    '&sky=precise&time=20:17&zone=UTC');
  const message = await page.$eval('#message', (e) => e.textContent);
  for (const key of ['date', 'bodies', 'scale', 'mode', 'size', 'cycle', 'sky', 'time']) assert.match(message, new RegExp(`${key}: `));
  assert.doesNotMatch(message, /zone: /);
  // The sky the page makes, given on its command line whatever the stored settings hold.
  assert.match(await page.$eval('#command', (e) => e.textContent), / --sky model --time 00:00 --zone UTC/);
  // The defaults stand for what was refused.
  assert.equal(await value(page, '#date'), '2000-01-01');
  assert.equal(await value(page, '#scale'), '10');
  for (const value of ['date=2031', 'pluto', 'scale=50', 'spiral', 'size=99']) assert.ok(!(await address(page)).includes(value), value);

  // The same body twice: no triangle, no file, the reason shown.
  await page.select('#body1', '1');
  const lines = await readout(page);
  assert.equal(lines[2], 'no triangle: two bodies the same');
  assert.equal(await page.$eval('#download-stl', (e) => e.disabled), true);
  assert.equal(await page.$eval('#download-3mf', (e) => e.disabled), true);
  assert.match(await page.$eval('#files-reason', (e) => e.textContent), /not exported: no triangle: two bodies the same/);
  const command = await page.$eval('#command', (e) => e.textContent);
  const native = exportWithProgram(optionsOfCommandLine(command).options);
  assert.equal(native.status, 2);
  assert.match(native.error, /not exported: no triangle: two bodies the same/);

  // A size that no radius in range reaches is not taken, as --size refuses it.
  await page.select('#body1', '6');
  await page.select('#body2', '8');
  await page.$eval('#scale', (e) => { e.value = '20'; e.dispatchEvent(new Event('change', { bubbles: true })); });
  await page.select('#size', '41');
  assert.match(await page.$eval('#message', (e) => e.textContent), /size 41 needs a radius of -?[\d.]+ mm, outside the radius range 0 to 50/);
  assert.equal(await value(page, '#size'), '');
  const sized = exportWithProgram([...optionsOfCommandLine(await page.$eval('#command', (e) => e.textContent)).options
    .filter((o, k, all) => o !== '--radius' && all[k - 1] !== '--radius'), '--size', '41']);
  assert.equal(sized.status, 2);
  assert.match(sized.error, /--size: 41 needs a radius of/);
  assert.deepEqual(page.problems, []);
  await page.close();
});
