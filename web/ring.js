// The ring of a design, from the program's own chain compiled to WebAssembly (binding.cpp):
// the parameter table, then per build the positions, triangle, the file's solid, its readout and
// measures, the screen's strips for the preview and the STL bytes. A size is fitted as the
// command line's --size fits it.

import createTrivolute from './trivolute.mjs';
import { designModel } from './design.js';

const figureNames = ['innerDiameter', 'circumference', 'bandHeight', 'radialThickness', 'thinnestWall',
  'volume', 'us', 'iso', 'japan', 'swiss', 'bangle', 'noTriangle', 'equalCorners', 'throughAxis',
  'wallTooThin', 'printable', 'samples', 'triangles', 'deviation', 'tolerance'];

export async function loadRing() {
  const m = await createTrivolute();
  return new Ring(m, designModel(JSON.parse(m.UTF8ToString(m._tv_table()))));
}

class Ring {
  constructor(m, model) {
    this.m = m;
    this.model = model;
    this.radiusRow = model.byName.radius;
  }

  // The inner diameter of a size text as --size reads it ("54", "us:7").
  innerDiameterOfSize(size) {
    if (size.startsWith('us:')) return this.m._tv_inner_diameter_of_us(Number(size.slice(3)));
    return this.m._tv_inner_diameter_of_iso(Number(size));
  }

  usText(us) { return this.m.UTF8ToString(this.m._tv_us_text(us)); }

  hold(design, radius) {
    this.m._tv_design_defaults();
    for (const [row, value] of this.model.rowValues(design, radius)) this.m._tv_design_set(row, value);
  }

  // Builds the design. With a size, the radius is solved for the design at the radius the
  // settings hold (the default, as the page has no stored settings), as --size does; a size no
  // radius in range reaches leaves the radius as it is and says why in sizeRefusal.
  build(design) {
    let radius = design.values.radius;
    let sizeRefusal = '';
    if (design.size) {
      this.hold(design, this.radiusRow.default);
      const wanted = this.m._tv_radius_for_inner_diameter(this.innerDiameterOfSize(design.size));
      const fitted = Math.fround(wanted);
      if (!(fitted >= this.radiusRow.min && fitted <= this.radiusRow.max)) {
        sizeRefusal = `size ${design.size} needs a radius of ${wanted.toFixed(1)} mm, outside the radius range ` +
          `${this.radiusRow.min} to ${this.radiusRow.max}`;
      } else {
        radius = fitted;
      }
    }
    this.hold(design, radius);
    const writable = this.m._tv_build() === 1;
    const m = this.m;
    const figures = new Float64Array(m.HEAPF64.buffer, m._tv_figures(), m._tv_figure_count());
    const sheet = {};
    figureNames.forEach((n, k) => { sheet[n] = figures[k]; });
    sheet.weights = this.model.table.metals.map((n, k) => ({ name: n, grams: figures[figureNames.length + k] }));
    const positions = Array.from(new Float64Array(m.HEAPF64.buffer, m._tv_positions(), 30));
    return {
      radius,
      sizeRefusal,
      writable,
      refusal: m.UTF8ToString(m._tv_refusal()),
      lines: [0, 1, 2].map((k) => m.UTF8ToString(m._tv_readout_line(k))),
      verdict: m.UTF8ToString(m._tv_verdict()),
      wallText: m.UTF8ToString(m._tv_wall_text()),
      sheet,
      positions: [...Array(10)].map((_, r) => positions.slice(3 * r, 3 * r + 3)),
      order: Array.from(new Int32Array(m.HEAP32.buffer, m._tv_order(), 3)),
      triangleX: Array.from(new Float32Array(m.HEAPF32.buffer, m._tv_triangle_x(), 3)),
      triangleY: Array.from(new Float32Array(m.HEAPF32.buffer, m._tv_triangle_y(), 3)),
      baseName: m.UTF8ToString(m._tv_base_name()),
    };
  }

  // The screen's strips of the last build, position and normal per vertex, in the module's
  // memory (valid until the next build).
  strips() {
    const m = this.m;
    const count = m._tv_strip_count() * m._tv_strip_vertex_count() * 6;
    return { stripCount: m._tv_strip_count(), stripVertexCount: m._tv_strip_vertex_count(),
      data: new Float32Array(m.HEAPF32.buffer, m._tv_strips(), count) };
  }

  // The 3MF's metadata of the last build's design, as the desktop's export writes it: [name,
  // value] pairs (Title, Application, Description).
  metadata() {
    return JSON.parse(this.m.UTF8ToString(this.m._tv_metadata()));
  }

  // The file's solid of the last build, laid as the files are (axis along z, on z = 0), copied.
  solid() {
    const m = this.m;
    return {
      vertices: new Float32Array(m.HEAPF32.buffer, m._tv_solid_vertices(), 3 * m._tv_solid_vertex_count()).slice(),
      triangles: new Uint32Array(m.HEAPU32.buffer, m._tv_solid_triangles(), 3 * m._tv_solid_triangle_count()).slice(),
    };
  }

  // The STL file of the last build, copied.
  stl() {
    const at = this.m._tv_stl();
    return this.m.HEAPU8.slice(at, at + this.m._tv_stl_size());
  }
}
