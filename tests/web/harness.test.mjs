// The browser test's own checks: its measures on made-up pictures and frame samples, and the
// driver against the stand-in page, once whole and once for each thing the page can break.
// The driver cases need the stand-in page served: `scripts/web-test --self-check` does that.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { cp, readFile, readdir, rm } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { blankReason, downscale, meanDifference, pictureStats } from './lib/picture.mjs';
import { frameFigures, kindOf, percentile } from './lib/figures.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

// A w x h picture filled by `paint(x, y)` -> [r, g, b].
function picture(w, h, paint) {
  const rgba = new Uint8Array(w * h * 4);
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++) {
      rgba.set([...paint(x, y), 255], (y * w + x) * 4);
    }
  }
  return { width: w, height: h, rgba };
}
const reasonFor = (p) => blankReason(pictureStats(downscale(p)));

describe('screenshot measures', () => {
  const cases = [
    ['solid colour', () => [30, 30, 36], /only 1 distinct colours/],
    ['solid with a few dots', (x, y) => (x < 4 && y < 4 ? [255, 255, 255] : [30, 30, 36]), /distinct colours|covers/],
    ['two flat halves', (x) => (x < 320 ? [20, 40, 200] : [200, 40, 20]), /only 2 distinct colours/],
    ['nearly solid, faint noise', (x, y) => [30 + ((x * 7 + y * 3) % 3), 30, 36], /distinct colours|covers|spread/],
    ['sky gradient with boxes', (x, y) => ((x >> 6) % 3 === 0 && y > 200 ? [150, 90, 40] : [60, 90, 120 + (y >> 2)]), null],
    ['checkerboard ground', (x, y) => (((x >> 5) + (y >> 5)) & 1 ? [100, 150, 75] : [90, 130, 65]), null],
  ];
  for (const [name, paint, expected] of cases) {
    it(`${name}: ${expected ? 'blank' : 'drawn'}`, () => {
      const reason = reasonFor(picture(640, 360, paint));
      if (expected) assert.match(String(reason), expected);
      else assert.equal(reason, null);
    });
  }

  it('a picture moved sideways differs, the same does not', () => {
    const ground = (dx) => (x, y) => (((x + dx) >> 5) + (y >> 5)) & 1 ? [200, 200, 200] : [40, 40, 40];
    const a = downscale(picture(640, 360, ground(0)));
    assert.equal(meanDifference(a, downscale(picture(640, 360, ground(0)))), 0);
    assert.ok(meanDifference(a, downscale(picture(640, 360, ground(32)))) > 50);
  });
});

describe('frame figures', () => {
  it('percentiles by nearest rank', () => {
    const values = Array.from({ length: 100 }, (_, i) => 100 - i);
    assert.equal(percentile(values, 50), 50);
    assert.equal(percentile(values, 99), 99);
    assert.equal(percentile([7], 99), 7);
    assert.equal(percentile([], 50), null);
  });

  it('a game that draws every other frame', () => {
    // Animation frames 10 ms apart; the counter moves on every second one, with one long gap.
    const times = [0, 10, 20, 30, 40, 50, 60, 100];
    const counts = [0, 0, 1, 1, 2, 2, 3, 4];
    const f = frameFigures({ times, counts });
    assert.equal(f.raf.samples, 7);
    assert.equal(f.raf.median_ms, 10);
    assert.equal(f.raf.p99_ms, 40);
    assert.equal(f.counter.frames, 4);
    assert.equal(f.counter.median_ms, 20);
    assert.equal(f.counter.p99_ms, 40);
    assert.equal(f.counter.fps, 40);
  });

  it('responses sorted by file kind', () => {
    const kinds = ['/', '/barktown.html', '/barktown.js', '/barktown.wasm', '/barktown.data', '/favicon.ico']
      .map((p) => kindOf(`http://127.0.0.1:1${p}`));
    assert.deepEqual(kinds, ['html', 'html', 'js', 'wasm', 'data', 'other']);
  });
});

// WEB_TEST_OUT is served at WEB_TEST_OUT_URL; each run plays its own copy of the stand-in there,
// which the run's new-build step changes as a new build put on the server would.
const base = process.env.WEB_TEST_OUT_URL;
const out = process.env.WEB_TEST_OUT || path.join(here, '..', '..', 'build', 'web-test', 'self-check');

async function drive(name, query) {
  const dir = path.join(out, name), site = path.join(dir, 'site');
  await rm(site, { recursive: true, force: true });
  await cp(path.join(here, 'fixture'), site, { recursive: true });
  return new Promise((resolve) => {
    execFile(process.execPath, [path.join(here, 'drive.mjs'), `${base}${name}/site/${query}`, dir],
      { timeout: 400_000, env: { ...process.env, WEB_TEST_SITE: site } },
      (error, stdout, stderr) => resolve({ code: error ? error.code : 0, stdout, stderr, dir }));
  });
}

describe('the driver on the stand-in page', { concurrency: 3, skip: !base && 'WEB_TEST_OUT_URL is not set' }, () => {
  it('the whole run passes every step of the driver\'s list and writes its figures', async () => {
    const run = await drive('pass', '');
    const { dir } = run;
    assert.equal(run.code, 0, run.stdout + run.stderr);
    assert.match(run.stdout, /web-test: passed/);
    // The driver names its steps before the first; each must then pass, in that order.
    const list = /^web-test: \d+ steps: (.*)$/m.exec(run.stdout);
    assert.ok(list, `the driver does not name its steps:\n${run.stdout}`);
    const names = list[1].split(' ');
    const passed = [...run.stdout.matchAll(/^web-test: ok {3}(\d\d) (\S+) .*$/gm)];
    assert.deepEqual(passed.map((m) => `${m[1]} ${m[2]}`), names.map((n, i) => `${String(i + 1).padStart(2, '0')} ${n}`));
    const skipped = passed.filter((m) => / SKIP: /.test(m[0])).map((m) => m[2]);
    assert.deepEqual(skipped, [], 'steps the stand-in let pass unplayed');
    const shots = new Set(await readdir(dir));
    const missing = names.map((n, i) => `${String(i + 1).padStart(2, '0')}-${n}.png`).filter((f) => !shots.has(f));
    assert.deepEqual(missing, [], 'a picture for every step');
    const figures = JSON.parse(await readFile(path.join(dir, 'figures.json'), 'utf8'));
    assert.ok(figures.readyMs > 0);
    for (const kind of ['html', 'js', 'wasm', 'data']) assert.ok(figures.firstLoad.transferredByKind[kind] > 0, kind);
    assert.ok(figures.frames.raf.samples > 0 && figures.frames.counter.frames > 0);
  });

  const failures = [
    ['console', /FAIL 01 ready: console\.error: Barktown: a console error/],
    ['exception', /FAIL \d\d [a-z0-9-]+: uncaught exception: Barktown: the frame loop broke/],
    ['blank', /FAIL 01 ready: 01-ready\.png is not a drawn scene: only 1 distinct colours/],
    ['opener', /FAIL \d\d privacy-page: the new tab can reach the game through window\.opener/],
    ['store', /FAIL \d\d store-survived: stored values lost in the reload: total_coins was \d+, now 0/],
    ['scene', /FAIL 08 select: timed out after \d+ s waiting for scene "destruction"/],
    ['keys', /FAIL \d\d walk-forward: holding W for \d+ ms changed the picture by only/],
    ['away', /FAIL \d\d put-away: the sound is running, not suspended/],
    ['portrait', /FAIL \d\d phone-upright: game time went on while upright/],
    ['resize', /FAIL \d\d resize: the canvas draws at 1280x720, not at the page's 960x540/],
    ['render-scale', /FAIL \d\d phone-render-size: the world is drawn at 2532x1170, not 1688x780/],
    ['stick', /FAIL \d\d phone-farm-stick: holding the stick \d+ ms walked the dog 0\.00 m/],
    ['notice', /FAIL \d\d blocked-storage: the menu says "", not "Progress can't be saved on this device right now"/],
    ['tab', /FAIL \d\d second-tab: the second tab shows "", not that the game is open in another tab; its store uses: open barktown-settings/],
  ];
  for (const [what, message] of failures) {
    it(`?fail=${what} fails the run at its step`, async () => {
      const run = await drive(what, `?fail=${what}`);
      assert.equal(run.code, 1, run.stdout + run.stderr);
      assert.match(run.stdout, message);
    });
  }
});
