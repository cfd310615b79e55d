#!/usr/bin/env node
// Plays the web build in headless Chromium the way a player starts it: the menu, through the
// adverts into Destruction level 1, a walk, a reload that must keep the stored settings, and a
// resize that the canvas must follow.
// Every step leaves NN-step.png in the output folder and must show a drawn scene; any console
// error or uncaught exception fails the run.
//
// Usage: node drive.mjs URL OUTDIR [--chromium PATH]
// Starts no server: URL must already answer. Exit code 0 when every step passed, else 1.
import { mkdir, readdir, readFile, rm, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { launchChromium, webgl2Renderer } from './lib/browser.mjs';
import { decodePng, downscale, pictureStats, blankReason, meanDifference } from './lib/picture.mjs';
import { NetworkLog, sampleFramesInPage, frameFigures } from './lib/figures.mjs';

// ---- The game's buttons, pressed by the end of their hierarchy path wherever the layout puts
// them (the page publishes the buttons a click reaches); the adverts' close marks, which the
// advert overlay draws over the game, by where they are at 1280x720 (CSS pixels). ----
const VIEWPORT = { width: 1280, height: 720 };
const RESIZED = { width: 960, height: 540 };  // the last step checks the canvas follows
const AT = {
  appOpenAdvertClose: [640, 672],
  advertCloseMark: [1228, 45],
};
const BUTTON = {
  play: '/Main Menu/Play',
  destructionMode: '/Mode Selection/Mode 2',
  level1: '/Levels/Level 1',
  select: '/Dog Selection/Select',
  objectiveOk: '/objective_dailoug/Window/Ok_Button',
  skipIntro: '/Skip_canvas/Skip_Button',  // the level's opening fly-over
  home: '/Pause_Panel/Window/Home_Button',
  resume: '/Pause_Panel/Window/Resume_Button',
  privacy: '/Main Menu/Privacy',
  questMode: '/Mode Selection/Mode 1',
  consentYes: '/Consent/Yes',  // the first start's question: personalised adverts, yes
};
// What the game says while progress cannot be kept.
const SAVE_NOTICE = "Progress can't be saved on this device right now";
// content/links.json's privacy_page.
const PRIVACY_PAGE = 'https://barktown.example.invalid/privacy';

// ---- What the installable page keeps to. ----
const OFFLINE = {
  manifest: { name: 'Barktown', display: 'fullscreen', orientation: 'landscape' },
  iconDrawn: { minColours: 2, maxDominantShare: 0.95, minLumaStdDev: 3 },
  otherTabNote: /open in another tab/i,
  secondTabWatchMs: 3000,  // how long the second tab is watched for store writes past its note
  newBuildMark: 'barktown-test-next-build',  // written into the served page to stand for a new build
};

// ---- How long each kind of wait may take before the step fails. ----
const ADVERT_APPEARS_MS = 6_000;  // an advert the game asks for is on screen within this
const LIMIT_MS = {
  ready: 120_000,     // wasm compile and the data download on a software renderer
  scene: 90_000,      // the level's load, its navigation mesh included
  drawing: 20_000,    // a few more frames drawn
  store: 30_000,      // the settings store's sync to IndexedDB
  storeAfterReload: 30_000,
  newTab: 10_000,     // a page the game opens
  serviceWorker: 60_000,  // the service worker keeping the build's files
  otherTabNote: 30_000,   // a second tab saying the game is open in the first
};
// How long the page is left to run after an action, for its tweens and timed overlays.
const SETTLE_MS = {
  click: 800,
  afterAppOpenAdvert: 4500, // the menu's 4-second loading overlay
  afterLevelLoad: 2500,     // the objective dialog opens about 2 s into the level
  menuLoading: 4500,        // the menu's loading overlay, back from a level
};
const HOLD_MS = { forward: 2000, left: 1000, stick: 4000 };
// A phone held sideways, touch only; and how far the stick must walk the dog on the farm. At
// the few frames a second of a software renderer at 3x the game's clock runs behind the
// page's, so the walk is short; a dog left standing moves by no more than centimetres.
const PHONE = { width: 844, height: 390, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const MIN_STICK_WALK_M = 0.5;
// The 3D world's pixels are capped near this, however dense the screen; the UI is not.
const MAX_WORLD_PIXELS = 2.0e6;
const MAX_WORLD_PIXEL_RATIO = 2;  // a denser screen gets the world at this many device pixels to the CSS pixel
// A phone held upright, then sideways (CSS pixels, 3 device pixels each).
const PHONE_UPRIGHT = { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true };
const PHONE_SIDEWAYS = { width: 844, height: 390, deviceScaleFactor: 3, hasTouch: true };
const WAIT_UPRIGHT_MS = 1500;  // held upright this long, the world must not move
const FRAME_SAMPLE_S = 5;
// A walk must change the picture by at least this mean brightness difference (0..255).
const MIN_WALK_DIFFERENCE = 2;
const STORE_QUIET_MS = 1500;

// Console errors that come from the browser, not the game.
const ALLOWED_ERRORS = [
  // Chromium asks every page for /favicon.ico; the game ships none.
  (m) => /\/favicon\.ico$/.test(m.url) && /status of 404/.test(m.text),
];

class StepFailure extends Error {}

function parseArgs(argv) {
  const rest = [];
  let chromium = '/usr/bin/chromium';
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--chromium') chromium = argv[++i];
    else rest.push(argv[i]);
  }
  if (rest.length !== 2 || !chromium) {
    console.error('usage: node drive.mjs URL OUTDIR [--chromium PATH]');
    process.exit(2);
  }
  return { url: rest[0], outDir: path.resolve(rest[1]), chromium };
}

// Everything the run saw, and the checks made after every step.
class Run {
  constructor(page, outDir) {
    this.page = page;
    this.outDir = outDir;
    this.console = [];
    this.errors = [];
    this.stepNo = 0;
    this.step = '';
    this.lastPicture = null;
    this.stepShot = null;
    page.on('console', (msg) => {
      const m = { type: msg.type(), text: msg.text(), url: msg.location()?.url || '' };
      this.console.push(m);
      if (m.type === 'error' && !ALLOWED_ERRORS.some((allowed) => allowed(m))) this.errors.push(`console.error: ${m.text}`);
    });
    page.on('pageerror', (e) => this.errors.push(`uncaught exception: ${e.message || e}`));
    page.on('error', (e) => this.errors.push(`page crashed: ${e.message || e}`));
  }

  label() {
    return `${String(this.stepNo).padStart(2, '0')} ${this.step}`;
  }

  fail(message) {
    throw new StepFailure(`${this.label()}: ${message}`);
  }

  checkErrors() {
    if (this.errors.length) this.fail(this.errors.join('; '));
  }

  async state() {
    return this.page.evaluate(() => {
      const b = window.barktown;
      return b
        ? { scene: b.scene, frames: b.frames, ready: b.ready, storeSyncs: b.storeSyncs, advert: b.advert, buttons: b.buttons,
          saveNotice: b.saveNotice, stick: b.stick, advertClose: b.advertClose, dog: b.dog,
          portrait: b.portrait, gameTime: b.gameTime, landscapeAsked: b.landscapeAsked }
        : null;
    });
  }

  describe(s) {
    return s ? `scene=${s.scene} frames=${s.frames} ready=${s.ready}` : 'no window.barktown';
  }

  // Polls `test(state)` until it holds; fails the step after `limitMs` naming `what`.
  async waitFor(what, limitMs, test) {
    const end = Date.now() + limitMs;
    let s = null;
    for (;;) {
      this.checkErrors();
      s = await this.state().catch(() => null);
      if (s && test(s)) return s;
      if (Date.now() > end) this.fail(`timed out after ${limitMs / 1000} s waiting for ${what} (${this.describe(s)})`);
      await sleep(100);
    }
  }

  // Lets the page run for `ms` and draw at least a few more frames.
  async settle(ms) {
    const before = await this.waitFor('window.barktown', LIMIT_MS.drawing, () => true);
    await sleep(ms);
    await this.waitFor(`frames past ${before.frames + 3} (the page stopped drawing)`, LIMIT_MS.drawing,
      (s) => s.frames >= before.frames + 3);
  }

  async click([x, y]) {
    await this.page.mouse.click(x, y, { delay: 100 });
  }

  // Where the one reachable button whose path ends with `suffix` is, once there is one.
  async button(suffix) {
    let seen = [];
    const s = await this.waitFor(`a button ending in "${suffix}"`, LIMIT_MS.drawing, (st) => {
      seen = Object.keys(st.buttons || {});
      return !st.advert && seen.some((p) => p.endsWith(suffix));
    }).catch((e) => {
      throw new StepFailure(`${e.message}; reachable: ${seen.join(', ') || 'none'}`);
    });
    const matches = Object.entries(s.buttons).filter(([p]) => p.endsWith(suffix));
    if (matches.length > 1) this.fail(`"${suffix}" names ${matches.length} buttons: ${matches.map(([p]) => p).join(', ')}`);
    return matches[0][1];
  }

  // Clicks the button (the mouse), or taps it with a finger.
  async press(suffix, { finger = false } = {}) {
    const [x, y] = await this.button(suffix);
    if (finger) await this.page.touchscreen.tap(x, y);
    else await this.click([x, y]);
    return `(${Math.round(x)}, ${Math.round(y)})`;
  }

  // Closes the full-screen advert that comes up within `appearMs`. A page that does not say
  // whether one is up (no `advert` field) gets the click anyway.
  async closeAdvert(at, appearMs = ADVERT_APPEARS_MS) {
    const end = Date.now() + appearMs;
    let s = await this.state();
    while (s && s.advert === false && Date.now() < end) {
      this.checkErrors();
      await sleep(100);
      s = await this.state();
    }
    if (s && s.advert === false) return 'no advert came up, nothing clicked';
    await this.click(at);
    if (s && s.advert === true) await this.waitFor('the advert to close', LIMIT_MS.drawing, (st) => st.advert === false);
    return `clicked (${at.join(', ')})`;
  }

  // Waits for `scene`; a full-screen advert shown before it loads (it loads once the advert is
  // closed) is closed first. Says what was done about an advert.
  async reachScene(scene) {
    const s = await this.waitFor(`scene "${scene}" or an advert`, LIMIT_MS.scene,
      (st) => st.scene === scene || st.advert === true);
    if (s.scene === scene) return 'no advert';
    const closed = await this.closeAdvert(AT.advertCloseMark);
    await this.waitFor(`scene "${scene}"`, LIMIT_MS.scene, (st) => st.scene === scene);
    return `advert closed: ${closed}`;
  }

  async hold(key, ms) {
    await this.page.keyboard.down(key);
    await sleep(ms);
    await this.page.keyboard.up(key);
  }

  // Screenshot of the step; it must show a drawn scene. Returns its small copy.
  async picture(name) {
    const file = `${String(this.stepNo).padStart(2, '0')}-${name}.png`;
    const png = await this.page.screenshot({ path: path.join(this.outDir, file), type: 'png' });
    const small = downscale(decodePng(Buffer.from(png)));
    const stats = pictureStats(small);
    const blank = blankReason(stats);
    if (blank) this.fail(`${file} is not a drawn scene: ${blank}`);
    this.lastPicture = small;
    this.stepShot = { file, stats, small };
    return this.stepShot;
  }
}

async function main() {
  const { url, outDir, chromium } = parseArgs(process.argv.slice(2));
  await mkdir(outDir, { recursive: true });
  for (const f of await readdir(outDir)) {
    if (/^\d\d-.*\.png$/.test(f) || f === 'figures.json' || f === 'console.txt') await rm(path.join(outDir, f));
  }

  const browser = await launchChromium(chromium, VIEWPORT);
  const figures = { url, chromium: await browser.version(), args: browser.process().spawnargs.slice(1) };
  let run = null;
  let failure = null;
  try {
    const page = await browser.newPage();
    const gl = await webgl2Renderer(page);
    if (!gl) throw new StepFailure('00 browser: Chromium offers no WebGL 2 with these flags');
    figures.webgl2 = gl;
    console.log(`web-test: ${figures.chromium}; WebGL 2: ${gl}`);

    run = new Run(page, outDir);
    const network = new NetworkLog();
    await network.attach(await page.createCDPSession());
    await page.evaluateOnNewDocument(() => {
      // Notes the moment the game first says it is ready, measured from navigation start.
      const watch = setInterval(() => {
        if (window.barktown && window.barktown.ready) {
          window.__webTestReadyAt = performance.now();
          clearInterval(watch);
        }
      }, 5);
    });

    let storeBefore = null;
    const steps = [
      ['ready', async () => {
        await page.goto(url, { waitUntil: 'domcontentloaded', timeout: LIMIT_MS.ready });
        await run.waitFor('window.barktown.ready', LIMIT_MS.ready, (s) => s.ready === true);
        figures.readyMs = await readyAt();
        await canvasFills(VIEWPORT);
        return `ready ${figures.readyMs} ms after navigation`;
      }],
      ['app-open-advert', async () => {
        // The browser keeps sound shut until the page is first pressed; that press opens it.
        const audio = () => page.evaluate(() => window.Module?.SDL2?.audioContext?.state ?? 'none');
        const before = await audio();
        const what = await run.closeAdvert(AT.appOpenAdvertClose);
        await run.settle(SETTLE_MS.afterAppOpenAdvert);
        const after = await audio();
        if (after !== 'running' && after !== 'none') run.fail(`sound is ${after} after the first press (was ${before})`);
        return `${what}; sound ${before} -> ${after}`;
      }],
      ['consent', async () => {
        const at = await run.press(BUTTON.consentYes);
        await run.settle(SETTLE_MS.click);
        return `answered the advert question: personalised ${at}`;
      }],
      ['play', async () => { const at = await run.press(BUTTON.play); await run.settle(SETTLE_MS.click); return `clicked Play ${at}`; }],
      ['advert-after-play', async () => {
        const what = await run.closeAdvert(AT.advertCloseMark);
        await run.settle(SETTLE_MS.click);
        return what;
      }],
      ['destruction-mode', async () => {
        const at = await run.press(BUTTON.destructionMode);
        await run.settle(SETTLE_MS.click);
        return `clicked Destruction ${at}`;
      }],
      ['level-1', async () => { const at = await run.press(BUTTON.level1); await run.settle(SETTLE_MS.click); return `clicked level 1 ${at}`; }],
      ['select', async () => {
        await run.press(BUTTON.select);
        const advert = await run.reachScene('destruction');
        await run.settle(SETTLE_MS.afterLevelLoad);
        return `scene destruction (${advert})`;
      }],
      ['advert-in-level', async () => {
        const what = await run.closeAdvert(AT.advertCloseMark);
        await run.settle(SETTLE_MS.click);
        return what;
      }],
      ['objective-ok', async () => {
        await run.press(BUTTON.objectiveOk);
        await run.settle(SETTLE_MS.click);
        const s = await run.state();
        if (s.scene !== 'destruction') run.fail(`scene is "${s.scene}", not "destruction"`);
        return 'clicked OK; scene destruction';
      }],
      ['skip-intro', async () => {
        await run.press(BUTTON.skipIntro);
        await run.settle(SETTLE_MS.click);
        return 'clicked Skip';
      }],
      ['walk-forward', async () => walk('walk-forward', 'w', HOLD_MS.forward)],
      ['walk-left', async () => walk('walk-left', 'a', HOLD_MS.left)],
      ['frame-times', async () => {
        const sample = await page.evaluate(sampleFramesInPage, FRAME_SAMPLE_S);
        figures.frames = frameFigures(sample);
        const f = figures.frames;
        return `${f.counter.frames} frames in ${f.seconds} s, median ${f.counter.median_ms} ms`;
      }],
      ['render-scale', async () => renderScale(VIEWPORT, 1)],
      ['put-away', async () => putAway()],
      ['phone-upright', async () => phoneUpright()],
      ['phone-sideways', async () => phoneSideways()],
      ['pause', async () => {
        await page.keyboard.press('Escape');
        const advert = await run.closeAdvert(AT.advertCloseMark);  // pausing may show one
        await run.settle(SETTLE_MS.click);
        return `pressed Escape; advert: ${advert}`;
      }],
      ['home', async () => {
        await run.press(BUTTON.home, { finger: true });  // a finger, as on a phone
        const advert = await run.reachScene('menu');
        await run.settle(SETTLE_MS.afterLevelLoad);
        return `tapped Home; back in the menu (${advert})`;
      }],
      ['privacy-page', async () => {
        // Past the menu's loading overlay, the Privacy button opens the page in a new tab.
        await run.settle(SETTLE_MS.menuLoading);
        const opened = new Promise((resolve) => {
          const seen = (target) => {
            if (target.type() !== 'page') return;
            browser.off('targetcreated', seen);
            resolve(target);
          };
          browser.on('targetcreated', seen);
          setTimeout(() => resolve(null), LIMIT_MS.newTab);
        });
        await run.press(BUTTON.privacy);
        const tab = await opened;
        if (!tab) run.fail(`no tab opened within ${LIMIT_MS.newTab / 1000} s of pressing Privacy`);
        const address = tab.url();
        // Opened with noopener: the outside page has no hold on the game's.
        const held = await (await tab.page()).evaluate(() => window.opener !== null).catch(() => null);
        if (held === true) run.fail('the new tab can reach the game through window.opener');
        if (!address.startsWith(PRIVACY_PAGE)) run.fail(`the new tab shows ${address}, not ${PRIVACY_PAGE}`);
        for (const p of await browser.pages()) if (p !== page) await p.close();
        await page.bringToFront();
        return `a new tab opened ${address}`;
      }],
      ['store-synced', async () => {
        const has = await page.evaluate(() => typeof window.barktown.store === 'object' && window.barktown.store !== null);
        await run.waitFor('window.barktown.storeSyncs >= 1', LIMIT_MS.store, (s) => s.storeSyncs >= 1);
        if (!has) return 'SKIP: the page exposes no window.barktown.store; survival is not checked';
        storeBefore = await quietStore();
        return `store ${JSON.stringify(storeBefore)}`;
      }],
      ['reload', async () => {
        figures.firstLoad = network.summary();
        const from = network.entries.length;
        await page.reload({ waitUntil: 'domcontentloaded', timeout: LIMIT_MS.ready });
        await run.waitFor('window.barktown.ready after the reload', LIMIT_MS.ready, (s) => s.ready === true);
        figures.reload = network.summary(from);
        figures.reloadReadyMs = await readyAt();
        return `ready again ${figures.reloadReadyMs} ms after navigation`;
      }],
      ['store-survived', async () => {
        if (!storeBefore) return 'SKIP: no stored values to compare';
        const end = Date.now() + LIMIT_MS.storeAfterReload;
        for (;;) {
          run.checkErrors();
          const after = await page.evaluate(() => window.barktown.store || {});
          const lost = Object.keys(storeBefore).filter((k) => JSON.stringify(after[k]) !== JSON.stringify(storeBefore[k]));
          if (!lost.length) return `store ${JSON.stringify(after)}`;
          if (Date.now() > end) {
            const was = (k) => `${k} was ${JSON.stringify(storeBefore[k])}, now ${JSON.stringify(after[k])}`;
            run.fail(`stored values lost in the reload: ${lost.map(was).join('; ')}`);
          }
          await sleep(100);
        }
      }],
      ['resize', async () => {
        await page.setViewport({ ...RESIZED, deviceScaleFactor: 1, hasTouch: true });
        await run.settle(SETTLE_MS.click);
        await canvasFills(RESIZED);
        return `canvas follows the page to ${RESIZED.width}x${RESIZED.height}`;
      }],
      ['app-manifest', async () => appManifest()],
      ['offline-reload', async () => offlineReload()],
      ['new-build', async () => newBuild()],
      ['second-tab', async () => secondTab()],
      ['phone-render-size', async () => {
        // A phone with 3 device pixels to the CSS pixel: the UI gets all of them, the world its share.
        await page.setViewport(PHONE);
        await run.waitFor('window.barktown.ready on the phone', LIMIT_MS.ready, (s) => s.ready === true);
        await run.settle(SETTLE_MS.menuLoading);
        return renderScale(PHONE, PHONE.deviceScaleFactor);
      }],
      ['phone-farm-stick', async () => phoneFarmStick()],
      ['blocked-storage', async () => refusedStorage(browser, url, outDir, run, 'blocked')],
      ['full-storage', async () => refusedStorage(browser, url, outDir, run, 'full')],
    ];

    // The tab is put away in the middle of the level and comes back: first hidden (the page is
    // made to read as hidden and told so, as a switch of tabs would), then frozen and resumed. Away, the sound must be suspended, not only silent, and the level
    // paused; back, the sound runs again and the pause panel waits until it is pressed.
    async function putAway() {
      const audio = () => page.evaluate(() => window.Module?.SDL2?.audioContext?.state ?? 'none');
      const paused = async () => Object.keys((await run.state())?.buttons || {}).some((k) => k.endsWith(BUTTON.resume));
      // Pausing may bring up an advert, as the pause button does; it is closed on the return.
      const closeAnyAdvert = async () => { if ((await run.state())?.advert) await run.closeAdvert(AT.advertCloseMark, 0); };
      const waitAudio = async (want) => {
        const end = Date.now() + LIMIT_MS.drawing;
        let now = await audio();
        while (now !== want && now !== 'none' && Date.now() < end) {
          await sleep(50);
          now = await audio();
        }
        if (now !== want && now !== 'none') run.fail(`the sound is ${now}, not ${want}`);
        return now;
      };
      const setHidden = (hidden) => page.evaluate((h) => {
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
        document.dispatchEvent(new Event('visibilitychange'));
      }, hidden);
      if (await paused()) run.fail('the level is paused before the tab was put away');
      const before = await waitAudio('running');

      await setHidden(true);
      const away = await page.evaluate(() => window.barktown.away);
      if (away !== true) run.fail('hidden, the page does not say the player is away');
      const hiddenSound = await waitAudio('suspended');
      if (!(await paused())) run.fail('hidden, the level did not pause');
      await setHidden(false);
      await run.settle(SETTLE_MS.click);
      const backSound = await waitAudio('running');
      if (await page.evaluate(() => window.barktown.away)) run.fail('visible again, the page still says away');
      await closeAnyAdvert();
      if (!(await paused())) run.fail('back from hiding, the pause panel is gone');
      await run.press(BUTTON.resume);
      await run.settle(SETTLE_MS.click);
      if (await paused()) run.fail('the resume button did not take the pause panel away');

      // Headless Chromium draws no more frames after Page.setWebLifecycleState takes a page
      // from "frozen" back to "active", so the page is told as the browser would tell it.
      await page.evaluate(() => document.dispatchEvent(new Event('freeze')));
      const frozen = await page.evaluate(() => window.barktown.away);
      if (frozen !== true) run.fail('frozen, the page does not say the player is away');
      await waitAudio('suspended');
      await page.evaluate(() => document.dispatchEvent(new Event('resume')));
      await run.settle(SETTLE_MS.click);
      await closeAnyAdvert();
      if (!(await paused())) run.fail('back from being frozen, the level is not paused');
      await waitAudio('running');
      await run.press(BUTTON.resume);
      await run.settle(SETTLE_MS.click);
      return `sound ${before} -> hidden ${hiddenSound} -> back ${backSound}; paused while away, the panel waited; frozen and resumed: paused again`;
    }

    // A phone in a storage of its own: from the first start to the farm by taps alone, then a
    // thumb on the stick walks the dog. The desktop page is left as it was for the steps after.
    async function phoneFarmStick() {
      const desktop = run;
      const context = await browser.createBrowserContext();
      const phone = await context.newPage();
      await phone.setViewport(PHONE);
      run = new Run(phone, outDir);
      run.stepNo = desktop.stepNo;
      run.step = desktop.step;
      try {
        await phone.goto(url, { waitUntil: 'domcontentloaded', timeout: LIMIT_MS.ready });
        await run.waitFor('window.barktown.ready on the phone', LIMIT_MS.ready, (s) => s.ready === true);
        const tapAdvertClose = async () => {
          const s = await run.waitFor('a full-screen advert', ADVERT_APPEARS_MS, (st) => st.advert === true).catch(() => null);
          if (!s) return 'no advert';
          const [x, y] = s.advertClose;
          await phone.touchscreen.tap(x, y);
          await run.waitFor('the advert to close by a tap', LIMIT_MS.drawing, (st) => st.advert === false);
          return `advert closed by a tap at (${Math.round(x)}, ${Math.round(y)})`;
        };
        const adverts = [await tapAdvertClose()];
        await run.settle(SETTLE_MS.afterAppOpenAdvert);
        for (const b of [BUTTON.consentYes, BUTTON.play]) {
          await run.press(b, { finger: true });
          await run.settle(SETTLE_MS.click);
        }
        adverts.push(await tapAdvertClose());
        await run.press(BUTTON.questMode, { finger: true });
        await run.settle(SETTLE_MS.click);
        await run.press(BUTTON.select, { finger: true });
        const s0 = await run.waitFor('the farm or an advert', LIMIT_MS.scene, (st) => st.scene === 'quest' || st.advert === true);
        if (s0.scene !== 'quest') adverts.push(await tapAdvertClose());
        await run.waitFor('the farm', LIMIT_MS.scene, (st) => st.scene === 'quest');
        // Past the fade in and the objective's panel, so that only the walk changes the picture.
        await run.settle(SETTLE_MS.afterLevelLoad + SETTLE_MS.afterAppOpenAdvert);
        if ((await run.state()).advert) adverts.push(await tapAdvertClose());
        const before = await run.waitFor('the stick on the farm', LIMIT_MS.drawing, (st) => st.stick && st.dog && !st.advert);
        await run.picture('phone-farm');
        const still = run.lastPicture;
        // The thumb goes down in the stick's middle and pushes up past its rim: full forward.
        const [cx, cy, half] = before.stick;
        await phone.touchscreen.touchStart(cx, cy);
        const end = Date.now() + HOLD_MS.stick;
        for (let i = 1; Date.now() < end; ++i) {
          await phone.touchscreen.touchMove(cx + (i % 2), cy - half * Math.min(1.2, i / 5));
          await sleep(50);
        }
        await phone.touchscreen.touchEnd();
        await run.settle(200);
        const after = await run.state();
        if (after.scene !== 'quest') run.fail(`scene is "${after.scene}" after the walk`);
        const walked = Math.hypot(after.dog[0] - before.dog[0], after.dog[2] - before.dog[2]);
        const shot = await run.picture('phone-farm-stick');
        const diff = meanDifference(still, shot.small);
        if (walked < MIN_STICK_WALK_M) run.fail(`holding the stick ${HOLD_MS.stick} ms walked the dog ${walked.toFixed(2)} m`);
        if (diff < MIN_WALK_DIFFERENCE) run.fail(`holding the stick changed the picture by only ${diff.toFixed(2)}`);
        run.checkErrors();
        return `adverts: ${adverts.join('; ')}; the stick walked the dog ${walked.toFixed(1)} m, picture changed by ${diff.toFixed(1)}`;
      } finally {
        desktop.stepNo = run.stepNo;
        desktop.stepShot = run.stepShot;
        desktop.errors.push(...run.errors);
        desktop.console.push(...run.console);
        run = desktop;
        await context.close().catch(() => {});
      }
    }

    // Held upright in play, the page shows its turn screen and the world waits: frames are
    // drawn, game time stands still. The first tap asks for full screen and a sideways lock,
    // and a refusal is no error.
    async function phoneUpright() {
      await page.setViewport(PHONE_UPRIGHT);
      await run.settle(SETTLE_MS.click);
      const before = await run.state();
      if (before.portrait !== true) run.fail('the page is 390x844 but the game does not call it upright');
      const turn = await page.evaluate(() => {
        const el = document.getElementById('turn');
        if (!el) return null;
        const r = el.getBoundingClientRect();
        return { shown: getComputedStyle(el).display !== 'none', w: r.width, h: r.height, text: el.innerText };
      });
      if (!turn) run.fail('the page has no turn screen (#turn)');
      if (!turn.shown || turn.w < PHONE_UPRIGHT.width || turn.h < PHONE_UPRIGHT.height) {
        run.fail(`the turn screen is not over the page: ${JSON.stringify(turn)}`);
      }
      await page.touchscreen.tap(PHONE_UPRIGHT.width / 2, PHONE_UPRIGHT.height / 2);
      await sleep(WAIT_UPRIGHT_MS);
      const after = await run.state();
      if (after.landscapeAsked !== true) run.fail('the first tap did not ask for full screen and landscape');
      if (after.frames - before.frames < 5) run.fail(`only ${after.frames - before.frames} frames drawn while upright`);
      if (after.gameTime !== before.gameTime) {
        run.fail(`game time went on while upright: ${before.gameTime} s to ${after.gameTime} s`);
      }
      return `turn screen up ("${turn.text.split('\n')[0]}"); ${after.frames - before.frames} frames, game time held at ${after.gameTime.toFixed(2)} s`;
    }

    // Turned sideways, the pause panel waits; Resume carries on, and the page goes back to
    // the desktop size the later steps are written for.
    async function phoneSideways() {
      await page.setViewport(PHONE_SIDEWAYS);
      await run.settle(SETTLE_MS.click);
      const s = await run.state();
      if (s.portrait !== false) run.fail('the page is 844x390 but the game still calls it upright');
      const turnShown = await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none');
      if (turnShown) run.fail('the turn screen stays up in landscape');
      // A full-screen advert's close mark sits in the top right corner, sized by the height.
      const u = PHONE_SIDEWAYS.height / 720;
      const advert = await run.closeAdvert([PHONE_SIDEWAYS.width - 34 * u, 30 * u]);
      await run.settle(SETTLE_MS.click);
      run.stepShot = await run.picture('phone-sideways');
      const at = await run.press(BUTTON.resume, { finger: true });
      await run.settle(SETTLE_MS.click);
      const t0 = (await run.state()).gameTime;
      await sleep(500);
      const t1 = (await run.state()).gameTime;
      if (!(t1 - t0 > 0.2)) run.fail(`Resume did not start the world again: game time ${t0} s to ${t1} s`);
      await page.setViewport({ ...VIEWPORT, deviceScaleFactor: 1, hasTouch: true });
      await run.settle(SETTLE_MS.click);
      return `pause panel up (advert: ${advert}); tapped Resume ${at}; game time runs again`;
    }

    // The canvas holds every device pixel (the UI's); the world is drawn at renderScale of the
    // largest size of the canvas's shape within MAX_WORLD_PIXELS and MAX_WORLD_PIXEL_RATIO.
    async function renderScale(size, dpr) {
      await canvasFills(size);
      const s = await page.evaluate(() => {
        const b = window.barktown;
        return { canvasSize: b.canvasSize, renderScale: b.renderScale, renderSize: b.renderSize, qualityDrop: b.qualityDrop };
      });
      const device = [Math.round(size.width * dpr), Math.round(size.height * dpr)];
      if (!Array.isArray(s.canvasSize) || s.canvasSize[0] !== device[0] || s.canvasSize[1] !== device[1]) {
        run.fail(`the game draws its UI at ${JSON.stringify(s.canvasSize)}, not the ${device.join('x')} device pixels`);
      }
      if (!(s.renderScale >= 0.5 && s.renderScale <= 1)) run.fail(`renderScale ${s.renderScale} is outside 0.5..1`);
      const dense = Math.min(1, MAX_WORLD_PIXEL_RATIO / dpr);
      const shrink = Math.min(1, Math.sqrt(MAX_WORLD_PIXELS / (device[0] * device[1])), dense);
      const want = device.map((d) => Math.floor(d * shrink) * s.renderScale);
      const [w, h] = s.renderSize || [];
      if (!(Math.abs(w - want[0]) <= 1.5 && Math.abs(h - want[1]) <= 1.5)) {
        run.fail(`the world is drawn at ${w}x${h}, not ${want.map(Math.round).join('x')} (scale ${s.renderScale})`);
      }
      if (w * h > MAX_WORLD_PIXELS) run.fail(`the world is drawn at ${w}x${h}, above ${MAX_WORLD_PIXELS / 1e6} MP`);
      figures.renderScale = figures.renderScale || {};
      figures.renderScale[`${size.width}x${size.height}@${dpr}`] = { scale: s.renderScale, size: s.renderSize, qualityDrop: s.qualityDrop };
      return `canvas ${s.canvasSize.join('x')}; world ${w}x${h} at scale ${s.renderScale.toFixed(2)}, quality drop ${s.qualityDrop}`;
    }

    // The manifest names the game and its icons, which must be PNGs of the sizes it gives,
    // drawn (not blank).
    async function appManifest() {
      const href = await page.evaluate(() => document.querySelector('link[rel="manifest"]')?.href ?? null);
      if (!href) return 'SKIP: the page links no manifest';
      const manifest = await page.evaluate(async (h) => (await fetch(h)).json(), href);
      for (const [field, want] of Object.entries(OFFLINE.manifest)) {
        if (manifest[field] !== want) run.fail(`the manifest's ${field} is ${JSON.stringify(manifest[field])}, not ${JSON.stringify(want)}`);
      }
      if (!/^#[0-9a-f]{6}$/i.test(manifest.theme_color || '')) run.fail(`the manifest's theme_color is ${JSON.stringify(manifest.theme_color)}`);
      const icons = manifest.icons || [];
      if (!icons.some((i) => i.sizes === '512x512') || !icons.some((i) => i.sizes === '192x192')) {
        run.fail(`the manifest's icons lack 192x192 or 512x512: ${JSON.stringify(icons)}`);
      }
      for (const icon of icons) {
        const bytes = await page.evaluate(async (u) => Array.from(new Uint8Array(await (await fetch(u)).arrayBuffer())), new URL(icon.src, href).href);
        const image = decodePng(Buffer.from(bytes));
        if (`${image.width}x${image.height}` !== icon.sizes) run.fail(`${icon.src} is ${image.width}x${image.height}, the manifest says ${icon.sizes}`);
        const blank = blankReason(pictureStats(downscale(image, 32, 32)), OFFLINE.iconDrawn);
        if (blank) run.fail(`${icon.src} is not drawn: ${blank}`);
      }
      return `${manifest.name}, ${manifest.display}, ${manifest.orientation}, icons ${icons.map((i) => i.sizes).join(' ')}`;
    }

    // Once the service worker has kept the build, a reload with the network off reaches the menu.
    async function offlineReload() {
      const kept = await page.evaluate(async (limit) => {
        if (!navigator.serviceWorker || !document.querySelector('link[rel="manifest"]')) return null;
        const ready = await Promise.race([navigator.serviceWorker.ready, new Promise((r) => setTimeout(r, limit))]);
        if (!ready) return { error: `no service worker active within ${limit / 1000} s` };
        const names = (await caches.keys()).filter((n) => n.startsWith('barktown-'));
        return { cache: names.join(' '), controlled: !!navigator.serviceWorker.controller };
      }, LIMIT_MS.serviceWorker);
      if (!kept) return 'SKIP: the page keeps no files for offline';
      if (kept.error) run.fail(kept.error);
      if (kept.cache.split(' ').length !== 1) run.fail(`the build's files are kept in "${kept.cache}", not in one cache`);
      await page.setOfflineMode(true);
      try {
        await page.reload({ waitUntil: 'domcontentloaded', timeout: LIMIT_MS.ready });
        await run.waitFor('window.barktown.ready with the network off', LIMIT_MS.ready, (s) => s.ready === true && s.scene === 'menu');
        figures.offlineReadyMs = await readyAt();
        await run.settle(SETTLE_MS.afterAppOpenAdvert);
        const controlled = await page.evaluate(() => !!navigator.serviceWorker.controller);
        if (!controlled) run.fail('the page started offline without its service worker');
      } finally {
        await page.setOfflineMode(false);
      }
      return `menu reached offline from ${kept.cache}, ready ${figures.offlineReadyMs} ms after navigation`;
    }

    // A new build put on the server while the game was kept offline: the first start after it
    // may still run the kept build, but the one after must run the new one, from a single cache.
    // The served folder is the harness's own copy (WEB_TEST_SITE), so the build is not touched.
    async function newBuild() {
      const site = process.env.WEB_TEST_SITE;
      if (!site) return 'SKIP: the served folder is not the harness\'s copy (WEB_TEST_SITE)';
      let worker;
      try {
        worker = await readFile(path.join(site, 'sw.js'), 'utf8');
      } catch {
        return 'SKIP: the build has no service worker';
      }
      const version = /"barktown-([0-9a-f]+)"/.exec(worker);
      if (!version) run.fail('sw.js names no "barktown-<version>" cache');
      const next = `barktown-${version[1]}n`;
      await writeFile(path.join(site, 'sw.js'), worker.replace(version[0], `"${next}"`));
      const index = await readFile(path.join(site, 'index.html'), 'utf8');
      await writeFile(path.join(site, 'index.html'),
        index.replace('<head>', `<head>\n<meta name="${OFFLINE.newBuildMark}" content="1">`));
      const marked = () => page.evaluate((m) => !!document.querySelector(`meta[name="${m}"]`), OFFLINE.newBuildMark);
      const keptCaches = () => page.evaluate(async () => (await caches.keys()).filter((n) => n.startsWith('barktown-')));

      // The first start: the browser finds the new worker, which keeps the new build and drops the old.
      await page.reload({ waitUntil: 'domcontentloaded', timeout: LIMIT_MS.ready });
      await run.waitFor('window.barktown.ready after the new build was served', LIMIT_MS.ready, (s) => s.ready === true);
      const end = Date.now() + LIMIT_MS.serviceWorker;
      let kept = await keptCaches();
      while (!(kept.length === 1 && kept[0] === next)) {
        if (Date.now() > end) run.fail(`the new build's worker did not take over within ${LIMIT_MS.serviceWorker / 1000} s: caches ${JSON.stringify(kept)}`);
        await sleep(200);
        kept = await keptCaches();
      }
      // The next start runs the new build, with the network off as well.
      await page.setOfflineMode(true);
      try {
        await page.reload({ waitUntil: 'domcontentloaded', timeout: LIMIT_MS.ready });
        await run.waitFor('window.barktown.ready on the new build, offline', LIMIT_MS.ready, (s) => s.ready === true && s.scene === 'menu');
        if (!(await marked())) run.fail('the start after the new build was served still runs the old build');
        await run.settle(SETTLE_MS.afterAppOpenAdvert);
      } finally {
        await page.setOfflineMode(false);
      }
      return `the next start ran the new build from ${next}`;
    }

    // A second tab of the game says it is open elsewhere and never opens the browser's store,
    // while the first tab keeps its stored values and keeps drawing.
    async function secondTab() {
      const before = await page.evaluate(() => window.barktown.store || {});
      const framesBefore = (await run.state()).frames;
      const second = await browser.newPage();
      const errors = [];
      let note = '';
      second.on('pageerror', (e) => errors.push(`uncaught exception: ${e.message || e}`));
      second.on('console', (m) => { if (m.type() === 'error') errors.push(`console.error: ${m.text()}`); });
      try {
        await second.evaluateOnNewDocument(() => {
          // Counts every use of IndexedDB the page makes.
          window.__storeUses = [];
          const note = (what) => window.__storeUses.push(what);
          const open = IDBFactory.prototype.open;
          IDBFactory.prototype.open = function (...args) { note(`open ${args[0]}`); return open.apply(this, args); };
          for (const method of ['put', 'add', 'delete', 'clear']) {
            const original = IDBObjectStore.prototype[method];
            IDBObjectStore.prototype[method] = function (...args) { note(method); return original.apply(this, args); };
          }
        });
        await second.goto(page.url(), { waitUntil: 'domcontentloaded', timeout: LIMIT_MS.ready });
        const end = Date.now() + LIMIT_MS.otherTabNote;
        for (;;) {
          note = await second.evaluate(() => {
            const el = document.getElementById('status');
            return el && getComputedStyle(el).display !== 'none' ? el.textContent : '';
          });
          if (OFFLINE.otherTabNote.test(note)) break;
          if (errors.length) run.fail(`the second tab: ${errors.join('; ')}`);
          if (Date.now() > end) {
            const uses = await second.evaluate(() => window.__storeUses);
            run.fail(`the second tab shows "${note}", not that the game is open in another tab; its store uses: ${uses.join(', ') || 'none'}`);
          }
          await sleep(100);
        }
        // The note over the page's background is no drawn scene: kept, not measured.
        await second.screenshot({ path: path.join(outDir, 'second-tab-note.png'), type: 'png' });
        await sleep(OFFLINE.secondTabWatchMs);
        const uses = await second.evaluate(() => window.__storeUses);
        if (uses.length) run.fail(`the second tab used the store: ${uses.join(', ')}`);
        const started = await second.evaluate(() => !!(window.barktown && window.barktown.frames > 0));
        if (started) run.fail('the second tab started the game beside the first');
        if (errors.length) run.fail(`the second tab: ${errors.join('; ')}`);
      } finally {
        await second.close();
        await page.bringToFront();
      }
      const after = await page.evaluate(() => window.barktown.store || {});
      if (JSON.stringify(after) !== JSON.stringify(before)) run.fail(`the first tab's store changed: ${JSON.stringify(before)} -> ${JSON.stringify(after)}`);
      await run.waitFor('the first tab drawing on', LIMIT_MS.drawing, (s) => s.frames > framesBefore);
      return `the second tab said "${note}" and used no store`;
    }

    // The canvas must cover the page, its drawing buffer the same size.
    async function canvasFills(size) {
      const c = await page.evaluate(() => {
        const el = document.getElementById('canvas');
        if (!el) return null;
        const r = el.getBoundingClientRect();
        return { x: r.x, y: r.y, w: r.width, h: r.height, bw: el.width, bh: el.height, dpr: devicePixelRatio };
      });
      if (!c) run.fail('the page has no <canvas id="canvas">');
      if (c.x !== 0 || c.y !== 0 || c.w !== size.width || c.h !== size.height) {
        run.fail(`the canvas covers ${c.w}x${c.h} at (${c.x}, ${c.y}), not the page's ${size.width}x${size.height}`);
      }
      if (c.bw !== Math.round(size.width * c.dpr) || c.bh !== Math.round(size.height * c.dpr)) {
        run.fail(`the canvas draws at ${c.bw}x${c.bh}, not at the page's ${size.width}x${size.height}`);
      }
    }

    async function readyAt() {
      const at = await page.waitForFunction(() => window.__webTestReadyAt, { timeout: 5000 });
      return Math.round(await at.jsonValue());
    }

    // Holds `key`; the picture must change (the camera follows the dog).
    async function walk(name, key, ms) {
      const before = run.lastPicture;
      await run.hold(key, ms);
      await run.settle(200);
      const s = await run.state();
      if (s.scene !== 'destruction') run.fail(`scene is "${s.scene}" after the walk`);
      const shot = await run.picture(name);
      const diff = meanDifference(before, shot.small);
      if (diff < MIN_WALK_DIFFERENCE) {
        run.fail(`holding ${key.toUpperCase()} for ${ms} ms changed the picture by only ${diff.toFixed(2)}`);
      }
      return `held ${key.toUpperCase()} ${ms} ms; picture changed by ${diff.toFixed(1)}`;
    }

    // The store once it and the sync count have stood still for STORE_QUIET_MS.
    async function quietStore() {
      const end = Date.now() + LIMIT_MS.store;
      const read = () => page.evaluate(() => JSON.stringify([window.barktown.store, window.barktown.storeSyncs]));
      let last = await read(), since = Date.now();
      for (;;) {
        run.checkErrors();
        await sleep(100);
        const now = await read();
        if (now !== last) { last = now; since = Date.now(); }
        else if (Date.now() - since >= STORE_QUIET_MS) return JSON.parse(now)[0];
        if (Date.now() > end) run.fail('the store kept changing; no quiet moment to reload in');
      }
    }

    // The whole list first, so that whoever reads the log (or checks the driver) knows what a full run is.
    console.log(`web-test: ${steps.length} steps: ${steps.map(([name]) => name).join(' ')}`);
    for (const [name, body] of steps) {
      run.stepNo++;
      run.step = name;
      run.stepShot = null;
      const t0 = Date.now();
      const detail = await body();
      run.checkErrors();
      const shot = run.stepShot || await run.picture(name);
      run.checkErrors();
      const s = await run.state();
      const took = ((Date.now() - t0) / 1000).toFixed(1).padStart(5);
      console.log(`web-test: ok   ${run.label().padEnd(21)} ${took} s  ${s.scene.padEnd(11)} frames=${String(s.frames).padEnd(6)} `
        + `${shot.file} (${shot.stats.colours} colours)  ${detail}`);
    }
  } catch (e) {
    failure = e instanceof StepFailure ? e.message : `${run ? `${run.label()}: ` : ''}${e.stack || e}`;
    // The picture at the failure, unchecked, for whoever reads the log.
    if (run && !run.stepShot) {
      const file = `${String(run.stepNo).padStart(2, '0')}-${run.step}-failed.png`;
      await run.page.screenshot({ path: path.join(outDir, file), type: 'png' }).catch(() => {});
    }
  } finally {
    if (run) {
      await writeFile(path.join(outDir, 'console.txt'), run.console.map((m) => `[${m.type}] ${m.text}${m.url ? `  (${m.url})` : ''}\n`).join(''));
    }
    await writeFile(path.join(outDir, 'figures.json'), `${JSON.stringify(figures, null, 2)}\n`);
    await browser.close().catch(() => {});
  }
  printFigures(figures);
  if (failure) {
    console.log(`web-test: FAIL ${failure}`);
    console.log(`web-test: screenshots, console.txt and figures.json in ${outDir}`);
    process.exitCode = 1;
  } else {
    console.log(`web-test: passed; screenshots, console.txt and figures.json in ${outDir}`);
  }
}

// A browser whose storage refuses the game, in a context of its own so the first page's store
// is not touched: 'blocked' refuses IndexedDB itself (private mode, site data blocked), 'full'
// opens it but refuses every save (the quota is spent). The game starts all the same and says in
// the menu, in words, that progress can't be saved: when blocked from the start, when full once
// the answer to the advert question is to be saved. Its picture stands for the step's.
async function refusedStorage(browser, url, outDir, run, how) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({ ...VIEWPORT, deviceScaleFactor: 1 });
    await page.evaluateOnNewDocument((refuse) => {
      if (refuse === 'blocked') {
        IDBFactory.prototype.open = function open() {
          throw new DOMException('The user denied permission to access the database.', 'SecurityError');
        };
      } else {
        IDBObjectStore.prototype.put = function put() {
          throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
        };
      }
    }, how);
    const refused = new Run(page, outDir);
    refused.stepNo = run.stepNo;
    refused.step = run.step;
    await page.goto(url, { waitUntil: 'domcontentloaded', timeout: LIMIT_MS.ready });
    await refused.waitFor(`window.barktown.ready with IndexedDB ${how}`, LIMIT_MS.ready, (s) => s.ready === true);
    const first = await refused.state();
    if (how === 'blocked' && first.saveNotice !== SAVE_NOTICE) {
      refused.fail(`the menu says ${JSON.stringify(first.saveNotice)}, not "${SAVE_NOTICE}"`);
    }
    const advert = await refused.closeAdvert(AT.appOpenAdvertClose);
    await refused.settle(SETTLE_MS.afterAppOpenAdvert);
    if (how === 'full') await refused.press(BUTTON.consentYes);
    const s = await refused.waitFor(`the save notice with IndexedDB ${how}`, LIMIT_MS.store, (st) => st.saveNotice === SAVE_NOTICE);
    run.stepShot = await refused.picture(`${how}-storage`);
    return `IndexedDB ${how}: the menu says "${s.saveNotice}" (advert: ${advert})`;
  } finally {
    await context.close().catch(() => {});
  }
}

function printFigures(f) {
  const kb = (n) => (n === undefined ? '-' : `${(n / 1024).toFixed(1)} KiB`);
  console.log('web-test: figures');
  const ms = (n) => (n === undefined ? '-' : `${n} ms`);
  console.log(`  navigation to ready       ${ms(f.readyMs)}  (reload ${ms(f.reloadReadyMs)}, offline ${ms(f.offlineReadyMs)})`);
  if (f.firstLoad) {
    const t = f.firstLoad.transferredByKind;
    const kinds = ['html', 'js', 'wasm', 'data', 'other'].map((k) => `${k} ${kb(t[k])}`);
    console.log(`  transferred, first load   ${kinds.join('  ')}`);
    for (const r of f.firstLoad.responses) {
      console.log(`    ${String(r.status).padEnd(4)} ${kb(r.transferredBytes).padStart(11)}  ${new URL(r.url).pathname}`);
    }
  }
  if (f.frames) {
    const { raf, counter, seconds } = f.frames;
    const row = (label, median, p99, indent = 4) =>
      `${' '.repeat(indent)}${label.padEnd(40 - indent)} ${String(median).padStart(9)} ${String(p99).padStart(8)}`;
    console.log(row(`frame times in the level, ${seconds} s`, 'median ms', 'p99 ms', 2));
    console.log(row('requestAnimationFrame deltas', raf.median_ms, raf.p99_ms));
    console.log(row(`window.barktown.frames (${counter.fps} fps)`, counter.median_ms, counter.p99_ms));
  }
}

main().catch((e) => {
  console.log(`web-test: FAIL ${e.stack || e}`);
  process.exitCode = 1;
});
