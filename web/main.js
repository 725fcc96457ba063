// The page: the design's controls made from the program's parameter table, the ring rebuilt on
// every change (in WebAssembly, the program's own pipeline), the 3D preview and plan view, the
// readout, the files and the command line, and the design kept in the address.

import { firstDay, lastDay, parseDate } from './design.js';
import { drawPlan } from './planview.js';
import { Preview } from './preview.js';
import { loadRing } from './ring.js';
import { threeMfBytes } from './threemf.js';

const $ = (id) => document.getElementById(id);

function element(tag, attributes = {}, children = []) {
  const e = document.createElement(tag);
  for (const [k, v] of Object.entries(attributes)) {
    if (k === 'text') e.textContent = v;
    else e.setAttribute(k, v);
  }
  for (const c of children) e.append(c);
  return e;
}

function say(text) {
  $('message').textContent = text;
}

const capitalised = (text) => text.charAt(0).toUpperCase() + text.slice(1);

// A row's label as the page shows it: the panel's, without its colon, with the unit when the
// label does not already carry it.
function labelOf(row) {
  const label = row.label.replace(/:$/, '');
  return row.unit && !label.includes(`(${row.unit})`) ? `${label} (${row.unit})` : label;
}

// A number as its field shows it: whole numbers plain, others to the row's step.
function shown(row, value) {
  return row.whole ? String(Math.round(value)) : String(Number(value.toFixed(row.decimals)));
}

// The fieldset a row goes into: the panel it is on in the window, or "file" for the rest.
function slotOf(row) {
  return $(`panel-${row.panel >= 0 && row.panel <= 2 ? row.panel : 'file'}`);
}

function buildControls(model) {
  const date = $('date');
  date.min = firstDay;
  date.max = lastDay;
  for (let k = 0; k < 3; ++k) {
    const select = $(`body${k}`);
    model.bodies.forEach((b, i) => select.append(element('option', { value: String(i), text: capitalised(b) })));
  }
  for (const row of model.valueRows) {
    const label = element('label', { id: `${row.name}-label`, for: row.name, text: labelOf(row) });
    if (row.kind === 'choice') {
      const select = element('select', { id: row.name });
      row.items.forEach((item, i) => select.append(element('option', { value: String(i), text: item })));
      slotOf(row).append(element('div', { class: 'field' }, [label, select]));
      continue;
    }
    const range = element('input', { type: 'range', id: `${row.name}-range`, min: row.min, max: row.max, step: row.step,
      'aria-labelledby': `${row.name}-label` });
    const number = element('input', { type: 'number', id: row.name, min: row.min, max: row.max, step: row.step,
      inputmode: row.whole ? 'numeric' : 'decimal' });
    const hint = element('span', { class: 'range', text: `${row.min} to ${row.max}${row.help ? `: ${row.help}` : ''}` });
    slotOf(row).append(element('div', { class: 'slider' }, [label, range, number, hint]));
    if (row.name === 'radius') {
      // "ring size": the radius for an inner size, as the window's list and --size give it.
      const size = element('select', { id: 'size' });
      size.append(element('option', { value: '', text: 'free (the radius slider)' }));
      model.table.sizes.isoItems.forEach((text, k) =>
        size.append(element('option', { value: String(model.table.sizes.smallestIso + k), text })));
      slotOf(row).append(element('div', { class: 'field' }, [element('label', { for: 'size', text: 'ring size' }), size]));
    }
  }
}

async function start() {
  const ring = await loadRing();
  const model = ring.model;
  buildControls(model);
  const preview = new Preview($('preview'));
  const loaded = model.fromQuery(location.search);
  let design = loaded.design;
  let build = null;
  const copy = (d) => ({ ...d, bodies: [...d.bodies], values: { ...d.values } });

  function showDesign() {
    $('date').value = design.date;
    design.bodies.forEach((b, k) => { $(`body${k}`).value = String(b); });
    const size = $('size');
    if (design.size.startsWith('us:') && ![...size.options].some((o) => o.value === design.size)) {
      size.append(element('option', { value: design.size, text: `US ${design.size.slice(3)}` }));
    }
    size.value = design.size;
    for (const row of model.valueRows) {
      const value = design.values[row.name];
      if (row.kind === 'choice') {
        $(row.name).value = String(value);
      } else {
        $(`${row.name}-range`).value = String(value);
        $(row.name).value = shown(row, value);
      }
    }
  }

  function readout() {
    build.lines.forEach((line, k) => { $(`line${k}`).textContent = line; });
    const f = build.sheet;
    const solid = !(f.noTriangle || f.throughAxis);
    const rows = [
      ['inner diameter', `${f.innerDiameter.toFixed(2)} mm, circumference ${f.circumference.toFixed(2)} mm`],
      ['sizes', f.bangle ? `bangle (over ${model.table.sizes.bangleInnerDiameter} mm)`
        : `ISO ${f.iso}, US ${ring.usText(f.us)}, Japan ${f.japan}, Switzerland ${f.swiss}`],
      ['band', `${f.bandHeight.toFixed(2)} mm high x ${f.radialThickness.toFixed(2)} mm thick`],
      ['thinnest wall', build.wallText],
      ['volume', solid ? `${f.volume.toFixed(2)} mm³` : 'none, the ring is no solid'],
      ['weight (an estimate)', solid ? f.weights.map((w) => `${w.name} ${w.grams.toFixed(2)} g`).join(', ') : '-'],
      ['file', `${f.samples} samples, ${f.triangles} triangles, within ${f.deviation.toPrecision(2)} mm of the design ` +
        `(tolerance ${f.tolerance} mm)`],
      ['verdict', build.writable ? build.verdict : `not exported: ${build.refusal}`],
    ];
    $('sheet').replaceChildren(...rows.flatMap(([n, v]) => [element('dt', { text: n }), element('dd', { text: v })]));
    const reason = build.writable ? '' : `not exported: ${build.refusal}`;
    for (const id of ['download-stl', 'download-3mf']) {
      $(id).disabled = !build.writable;
      $(id).title = reason;
    }
    $('files-reason').textContent = reason;
    $('command').textContent = model.commandLine(design, `${build.baseName}.stl`);
  }

  // Rebuilds the ring and redraws everything it shows; `keep` is the design to go back to when
  // a chosen size cannot be reached.
  function rebuild(keep = null) {
    let next = ring.build(design);
    if (next.sizeRefusal) {
      say(next.sizeRefusal);
      design = keep ? copy(keep) : { ...copy(design), size: '' };
      next = ring.build(design);
    }
    build = next;
    // A chosen size sets the radius, which stays when the size goes back to free.
    if (design.size) design.values.radius = build.radius;
    preview.setStrips(ring.strips());
    preview.draw();
    drawPlan($('plan'), build, design.bodies, model.bodies);
    readout();
  }

  function remember() {
    const query = `?${model.toQuery(design)}`;
    if (location.search !== query) history.replaceState(null, '', query);
  }

  function change(update, commit = true) {
    const before = copy(design);
    update();
    say('');
    rebuild(before);
    showDesign();
    if (commit) remember();
  }

  $('date').addEventListener('change', (e) => {
    if (parseDate(e.target.value)) {
      change(() => { design.date = e.target.value; });
    } else {
      say(`the date must be a day from ${firstDay} to ${lastDay}`);
      e.target.value = design.date;
    }
  });
  for (let k = 0; k < 3; ++k) {
    $(`body${k}`).addEventListener('change', (e) => change(() => { design.bodies[k] = Number(e.target.value); }));
  }
  $('size').addEventListener('change', (e) => change(() => { design.size = model.parseSize(e.target.value) ?? ''; }));
  for (const row of model.valueRows) {
    const take = (value) => () => {
      design.values[row.name] = value;
      if (row.name === 'radius') design.size = '';
    };
    if (row.kind === 'choice') {
      $(row.name).addEventListener('change', (e) => change(take(Number(e.target.value))));
      continue;
    }
    // A drag rebuilds on every step; the address follows when it ends.
    $(`${row.name}-range`).addEventListener('input', (e) => change(take(Number(e.target.value)), false));
    $(`${row.name}-range`).addEventListener('change', () => remember());
    // Shift with an arrow takes ten steps, as on the window's sliders.
    $(`${row.name}-range`).addEventListener('keydown', (e) => {
      const direction = { ArrowRight: 1, ArrowUp: 1, ArrowLeft: -1, ArrowDown: -1 }[e.key];
      if (!e.shiftKey || !direction) return;
      e.preventDefault();
      const value = Math.min(row.max, Math.max(row.min, design.values[row.name] + 10 * direction * row.step));
      change(take(Number(value.toFixed(row.decimals))));
    });
    // A typed value counts when it is committed (Return or leaving the field), clamped into the
    // range as a drag would be, whole numbers rounded.
    $(row.name).addEventListener('change', (e) => {
      const typed = e.target.value.trim();
      const value = Number(typed);
      const label = labelOf(row);
      if (typed === '' || !Number.isFinite(value)) {
        say(`${label}: type a number from ${row.min} to ${row.max}`);
        showDesign();
        return;
      }
      let v = Math.min(row.max, Math.max(row.min, value));
      if (row.whole) v = Math.round(v);
      const note = v !== value ? `${label}: ${typed} is outside ${row.min} to ${row.max} or not whole: ${shown(row, v)} taken` : '';
      change(take(v));
      if (note) say(note);
    });
  }

  function download(bytes, name, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const a = element('a', { href: url, download: name });
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
    say(`downloaded ${name}`);
  }
  $('download-stl').addEventListener('click', () => download(ring.stl(), `${build.baseName}.stl`, 'model/stl'));
  $('download-3mf').addEventListener('click', () => {
    const solid = ring.solid();
    download(threeMfBytes(solid.vertices, solid.triangles, ring.metadata()), `${build.baseName}.3mf`, 'model/3mf');
  });
  $('copy-command').addEventListener('click', async () => {
    const text = $('command').textContent;
    try {
      await navigator.clipboard.writeText(text);
      say('command line copied');
    } catch {
      // Without clipboard access (a page not served from a secure origin) the line is selected.
      getSelection().selectAllChildren($('command'));
      say('command line selected: copy it with Ctrl+C');
    }
  });
  new ResizeObserver(() => { if (build) drawPlan($('plan'), build, design.bodies, model.bodies); }).observe($('plan'));

  rebuild();
  showDesign();
  if (loaded.refused.length) say(`not taken from the address: ${loaded.refused.join('; ')}`);
  remember();
  performance.mark('trivolute-first-preview');
  document.body.dataset.ready = 'true';
}

start().catch((error) => {
  say(`the ring designer could not start: ${error.message}`);
  console.error(error);
});
