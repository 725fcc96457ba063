// The page and the desktop's command line make the same ring: over a table of designs (every
// shape mode, dates across the range, free radii and sizes, fine and coarse tolerances, a refused
// ring), the page's STL has the command line's facets with every value within 1e-5 mm, its readout the
// export's sizes and band, and its verdict --info's. How many values differ in their bits is printed: sin and cos of emscripten's C
// library and of the machine's differ in the last bit for some arguments.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { compareStl, exportWithProgram, load, openPage, openSession, infoOfProgram } from './support.mjs';

// Each row: date, bodies, then the table's other values by option name; size stands for radius.
const table = [
  ['1969-07-20', [3, 4, 2], { scale: 10, radius: 30, mode: 0, cycle: 3, parameter: 3 }, '54'],
  ['2000-01-01', [1, 2, 3], { scale: 10, radius: 30, mode: 0, cycle: 3, parameter: 3 }, ''],
  ['1900-01-01', [5, 6, 0], { scale: 2, radius: 30, mode: 1, cycle: 5, parameter: 2 }, ''],
  ['2030-12-31', [3, 4, 2], { scale: 8.5, radius: 12.3, mode: 1, cycle: 3, parameter: 1 }, ''],
  ['1985-10-26', [0, 3, 4], { scale: 6, radius: 20, mode: 2, cycle: 2, parameter: 4 }, ''],
  ['2024-02-29', [1, 2, 3], { scale: 12, radius: 30, mode: 2, cycle: 1, parameter: 0 }, '60'],
  ['1912-04-15', [2, 3, 4], { scale: 9, radius: 25, mode: 3, cycle: 4, parameter: 2 }, ''],
  ['2010-06-01', [3, 4, 5], { scale: 1.5, radius: 30, mode: 3, cycle: 6, parameter: 3 }, 'us:7'],
  ['1955-11-05', [1, 3, 4], { scale: 10, radius: 18, mode: 4, cycle: 3, parameter: 3 }, ''],
  ['2001-02-03', [4, 2, 3], { scale: 7, radius: 30, mode: 4, cycle: 8, parameter: 6 }, '70'],
  ['1999-12-31', [7, 8, 6], { scale: 0.5, radius: 30, mode: 0, cycle: 0, parameter: 0 }, '48'],
  // Finer and coarser files.
  ['1969-07-20', [3, 4, 2], { scale: 10, radius: 30, mode: 1, cycle: 5, parameter: 2, tolerance: 0.001 }, '54'],
  ['1969-07-20', [3, 4, 2], { scale: 10, radius: 30, mode: 2, cycle: 2, parameter: 3, tolerance: 0.1 }, ''],
  // Refused: the same body twice makes no triangle.
  ['2000-01-01', [3, 3, 4], { scale: 10, radius: 30, mode: 0, cycle: 3, parameter: 3 }, ''],
];
const designs = table.map(([date, bodies, values, size]) => ({ date, bodies, values: { tolerance: 0.005, ...values }, size }));

let session, page;
before(async () => {
  session = await openSession();
  page = await openPage(session);
  await load(page, session);
});
after(async () => {
  assert.deepEqual(page.problems, []);
  await session.close();
});

// The design built by the page's own modules, in the page.
function buildInPage(design) {
  return page.evaluate(async (d) => {
    const { loadRing } = await import('./ring.js');
    window.testRing ??= await loadRing();
    const ring = window.testRing;
    const build = ring.build(d);
    const stl = build.writable ? Array.from(ring.stl()) : null;
    return { lines: build.lines, verdict: build.verdict, wallText: build.wallText, writable: build.writable,
      refusal: build.refusal,
      sizeRefusal: build.sizeRefusal,
      stl, options: ring.model.options(d).flatMap(([k, v]) => [`--${k}`, v]) };
  }, design);
}

test('the page and the command line make the same ring for every design of the table', async (t) => {
  let identical = 0, differingValues = 0, values = 0, largest = 0, largestNormal = 0;
  for (const design of designs) {
    const web = await buildInPage(design);
    const native = exportWithProgram(web.options);
    const name = web.options.join(' ');
    assert.equal(web.sizeRefusal, '', name);
    if (!web.writable) {
      assert.equal(native.status, 2, name);
      assert.equal(native.error.trim(), `trivolute: --export: not exported: ${web.refusal}`, name);
      continue;
    }
    assert.equal(native.status, 0, `${name}: ${native.error}`);
    // The export prints the file's name, the readout's sizes and band, and the weight where the
    // page's readout gives the verdict, which is --info's. The page's band line has the wall
    // through the metal, as judged; the export's the section's where the band revolves, and
    // none where it does not: the band's figures are the same.
    assert.equal(native.lines.length, 4, name);
    assert.equal(native.lines[1], web.lines[0], name);
    const bandOf = (line) => line.replace(/ +wall .*$/, '').replace(/ mm$/, '').replace(' x ', 'x');
    assert.equal(bandOf(native.lines[2]), bandOf(web.lines[1]), name);
    // The verdict and the thinnest wall, as --info gives them.
    const info = infoOfProgram(web.options);
    assert.equal(web.verdict, info.verdict, name);
    assert.equal(web.wallText, info['thinnest wall'], name);
    assert.ok(web.lines[2].length <= 32, `${name}: ${web.lines[2]}`);
    const bytes = Uint8Array.from(web.stl);
    const c = compareStl(bytes, native.bytes);
    assert.ok(c.sameCount && c.sameHeader, name);
    assert.ok(c.largest <= 1e-5, `${name}: coordinates differ by up to ${c.largest} mm`);
    assert.ok(c.largestNormal <= 1e-3, `${name}: normals differ by up to ${c.largestNormal}`);
    if (c.identical) identical += 1;
    differingValues += c.differingValues;
    values += c.values;
    largest = Math.max(largest, c.largest);
    largestNormal = Math.max(largestNormal, c.largestNormal);
  }
  t.diagnostic(`STL files byte for byte the same: ${identical} of ${designs.length - 1}; values that differ in ` +
    `their bits: ${differingValues} of ${values} (${(100 * differingValues / values).toFixed(3)} %), ` +
    `corners by at most ${largest.toExponential(2)} mm, normals' components by at most ${largestNormal.toExponential(2)}`);
});
