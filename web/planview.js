// The plan view: the bodies seen from the north ecliptic pole on the design's day (the Sun at
// the centre, each planet on the circle of its distance), the chosen three named and joined by
// their triangle in red; top left, the triangle as the ring's cross-section in millimetres.

const colours = {
  background: '#15171d', orbit: '#2c3140', body: '#8f96a8', sun: '#f2c94c', chosen: '#ffffff',
  triangle: '#e5484d', text: '#d6dae3', section: '#e5484d',
};

// bodies: the bodies' names by index.
export function drawPlan(canvas, build, chosen, bodies) {
  const scale = window.devicePixelRatio || 1;
  const width = canvas.clientWidth, height = canvas.clientHeight;
  canvas.width = Math.max(1, Math.round(width * scale));
  canvas.height = Math.max(1, Math.round(height * scale));
  const g = canvas.getContext('2d');
  g.setTransform(scale, 0, 0, scale, 0, 0);
  g.fillStyle = colours.background;
  g.fillRect(0, 0, width, height);
  // A view not laid out yet (or folded away) has no room for the plan.
  if (width < 120 || height < 120) return;

  // Positions: +y toward longitude 0, +x toward longitude 270 degrees; drawn with +y up.
  const at = build.positions.map((p) => [p[0], p[1]]);
  const reach = Math.max(0.3, ...chosen.map((b) => Math.hypot(at[b][0], at[b][1])));
  const pixelsPerAu = (Math.min(width, height) / 2 - 30) / reach;
  const cx = width / 2, cy = height / 2;
  const screen = ([x, y]) => [cx + x * pixelsPerAu, cy - y * pixelsPerAu];

  g.lineWidth = 1;
  for (let b = 1; b < bodies.length; ++b) {
    const r = Math.hypot(at[b][0], at[b][1]) * pixelsPerAu;
    if (r > Math.hypot(width, height)) continue;
    g.strokeStyle = colours.orbit;
    g.beginPath();
    g.arc(cx, cy, r, 0, 2 * Math.PI);
    g.stroke();
  }

  g.strokeStyle = colours.triangle;
  g.lineWidth = 2;
  g.beginPath();
  build.order.forEach((b, k) => {
    const [x, y] = screen(at[b]);
    if (k === 0) g.moveTo(x, y); else g.lineTo(x, y);
  });
  g.closePath();
  g.stroke();

  g.font = '12px system-ui, sans-serif';
  for (let b = 0; b < bodies.length; ++b) {
    const [x, y] = screen(at[b]);
    if (x < -10 || y < -10 || x > width + 10 || y > height + 10) continue;
    const picked = chosen.includes(b);
    g.fillStyle = b === 0 ? colours.sun : picked ? colours.chosen : colours.body;
    g.beginPath();
    g.arc(x, y, b === 0 ? 5 : picked ? 4 : 2.5, 0, 2 * Math.PI);
    g.fill();
    if (picked) {
      g.fillStyle = colours.text;
      // Names near the right edge go to the left of their dot.
      const name = bodies[b].charAt(0).toUpperCase() + bodies[b].slice(1);
      const w = g.measureText(name).width;
      g.fillText(name, x + 7 + w > width - 4 ? x - 7 - w : x + 7, y - 6);
    }
  }

  // The cross-section in millimetres: x radial, y along the axis.
  const box = Math.min(96, width / 3.5), pad = 8;
  const xs = build.triangleX, ys = build.triangleY;
  const span = Math.max(1e-6, Math.max(...xs) - Math.min(...xs), Math.max(...ys) - Math.min(...ys));
  const k = (box - 2 * pad) / span;
  // Top left, out of the way of the orbits.
  const ox = 6 + pad - Math.min(...xs) * k, oy = 6 + box - pad + Math.min(...ys) * k;
  g.fillStyle = colours.background;
  g.fillRect(6, 6, box, box);
  g.strokeStyle = colours.orbit;
  g.lineWidth = 1;
  g.strokeRect(6, 6, box, box);
  g.strokeStyle = colours.section;
  g.lineWidth = 2;
  g.beginPath();
  for (let c = 0; c < 3; ++c) {
    const x = ox + xs[c] * k, y = oy - ys[c] * k;
    if (c === 0) g.moveTo(x, y); else g.lineTo(x, y);
  }
  g.closePath();
  g.stroke();
  g.fillStyle = colours.text;
  g.fillText(`section ${span.toFixed(1)} mm`, 6, box + 20);
}
