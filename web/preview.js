// The ring's live 3D view in WebGL: the sweep's three strips as the desktop draws them (triangle
// strips with the sweep's normals), lit as polished metal, orbited with a mouse or touch drag,
// zoomed with the wheel or a pinch, and with the keyboard when the view has the focus (arrows
// turn, + and - zoom, 0 brings back the first view, as a double click does).

const vertexShader = `
attribute vec3 position;
attribute vec3 normal;
uniform mat4 projection;
uniform mat4 view;
varying vec3 viewNormal;
varying vec3 viewPosition;
void main() {
  vec4 p = view * vec4(position, 1.0);
  viewPosition = p.xyz;
  viewNormal = mat3(view) * normal;
  gl_Position = projection * p;
}`;

const fragmentShader = `
precision mediump float;
uniform vec3 metal;
varying vec3 viewNormal;
varying vec3 viewPosition;
void main() {
  vec3 n = normalize(viewNormal);
  vec3 toEye = normalize(-viewPosition);
  if (dot(n, toEye) < 0.0) n = -n;  // the inside of the band, seen through the hole
  vec3 key = normalize(vec3(0.4, 0.8, 0.6));
  vec3 fill = normalize(vec3(-0.7, -0.2, 0.4));
  float diffuse = max(dot(n, key), 0.0) * 0.75 + max(dot(n, fill), 0.0) * 0.3;
  float shine = pow(max(dot(n, normalize(key + toEye)), 0.0), 40.0);
  gl_FragColor = vec4(metal * (0.22 + diffuse) + vec3(0.9) * shine * 0.6, 1.0);
}`;

export const background = [0.11, 0.12, 0.15];

function compile(gl, type, source) {
  const shader = gl.createShader(type);
  gl.shaderSource(shader, source);
  gl.compileShader(shader);
  if (!gl.getShaderParameter(shader, gl.COMPILE_STATUS)) throw new Error(gl.getShaderInfoLog(shader));
  return shader;
}

function perspective(fovY, aspect, near, far) {
  const f = 1 / Math.tan(fovY / 2);
  const m = new Float32Array(16);
  m[0] = f / aspect; m[5] = f; m[10] = (far + near) / (near - far); m[11] = -1;
  m[14] = (2 * far * near) / (near - far);
  return m;
}

// The camera on a sphere about the target: yaw about the ring's axis (y), pitch above the
// ring's plane; column-major, as GL takes it.
function orbitView(yaw, pitch, distance, target) {
  const cy = Math.cos(yaw), sy = Math.sin(yaw), cp = Math.cos(pitch), sp = Math.sin(pitch);
  const eye = [target[0] + distance * cp * sy, target[1] + distance * sp, target[2] + distance * cp * cy];
  const z = [eye[0] - target[0], eye[1] - target[1], eye[2] - target[2]].map((v) => v / distance);
  const x = [cy, 0, -sy];
  const y = [z[1] * x[2] - z[2] * x[1], z[2] * x[0] - z[0] * x[2], z[0] * x[1] - z[1] * x[0]];
  const dot = (a, b) => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  return new Float32Array([x[0], y[0], z[0], 0, x[1], y[1], z[1], 0, x[2], y[2], z[2], 0,
    -dot(x, eye), -dot(y, eye), -dot(z, eye), 1]);
}

function transform(m, p) {
  const out = [0, 0, 0, 0];
  for (let r = 0; r < 4; ++r) out[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r];
  return out;
}

export class Preview {
  constructor(canvas) {
    this.canvas = canvas;
    const gl = canvas.getContext('webgl', { antialias: true });
    if (!gl) throw new Error('WebGL is not available in this browser');
    this.gl = gl;
    const program = gl.createProgram();
    gl.attachShader(program, compile(gl, gl.VERTEX_SHADER, vertexShader));
    gl.attachShader(program, compile(gl, gl.FRAGMENT_SHADER, fragmentShader));
    gl.linkProgram(program);
    if (!gl.getProgramParameter(program, gl.LINK_STATUS)) throw new Error(gl.getProgramInfoLog(program));
    this.program = program;
    this.attributes = { position: gl.getAttribLocation(program, 'position'), normal: gl.getAttribLocation(program, 'normal') };
    this.uniforms = ['projection', 'view', 'metal'].reduce((u, name) => ({ ...u, [name]: gl.getUniformLocation(program, name) }), {});
    this.buffer = gl.createBuffer();
    this.bufferLength = 0;
    this.strips = null;
    this.reset();
    this.framed = 0;
    this.listen();
    new ResizeObserver(() => this.draw()).observe(canvas);
  }

  reset() {
    this.yaw = 0.5;
    this.pitch = 0.45;
    this.zoom = 1;
  }

  // The strips of a build: stripCount strips of stripVertexCount vertices, 6 floats each.
  setStrips({ data, stripCount, stripVertexCount }) {
    const gl = this.gl;
    gl.bindBuffer(gl.ARRAY_BUFFER, this.buffer);
    if (this.bufferLength !== data.length) {
      gl.bufferData(gl.ARRAY_BUFFER, data, gl.DYNAMIC_DRAW);
      this.bufferLength = data.length;
    } else {
      gl.bufferSubData(gl.ARRAY_BUFFER, 0, data);
    }
    let extent = 0, low = Infinity, high = -Infinity;
    for (let k = 0; k < data.length; k += 6) {
      extent = Math.max(extent, Math.hypot(data[k], data[k + 2]));
      low = Math.min(low, data[k + 1]);
      high = Math.max(high, data[k + 1]);
    }
    this.strips = { stripCount, stripVertexCount };
    this.centreY = Number.isFinite(low) ? (low + high) / 2 : 0;
    const size = Math.max(extent, (high - low) / 2, 1);
    // The view keeps its frame while the ring changes a little, so a drag shows it grow or
    // shrink; it reframes when the ring leaves the frame or shrinks to a third of it.
    if (!(size <= this.framed && size >= this.framed / 3)) this.framed = size * 1.1;
  }

  camera() {
    const width = this.canvas.clientWidth || 1, height = this.canvas.clientHeight || 1;
    // Farther back in a view taller than wide, so the ring keeps to its width.
    const distance = (this.framed * 2.6) / this.zoom / Math.min(1, (width / height) * 1.15);
    return {
      projection: perspective(0.7, width / height, distance / 50, distance * 4),
      view: orbitView(this.yaw, this.pitch, distance, [0, this.centreY || 0, 0]),
    };
  }

  // Where a point of the ring (mm) falls in the canvas, in CSS pixels from its top left.
  project(point) {
    const { projection, view } = this.camera();
    const c = transform(projection, transform(view, point));
    return { x: (c[0] / c[3] + 1) / 2 * this.canvas.clientWidth, y: (1 - c[1] / c[3]) / 2 * this.canvas.clientHeight };
  }

  draw() {
    const gl = this.gl, canvas = this.canvas;
    const scale = window.devicePixelRatio || 1;
    const width = Math.max(1, Math.round(canvas.clientWidth * scale));
    const height = Math.max(1, Math.round(canvas.clientHeight * scale));
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    gl.viewport(0, 0, width, height);
    gl.clearColor(background[0], background[1], background[2], 1);
    gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
    if (!this.strips) return;
    gl.enable(gl.DEPTH_TEST);
    gl.useProgram(this.program);
    const { projection, view } = this.camera();
    gl.uniformMatrix4fv(this.uniforms.projection, false, projection);
    gl.uniformMatrix4fv(this.uniforms.view, false, view);
    gl.uniform3f(this.uniforms.metal, 0.72, 0.73, 0.76);
    gl.bindBuffer(gl.ARRAY_BUFFER, this.buffer);
    gl.enableVertexAttribArray(this.attributes.position);
    gl.vertexAttribPointer(this.attributes.position, 3, gl.FLOAT, false, 24, 0);
    gl.enableVertexAttribArray(this.attributes.normal);
    gl.vertexAttribPointer(this.attributes.normal, 3, gl.FLOAT, false, 24, 12);
    const { stripCount, stripVertexCount } = this.strips;
    for (let s = 0; s < stripCount; ++s) gl.drawArrays(gl.TRIANGLE_STRIP, s * stripVertexCount, stripVertexCount);
  }

  turn(dYaw, dPitch) {
    this.yaw += dYaw;
    this.pitch = Math.max(-1.5, Math.min(1.5, this.pitch + dPitch));
    this.draw();
  }

  zoomBy(factor) {
    this.zoom = Math.max(0.3, Math.min(6, this.zoom * factor));
    this.draw();
  }

  listen() {
    const canvas = this.canvas;
    const pointers = new Map();
    let pinch = 0;
    canvas.addEventListener('pointerdown', (e) => {
      canvas.setPointerCapture(e.pointerId);
      pointers.set(e.pointerId, { x: e.clientX, y: e.clientY });
      if (pointers.size === 2) {
        const [a, b] = [...pointers.values()];
        pinch = Math.hypot(a.x - b.x, a.y - b.y);
      }
    });
    canvas.addEventListener('pointermove', (e) => {
      const last = pointers.get(e.pointerId);
      if (!last) return;
      const now = { x: e.clientX, y: e.clientY };
      pointers.set(e.pointerId, now);
      if (pointers.size === 1) {
        this.turn(-(now.x - last.x) * 0.01, (now.y - last.y) * 0.01);
      } else if (pointers.size === 2) {
        const [a, b] = [...pointers.values()];
        const span = Math.hypot(a.x - b.x, a.y - b.y);
        if (pinch > 0 && span > 0) this.zoomBy(span / pinch);
        pinch = span;
      }
    });
    const release = (e) => { pointers.delete(e.pointerId); pinch = 0; };
    canvas.addEventListener('pointerup', release);
    canvas.addEventListener('pointercancel', release);
    canvas.addEventListener('wheel', (e) => {
      e.preventDefault();
      this.zoomBy(Math.exp(-e.deltaY * 0.001));
    }, { passive: false });
    canvas.addEventListener('dblclick', () => { this.reset(); this.draw(); });
    canvas.addEventListener('keydown', (e) => {
      const step = e.shiftKey ? 0.3 : 0.1;
      const keys = {
        ArrowLeft: () => this.turn(step, 0), ArrowRight: () => this.turn(-step, 0),
        ArrowUp: () => this.turn(0, step), ArrowDown: () => this.turn(0, -step),
        '+': () => this.zoomBy(1.1), '=': () => this.zoomBy(1.1), '-': () => this.zoomBy(1 / 1.1),
        0: () => { this.reset(); this.draw(); }, Home: () => { this.reset(); this.draw(); },
      };
      if (keys[e.key]) {
        e.preventDefault();
        keys[e.key]();
      }
    });
  }
}
