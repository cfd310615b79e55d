// The figures the web build is judged by: bytes over the wire, time to the first menu frame,
// and frame times in a level.

// Nearest-rank percentile (p in 0..100) of a list of numbers; null for an empty list.
export function percentile(values, p) {
  if (!values.length) return null;
  const sorted = [...values].sort((a, b) => a - b);
  const rank = Math.ceil((p / 100) * sorted.length);
  return sorted[Math.min(sorted.length, Math.max(1, rank)) - 1];
}

// What a response is, from its file name.
export function kindOf(url) {
  const path = new URL(url).pathname;
  const ext = path.includes('.') ? path.slice(path.lastIndexOf('.') + 1).toLowerCase() : '';
  if (ext === 'wasm' || ext === 'data' || ext === 'js') return ext;
  if (ext === 'html' || ext === 'htm' || path.endsWith('/')) return 'html';
  return 'other';
}

// Follows the DevTools Network events of a page: one entry per finished response with the
// bytes that crossed the wire (headers included) and the body's size once decoded.
export class NetworkLog {
  constructor() {
    this.entries = [];
    this.pending = new Map();
  }

  async attach(cdp) {
    cdp.on('Network.responseReceived', (e) => {
      this.pending.set(e.requestId, { url: e.response.url, status: e.response.status, bodyBytes: 0 });
    });
    cdp.on('Network.dataReceived', (e) => {
      const p = this.pending.get(e.requestId);
      if (p) p.bodyBytes += e.dataLength;
    });
    cdp.on('Network.loadingFinished', (e) => {
      const p = this.pending.get(e.requestId);
      if (!p) return;
      this.pending.delete(e.requestId);
      if (p.url.startsWith('data:')) return;
      this.entries.push({ ...p, kind: kindOf(p.url), transferredBytes: e.encodedDataLength });
    });
    await cdp.send('Network.enable');
  }

  // Entries since `from` (an index into entries), and the bytes per kind.
  summary(from = 0) {
    const responses = this.entries.slice(from);
    const byKind = {};
    for (const r of responses) byKind[r.kind] = (byKind[r.kind] || 0) + r.transferredBytes;
    return { responses, transferredByKind: byKind };
  }
}

// Runs in the page: for `seconds`, every animation frame's time and the game's frame counter.
export function sampleFramesInPage(seconds) {
  return new Promise((resolve) => {
    const times = [], counts = [];
    const end = performance.now() + seconds * 1000;
    function tick(now) {
      times.push(now);
      counts.push(window.barktown.frames);
      if (now < end) requestAnimationFrame(tick);
      else resolve({ times, counts });
    }
    requestAnimationFrame(tick);
  });
}

// Frame times from one sample: requestAnimationFrame deltas, and the game's own frames (the
// time between two changes of its counter, shared out over the frames it advanced by).
export function frameFigures({ times, counts }) {
  const raf = [];
  for (let i = 1; i < times.length; i++) raf.push(times[i] - times[i - 1]);
  const game = [];
  let lastAt = 0;
  for (let i = 1; i < times.length; i++) {
    const advanced = counts[i] - counts[lastAt];
    if (advanced > 0) {
      const each = (times[i] - times[lastAt]) / advanced;
      for (let k = 0; k < advanced; k++) game.push(each);
      lastAt = i;
    }
  }
  const seconds = (times[times.length - 1] - times[0]) / 1000;
  const round = (v) => (v === null ? null : Math.round(v * 100) / 100);
  return {
    seconds: round(seconds),
    raf: { samples: raf.length, median_ms: round(percentile(raf, 50)), p99_ms: round(percentile(raf, 99)) },
    counter: {
      frames: counts[counts.length - 1] - counts[0],
      fps: round(seconds > 0 ? (counts[counts.length - 1] - counts[0]) / seconds : 0),
      median_ms: round(percentile(game, 50)),
      p99_ms: round(percentile(game, 99)),
    },
  };
}
