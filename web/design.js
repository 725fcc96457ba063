// The ring's design as the page holds it, made from the program's parameter table (handed over
// by the module, see binding.cpp's tv_table), and its three spellings: the address (query keys
// are the command line's option names), the command line that makes the same ring, and the
// values the module's rows take. Plain data and text; no page.
//
// A design: { date: 'YYYY-MM-DD', bodies: [b0, b1, b2], values: { scale: 10, mode: 0, ... },
// size: '' | '54' | 'us:7' }. `values` holds every other row of the table by its option name
// without "--" (a choice by its item's index); a chosen size stands in place of the radius.

export const firstDay = '1900-01-01';
export const lastDay = '2030-12-31';

export function daysInMonth(year, month) {
  if (month === 2) return (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0 ? 29 : 28;
  return [4, 6, 9, 11].includes(month) ? 30 : 31;
}

// "1969-07-20" as year, month, day, or null when it is no calendar day from 1900 to 2030.
export function parseDate(text) {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(String(text));
  if (!m) return null;
  const [year, month, day] = [Number(m[1]), Number(m[2]), Number(m[3])];
  if (year < 1900 || year > 2030 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
    return null;
  return { year, month, day };
}

// A number in plain decimal notation, as the command line takes it.
function plainNumber(text) {
  if (!/^-?(\d+\.?\d*|\.\d+)$/.test(String(text))) return null;
  const n = Number(text);
  return Number.isFinite(n) ? n : null;
}

const name = (option) => option.replace(/^--/, '');

// The step a key takes on a number row: 1 for whole numbers, else a hundredth of the range's
// order (0.1 on 0.2 to 20 mm/AU and 0 to 50 mm, 0.001 on a tolerance up to 0.1 mm).
function stepOf(row) {
  return row.whole ? 1 : 10 ** (Math.floor(Math.log10(row.max)) - 2);
}

export function designModel(table) {
  const rows = table.parameters;
  const dateRows = rows.filter((r) => r.option === '--date');  // YEAR, MONTH, DATE
  const bodyRows = rows.filter((r) => r.option === '--bodies');
  // The rows the page's build can only make at their defaults: the sky (it has the model, at
  // 00:00 UTC) and the texts (time and zone). The page offers no control for them, and its
  // command line gives their defaults.
  const fixed = (r) => r.kind === 'text' || r.option === '--sky';
  const fixedRows = rows.filter((r) => r.option && fixed(r));
  // Numbers and choices with a command-line option, each a control of the page.
  const valueRows = rows.filter((r) => r.option && r.option !== '--date' && r.option !== '--bodies' && !fixed(r));
  for (const r of fixedRows) {
    r.name = name(r.option);
    r.fixedText = r.kind === 'text' ? r.defaultText : r.optionNames[r.default];
  }
  for (const r of valueRows) {
    r.name = name(r.option);
    r.step = stepOf(r);
    r.decimals = Math.max(0, 1 - Math.floor(Math.log10(r.step)));  // one more than the step shows
  }
  const byName = Object.fromEntries(valueRows.map((r) => [r.name, r]));
  const bodies = table.bodies.optionNames;

  function defaults() {
    const at = (key) => rows.find((r) => r.key === key).default;
    const pad = (n, w) => String(n).padStart(w, '0');
    return {
      date: `${pad(at('YEAR'), 4)}-${pad(at('MONTH'), 2)}-${pad(at('DATE'), 2)}`,
      bodies: bodyRows.map((r) => r.default),
      values: Object.fromEntries(valueRows.map((r) => [r.name, r.default])),
      size: '',
    };
  }

  function bodyIndex(text) {
    const n = String(text).toLowerCase();
    if (n === 'marcury') return 1;
    if (/^\d$/.test(n) && Number(n) < bodies.length) return Number(n);
    return bodies.indexOf(n);
  }

  // A size as --size takes it: an ISO size, or us:N for a US size 0 to 16. The normalised text,
  // '' for none, or null when it is no size.
  function parseSize(text) {
    const t = String(text).trim().toLowerCase();
    if (t === '' || t === 'free') return '';
    if (t.startsWith('us:')) {
      const n = plainNumber(t.slice(3));
      return n !== null && n >= 0 && n <= 16 ? `us:${n}` : null;
    }
    const n = plainNumber(t);
    return n !== null && Number.isInteger(n) && n >= table.sizes.smallestIso && n <= table.sizes.largestIso
      ? String(n) : null;
  }

  // Why a row does not take this text, or '' with the value it stands for in `out.value`.
  function refusalOf(row, text, out) {
    if (row.kind === 'choice') {
      const index = row.optionNames.indexOf(String(text).toLowerCase());
      if (index >= 0) { out.value = index; return ''; }
      return `is not one of ${row.optionNames.join(', ')}`;
    }
    const n = plainNumber(text);
    if (n !== null && n >= row.min && n <= row.max && (!row.whole || Number.isInteger(n))) {
      out.value = n;
      return '';
    }
    return `is not ${row.whole ? 'a whole number' : 'a number'} from ${row.min} to ${row.max}`;
  }

  // The design a query string names, on top of the defaults; each key that the command line
  // would refuse is left at its default and named in `refused` with what it accepts.
  function fromQuery(search) {
    const design = defaults();
    const refused = [];
    const params = new URLSearchParams(search);
    if (params.has('date')) {
      const text = params.get('date');
      if (parseDate(text)) design.date = text;
      else refused.push(`date: "${text}" is no day YYYY-MM-DD from ${firstDay} to ${lastDay}`);
    }
    if (params.has('bodies')) {
      const parts = params.get('bodies').split(',');
      const indices = parts.map(bodyIndex);
      if (parts.length === bodyRows.length && indices.every((i) => i >= 0)) design.bodies = indices;
      else refused.push(`bodies: "${params.get('bodies')}" is not three bodies A,B,C of ${bodies.join(', ')}`);
    }
    for (const row of valueRows) {
      if (!params.has(row.name)) continue;
      const out = {};
      const why = refusalOf(row, params.get(row.name), out);
      if (why) refused.push(`${row.name}: "${params.get(row.name)}" ${why}`);
      else design.values[row.name] = out.value;
    }
    for (const row of fixedRows) {
      if (params.has(row.name) && params.get(row.name) !== row.fixedText)
        refused.push(`${row.name}: "${params.get(row.name)}": the page makes rings of the model sky at 00:00 UTC only`);
    }
    if (params.has('size')) {
      const size = parseSize(params.get('size'));
      if (size !== null) design.size = size;
      else refused.push(`size: "${params.get('size')}" is not an ISO size ${table.sizes.smallestIso} to ` +
        `${table.sizes.largestIso} or us:N (US 0 to 16)`);
      if (size && params.has('radius')) refused.push('radius: not taken, the size sets the radius');
    }
    return { design, refused };
  }

  // A row's value as the command line writes it.
  function valueText(row, value) {
    return row.kind === 'choice' ? row.optionNames[value] : String(value);
  }

  // The command line's options for this design in the table's order, every value given so that
  // the stored settings do not matter (the fixed rows' too, unless `offered` only); a chosen size
  // stands in place of the radius.
  function options(design, offered = false) {
    const list = [];
    const done = new Set();
    for (const row of rows) {
      if (!row.option || done.has(row.option)) continue;
      done.add(row.option);
      if (row.option === '--date') list.push(['date', design.date]);
      else if (row.option === '--bodies') list.push(['bodies', design.bodies.map((b) => bodies[b]).join(',')]);
      else if (fixed(row)) { if (!offered) list.push([row.name, row.fixedText]); }
      else if (row.name === 'radius' && design.size) list.push(['size', design.size]);
      else list.push([row.name, valueText(row, design.values[row.name])]);
    }
    return list;
  }

  // The address: the values the page offers, by their options' names.
  function toQuery(design) {
    return options(design, true).map(([k, v]) => `${k}=${encodeURIComponent(v).replace(/%2C/g, ',')}`).join('&');
  }

  function commandLine(design, fileName) {
    return ['trivolute', '--export', fileName, ...options(design).flatMap(([k, v]) => [`--${k}`, v])].join(' ');
  }

  // The module's rows and values for this design, with the radius given: [row, value] pairs.
  function rowValues(design, radius) {
    const { year, month, day } = parseDate(design.date);
    const out = [[dateRows[0].row, year], [dateRows[1].row, month], [dateRows[2].row, day]];
    bodyRows.forEach((r, k) => out.push([r.row, design.bodies[k]]));
    for (const row of valueRows) out.push([row.row, row.name === 'radius' ? radius : design.values[row.name]]);
    return out;
  }

  return { table, rows, valueRows, byName, bodies, defaults, parseSize, fromQuery, options, toQuery, commandLine,
    rowValues };
}
