// What the page's tests share: the built page served on localhost, Debian's chromium, a page
// whose errors fail the test, the desktop program's command line, and STL files read back.
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { launchBrowser } from '../browser.mjs';
import { serve } from '../serve.mjs';

const here = new URL('.', import.meta.url).pathname;
export const pageFolder = resolve(process.env.TRIVOLUTE_WEB_PAGE ?? join(here, '../../build/web'));
export const program = resolve(process.env.TRIVOLUTE_PROGRAM ?? join(here, '../../build/trivolute'));

export function temporaryFolder(tag) {
  return mkdtempSync(join(tmpdir(), `trivolute-${tag}-`));
}

// The server, the browser and a place for downloads, for one test file.
export async function openSession() {
  if (!existsSync(join(pageFolder, 'index.html')) || !existsSync(join(pageFolder, 'trivolute.wasm')))
    throw new Error(`no built page in ${pageFolder}: run make web`);
  if (!existsSync(program)) throw new Error(`no program at ${program}: run make build`);
  const { server, url } = await serve(pageFolder);
  const browser = await launchBrowser();
  const downloads = temporaryFolder('downloads');
  return {
    url,
    browser,
    downloads,
    async close() {
      await browser.close();
      server.close();
      rmSync(downloads, { recursive: true, force: true });
    },
  };
}

// A page whose uncaught errors, console errors and failed requests are collected in `problems`;
// each test ends by checking that it stayed empty. Every request beyond the page's own server
// is refused and counted.
export async function openPage(session, { width = 1280, height = 900 } = {}) {
  const page = await session.browser.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
  });
  page.on('requestfailed', (request) => {
    if (!request.url().startsWith('blob:')) problems.push(`request failed: ${request.url()}`);
  });
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    const address = request.url();
    if (address.startsWith(session.url) || address.startsWith('blob:') || address.startsWith('data:')) {
      request.continue();
    } else {
      problems.push(`request beyond localhost: ${address}`);
      request.abort();
    }
  });
  await page.setViewport({ width, height, deviceScaleFactor: 1 });
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: session.downloads, eventsEnabled: true });
  page.problems = problems;
  return page;
}

export async function load(page, session, query = '') {
  await page.goto(`${session.url}${query}`);
  await page.waitForSelector('body[data-ready="true"]', { timeout: 30000 });
}

// The desktop program's --export for these options, with no stored settings: its exit status,
// output lines, error text and the file's bytes.
export function exportWithProgram(options, extension = '.stl') {
  const folder = temporaryFolder('export');
  try {
    const file = join(folder, `ring${extension}`);
    const run = spawnSync(program, ['--export', file, ...options], {
      encoding: 'utf8', env: { ...process.env, XDG_CONFIG_HOME: folder, DISPLAY: '' },
    });
    return {
      status: run.status,
      lines: run.stdout.split('\n').filter((l) => l !== ''),
      error: run.stderr,
      bytes: existsSync(file) ? readFileSync(file) : null,
    };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// What `trivolute --info` says of a design, by the line's name: its "verdict: ..." line's text
// under 'verdict', its "thinnest wall: ..." line's under 'thinnest wall', and so on.
export function infoOfProgram(options) {
  const folder = temporaryFolder('info');
  try {
    const run = spawnSync(program, ['--info', ...options], {
      encoding: 'utf8', env: { ...process.env, XDG_CONFIG_HOME: folder, DISPLAY: '' },
    });
    const lines = {};
    for (const line of run.stdout.split('\n')) {
      const colon = line.indexOf(': ');
      if (colon > 0 && !line.startsWith(' ')) lines[line.slice(0, colon)] ??= line.slice(colon + 2);
    }
    return lines;
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// The arguments after "trivolute --export FILE" of a command line the page shows.
export function optionsOfCommandLine(line) {
  const words = line.trim().split(/\s+/);
  if (words[0] !== 'trivolute' || words[1] !== '--export') throw new Error(`not an export line: ${line}`);
  return { file: words[2], options: words.slice(3) };
}

// A binary STL's facets: per facet 12 floats (normal, three corners).
export function stlFacets(bytes) {
  const data = Buffer.from(bytes);
  const count = data.readUInt32LE(80);
  if (data.length !== 84 + 50 * count) throw new Error(`STL of ${data.length} bytes for ${count} facets`);
  const facets = [];
  for (let f = 0; f < count; ++f) {
    const values = [];
    for (let k = 0; k < 12; ++k) values.push(data.readFloatLE(84 + 50 * f + 4 * k));
    facets.push(values);
  }
  return facets;
}

// How two STL files of the same ring compare: the largest difference of a corner's coordinate
// (mm) and of a normal's component (the normal of a thin facet turns with the last bits of its
// corners), and how many of the 4-byte values differ in their bits.
export function compareStl(a, b) {
  const fa = stlFacets(a), fb = stlFacets(b);
  if (fa.length !== fb.length) return { sameCount: false, largest: Infinity, largestNormal: Infinity };
  let largest = 0, largestNormal = 0, differingValues = 0;
  for (let f = 0; f < fa.length; ++f) {
    for (let k = 0; k < 12; ++k) {
      const d = Math.abs(fa[f][k] - fb[f][k]);
      if (k < 3) largestNormal = Math.max(largestNormal, d);
      else largest = Math.max(largest, d);
      if (!Object.is(fa[f][k], fb[f][k])) differingValues += 1;
    }
  }
  return { sameCount: true, largest, largestNormal, differingValues, values: 12 * fa.length,
    sameHeader: Buffer.from(a).subarray(0, 84).equals(Buffer.from(b).subarray(0, 84)),
    identical: Buffer.from(a).equals(Buffer.from(b)) };
}

// admesh's view of an STL file: parts, facets with open edges, facets it had to turn.
export function admesh(file) {
  const text = execFileSync('admesh', [file], { encoding: 'utf8' });
  const number = (name) => Number(new RegExp(`${name}\\s*:\\s*(\\d+)`).exec(text)?.[1]);
  return { parts: number('Number of parts'), facets: number('Number of facets'),
    disconnected: number('Total disconnected facets'), reversed: number('Facets reversed'),
    backwards: number('Backwards edges'), text };
}
