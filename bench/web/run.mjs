// Opens the web build's benchmark page (frame_bench.html) in headless Chromium and prints its
// figures: frame times of play in the busiest destruction level and of a full-screen advert, and the settings store's writes synced
// to IndexedDB, and the 3D world's render scale. Usage: node bench/web/run.mjs URL-OF-frame_bench.html OUT.json
// WEB_BENCH_PHONE=1: a phone in landscape (844x390 CSS px, 3 device px each) instead of 1280x720;
// WEB_BENCH_CPU_SLOWDOWN=N: the CPU slowed N times (Chromium's throttling); the URL's query
// picks the scene (?level=N, ?quest=1); WEB_BENCH_SHOT=FILE.png keeps a screenshot from halfway through the
// measured frames.
import { writeFile } from 'node:fs/promises';
import { launchChromium } from '../../tests/web/lib/browser.mjs';

const PHONE = process.env.WEB_BENCH_PHONE === '1';
const VIEWPORT = PHONE
  ? { width: 844, height: 390, deviceScaleFactor: 3, hasTouch: true, isMobile: true }
  : { width: 1280, height: 720 };
const SLOWDOWN = Number(process.env.WEB_BENCH_CPU_SLOWDOWN || 1);
const LIMIT_MS = Number(process.env.WEB_BENCH_LIMIT_MS || 600_000);

const [url, out] = process.argv.slice(2);
if (!url || !out) {
  console.error('usage: node bench/web/run.mjs URL OUT.json');
  process.exit(2);
}

const browser = await launchChromium('/usr/bin/chromium', VIEWPORT);
let code = 0;
try {
  const page = await browser.newPage();
  if (PHONE) await page.setViewport(VIEWPORT);
  if (SLOWDOWN > 1) await (await page.createCDPSession()).send('Emulation.setCPUThrottlingRate', { rate: SLOWDOWN });
  const errors = [];
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
    else if (process.env.WEB_BENCH_CONSOLE) console.log(`[${m.type()}] ${m.text()}`);
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  const end = Date.now() + LIMIT_MS;
  let bench = null;
  let shot = null;
  while (!bench) {
    if (errors.length) throw new Error(`the page failed: ${errors.join('; ')}`);
    if (Date.now() > end) {
      const progress = await page.evaluate(() => JSON.stringify(window.barktown && window.barktown.benchProgress));
      throw new Error(`no figures after ${LIMIT_MS / 1000} s (progress: ${progress})`);
    }
    if (process.env.WEB_BENCH_SHOT && !shot) {
      // Halfway through the measured frames (60 warm-up frames, then 600).
      const frames = await page.evaluate(() => window.barktown?.benchProgress?.frames ?? 0);
      if (frames >= 360) shot = await page.screenshot({ path: process.env.WEB_BENCH_SHOT });
    }
    bench = await page.evaluate(() => window.barktown && window.barktown.bench);
    if (!bench) await new Promise((r) => setTimeout(r, 500));
  }
  const row = (name, s) => `  ${name.padEnd(34)} ${s ? `${s.median_ms.toFixed(2).padStart(8)} ${s.p99_ms.toFixed(2).padStart(8)}  (${s.count})` : '-'}`;
  const where = bench.scene === 'quest' ? 'quest 1' : `destruction level ${bench.level}`;
  const dpr = VIEWPORT.deviceScaleFactor || 1;
  console.log(`web-bench: ${where} at ${VIEWPORT.width}x${VIEWPORT.height} x${dpr}${SLOWDOWN > 1 ? `, CPU slowed ${SLOWDOWN}x` : ''}, ${await browser.version()}`);
  console.log(`  world drawn at ${bench.render_size.join('x')}, render scale ${bench.render_scale.toFixed(2)} `
    + `(lowest ${bench.lowest_render_scale.toFixed(2)}, quality drop up to ${bench.highest_quality_drop})`);
  console.log(`  at most ${bench.draw_calls} draw calls, ${bench.triangles} triangles (${bench.shadow_triangles} in the shadow map) a frame`);
  console.log(`  ${''.padEnd(34)}   median      p99`);
  console.log(row('between animation frames, ms', bench.frames_between));
  console.log(row("the game's frame in the page, ms", bench.frame_in_page));
  console.log(row('advert: between frames, ms', bench.advert_frames_between));
  console.log(row("advert: the game's frame, ms", bench.advert_frame_in_page));
  console.log(row('store write, ms', bench.store_write));
  console.log(row('store write until synced, ms', bench.store_write_to_synced));
  await writeFile(out, JSON.stringify(bench, null, 2) + '\n');
} catch (e) {
  console.error(`web-bench: ${e.message}`);
  code = 1;
} finally {
  await browser.close();
}
process.exit(code);
