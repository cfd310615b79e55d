// Screenshots as numbers: a downscaled copy of the PNG and the measures that tell a drawn scene
// from a blank one.
import pngjs from 'pngjs';

// Returns { width, height, rgba } with rgba of width * height * 4 bytes.
export function decodePng(buf) {
  const png = pngjs.PNG.sync.read(buf);
  return { width: png.width, height: png.height, rgba: png.data };
}

// Box-averaged copy of `image` at w x h, as RGB floats.
export function downscale(image, w = 64, h = 36) {
  const out = new Float64Array(w * h * 3);
  const count = new Float64Array(w * h);
  const { width, height, rgba } = image;
  for (let y = 0; y < height; y++) {
    const cy = Math.min(h - 1, Math.floor(y * h / height));
    for (let x = 0; x < width; x++) {
      const cell = cy * w + Math.min(w - 1, Math.floor(x * w / width));
      const i = (y * width + x) * 4;
      out[cell * 3] += rgba[i];
      out[cell * 3 + 1] += rgba[i + 1];
      out[cell * 3 + 2] += rgba[i + 2];
      count[cell]++;
    }
  }
  for (let c = 0; c < w * h; c++) {
    for (let k = 0; k < 3; k++) out[c * 3 + k] /= Math.max(1, count[c]);
  }
  return { width: w, height: h, rgb: out };
}

const luma = (rgb, c) => 0.299 * rgb[c * 3] + 0.587 * rgb[c * 3 + 1] + 0.114 * rgb[c * 3 + 2];

// Distinct colours (5 bits a channel) of the small copy, the share of its commonest colour
// and the spread of its brightness.
export function pictureStats(small) {
  const cells = small.width * small.height;
  const counts = new Map();
  let sum = 0, sum2 = 0;
  for (let c = 0; c < cells; c++) {
    const key = [0, 1, 2].map((k) => Math.round(small.rgb[c * 3 + k]) >> 3).join(',');
    counts.set(key, (counts.get(key) || 0) + 1);
    const l = luma(small.rgb, c);
    sum += l;
    sum2 += l * l;
  }
  const mean = sum / cells;
  return {
    colours: counts.size,
    dominantShare: Math.max(...counts.values()) / cells,
    lumaStdDev: Math.sqrt(Math.max(0, sum2 / cells - mean * mean)),
  };
}

// A drawn scene has several colours, no colour covering nearly all of it, and some contrast.
// (A loading screen, dark but for a line of text and an icon, is drawn: 97.7 % one colour.)
export const DRAWN = { minColours: 4, maxDominantShare: 0.99, minLumaStdDev: 3 };

export function blankReason(stats, limits = DRAWN) {
  if (stats.colours < limits.minColours) return `only ${stats.colours} distinct colours`;
  if (stats.dominantShare > limits.maxDominantShare) {
    return `one colour covers ${(stats.dominantShare * 100).toFixed(1)}% of the picture`;
  }
  if (stats.lumaStdDev < limits.minLumaStdDev) return `brightness spread only ${stats.lumaStdDev.toFixed(2)}`;
  return null;
}

// Mean absolute brightness difference (0..255) of two small copies of the same size.
export function meanDifference(a, b) {
  const cells = a.width * a.height;
  if (cells !== b.width * b.height) throw new Error('pictures of different sizes');
  let d = 0;
  for (let c = 0; c < cells; c++) d += Math.abs(luma(a.rgb, c) - luma(b.rgb, c));
  return d / cells;
}
