// A 3MF package of the welded ring, as the desktop's export writes it through lib3mf: the
// design's metadata, one mesh object of shared vertices in millimetres, its build item,
// coordinates with six decimals.
// Zipped with fflate (deflate), the parts 3MF readers look for and nothing else.

import { strToU8, zipSync } from './fflate.js';

const contentTypes = `<?xml version="1.0" encoding="utf-8"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
\t<Default Extension="model" ContentType="application/vnd.ms-package.3dmanufacturing-3dmodel+xml" />
\t<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml" />
</Types>
`;

const relationships = `<?xml version="1.0" encoding="utf-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
\t<Relationship Type="http://schemas.microsoft.com/3dmanufacturing/2013/01/3dmodel" Target="/3D/3dmodel.model" Id="rel0" />
</Relationships>
`;

// Six decimals without trailing zeros: "17.791848", "4.5", "0".
function coordinate(x) {
  const text = x.toFixed(6).replace(/\.?0+$/, '');
  return text === '-0' ? '0' : text;
}

// Text as XML character data: the markup characters escaped, as the desktop's export escapes them.
function xmlText(text) {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

// metadata: [name, value] pairs, written in order before the resources.
export function modelXml(vertices, triangles, metadata = []) {
  const parts = [`<?xml version="1.0" encoding="utf-8"?>
<model xmlns="http://schemas.microsoft.com/3dmanufacturing/core/2015/02" unit="millimeter" xml:lang="en-US">
`];
  for (const [name, value] of metadata) parts.push(`\t<metadata name="${name}">${xmlText(value)}</metadata>\n`);
  parts.push(`\t<resources>
\t\t<object id="1" type="model">
\t\t\t<mesh>
\t\t\t\t<vertices>
`);
  for (let v = 0; v < vertices.length; v += 3) {
    parts.push(`\t\t\t\t\t<vertex x="${coordinate(vertices[v])}" y="${coordinate(vertices[v + 1])}" z="${coordinate(vertices[v + 2])}" />\n`);
  }
  parts.push('\t\t\t\t</vertices>\n\t\t\t\t<triangles>\n');
  for (let t = 0; t < triangles.length; t += 3) {
    parts.push(`\t\t\t\t\t<triangle v1="${triangles[t]}" v2="${triangles[t + 1]}" v3="${triangles[t + 2]}" />\n`);
  }
  parts.push(`\t\t\t\t</triangles>
\t\t\t</mesh>
\t\t</object>
\t</resources>
\t<build>
\t\t<item objectid="1" />
\t</build>
</model>
`);
  return parts.join('');
}

// The package's bytes for a solid of x, y, z floats and triangles of three vertex indices, with
// the design's metadata ([name, value] pairs).
export function threeMfBytes(vertices, triangles, metadata = []) {
  const mtime = new Date(1980, 0, 1);
  return zipSync({
    '[Content_Types].xml': [strToU8(contentTypes), { mtime }],
    '_rels/.rels': [strToU8(relationships), { mtime }],
    '3D/3dmodel.model': [strToU8(modelXml(vertices, triangles, metadata)), { mtime }],
  }, { level: 6 });
}
