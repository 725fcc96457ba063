// The web page's figures in headless chromium (WebGL through SwiftShader, no GPU), on localhost:
//   - the page's size over the wire, by kind of file (the server sends it uncompressed);
//   - the time from the start of navigation to the first preview drawn (the page's
//     "trivolute-first-preview" mark, after its first draw), over fresh loads without cache;
//   - the time from a slider's input event to the new preview finished (the handler's rebuild in
//     WebAssembly and draw, then a one-pixel read that waits for the GL work), over many events;
//   - one rebuild of the ring alone (ring.js build: the pipeline's positions, triangle and file
//     solid at the default tolerance, its measures and readout, the screen's strips).
// `make web-bench`, or node bench/web_figures.mjs [page folder] [loads] [events].
import { launchBrowser } from '../web/browser.mjs';
import { serve } from '../web/serve.mjs';

const folder = process.argv[2] ?? 'build/web';
const loads = Number(process.argv[3] ?? 15);
const events = Number(process.argv[4] ?? 400);

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const percentile = (xs, p) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(p * xs.length))];
const ms = (x) => `${x.toFixed(2)} ms`;

const { server, url } = await serve(folder);
const browser = await launchBrowser();
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 900 });
  await page.setCacheEnabled(false);
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  const sizes = new Map();
  const types = new Map();
  cdp.on('Network.responseReceived', (e) => types.set(e.requestId, e.response.url));
  cdp.on('Network.loadingFinished', (e) => sizes.set(e.requestId, e.encodedDataLength));

  const firstPreview = [];
  for (let k = 0; k < loads; ++k) {
    sizes.clear();
    types.clear();
    await page.goto(url);
    await page.waitForSelector('body[data-ready="true"]');
    firstPreview.push(await page.evaluate(() => performance.getEntriesByName('trivolute-first-preview')[0].startTime));
  }
  const byKind = {};
  let total = 0;
  for (const [id, bytes] of sizes) {
    const name = new URL(types.get(id)).pathname;
    const kind = name.endsWith('.wasm') ? 'wasm' : name.endsWith('.css') ? 'css' : name.endsWith('.html') || name === '/' ? 'html' : 'js';
    byKind[kind] = (byKind[kind] ?? 0) + bytes;
    total += bytes;
  }

  // The default design (154 samples in its file) and a wave of five cycles (1744 samples).
  const designs = { default: '', 'wave all, 5 cycles': '?date=1969-07-20&bodies=earth,mars,venus&mode=wave-all&cycle=5&parameter=2' };
  const latencies = {};
  for (const [name, query] of Object.entries(designs)) {
    await page.goto(url + query);
    await page.waitForSelector('body[data-ready="true"]');
    latencies[name] = await page.evaluate(async (count) => {
      const range = document.getElementById('radius-range');
      const gl = document.getElementById('preview').getContext('webgl');
      const pixel = new Uint8Array(4);
      const times = [];
      for (let k = 0; k < count; ++k) {
        range.value = String(10 + (k % 200) * 0.1);
        const start = performance.now();
        range.dispatchEvent(new Event('input', { bubbles: true }));
        gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
        times.push(performance.now() - start);
        if (k % 20 === 0) await new Promise((done) => requestAnimationFrame(done));
      }
      return times;
    }, events);
  }

  const rebuild = await page.evaluate(async () => {
    const { loadRing } = await import('./ring.js');
    const ring = await loadRing();
    const design = ring.model.defaults();
    const rounds = 500;
    const start = performance.now();
    for (let k = 0; k < rounds; ++k) {
      design.values.radius = 10 + (k % 200) * 0.1;
      ring.build(design);
    }
    return (performance.now() - start) / rounds;
  });

  console.log(`chromium headless, SwiftShader WebGL, ${url}`);
  console.log(`page over the wire: ${(total / 1024).toFixed(1)} KiB (${Object.entries(byKind)
    .map(([k, v]) => `${k} ${(v / 1024).toFixed(1)} KiB`).join(', ')})`);
  console.log(`first preview after navigation start: median ${ms(median(firstPreview))}, ` +
    `range ${ms(Math.min(...firstPreview))} to ${ms(Math.max(...firstPreview))} over ${loads} loads`);
  for (const [name, times] of Object.entries(latencies)) {
    console.log(`slider input event to the new preview finished, ${name}: median ${ms(median(times))}, ` +
      `90th percentile ${ms(percentile(times, 0.9))}, worst ${ms(Math.max(...times))} over ${events} events`);
  }
  console.log(`one rebuild in WebAssembly (build alone): ${(rebuild * 1000).toFixed(1)} µs`);
} finally {
  await browser.close();
  server.close();
}
