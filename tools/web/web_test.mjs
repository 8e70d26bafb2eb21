// The browser build's test: Debian's Chromium, headless, plays the game as a phone user would.
//   node tools/web/web_test.mjs --site build/web/site [--native build/release/app/web/kavro_frame_times]
//
// In a 390 x 844 touch viewport it opens the game, taps play, digs level 1's reference dig with
// touch events, sees the level won and taps next, waits until the saves are stored, reloads and
// finds level 2 with the coins kept; then, with the server stopped and the browser offline, it
// reloads and finds the game starting again (the service worker's copy). Last, it plays level
// 30's reference dig at a fixed frame time in the browser and (with --native) in a desktop window
// under Xvfb, and sets the frame times side by side. It leaves a picture of the phone's view
// beside the site folder (phone_390x844.png).
// The last line on stdout is one JSON object; any failure exits non-zero with {"web":"failed"}.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { startServer } from './serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const site = path.resolve(option('--site', path.join(here, '../../build/web/site')));
const native = option('--native', '');
const kMeasureLevel = 30;
const kMeasureFrames = Number(option('--frames', '1100'));
const kViewport = { width: 390, height: 844 };
const kScale = Number(option('--scale', '3'));

function log(text) { process.stderr.write(`web test: ${text}\n`); }

function chromiumPath() {
  if (process.env.KAVRO_CHROMIUM) return process.env.KAVRO_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    const candidate = path.join(dir, 'chromium');
    if (fs.existsSync(candidate)) return candidate;
  }
  throw new Error('no chromium on PATH (apt-get install chromium, or set KAVRO_CHROMIUM)');
}

async function state(page) {
  return page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._kavro_web_state())));
}

async function waitFor(page, what, test, timeoutMs) {
  const start = Date.now();
  let last;
  while (Date.now() - start < timeoutMs) {
    try {
      last = await state(page);
      if (test(last)) return last;
    } catch (e) {
      last = String(e.message || e);
    }
    await page.waitForTimeout(100);
  }
  throw new Error(`${what}: not seen within ${timeoutMs / 1000} s (last state ${JSON.stringify(last)})`);
}

async function waitForGame(page, what) {
  await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 60000 });
  return waitFor(page, what, (s) => s.first_level_ms > 0, 60000);
}

const nextFrame = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));

async function canvasOrigin(page) {
  return page.evaluate(() => {
    const r = Module.canvas.getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height };
  });
}

// A finger traces the dig: down at the first point, one move a frame, up after the last.
async function traceDig(page, cdp, points) {
  const o = await canvasOrigin(page);
  const at = ([x, y]) => [{ x: o.x + x, y: o.y + y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(points[0]) });
  await nextFrame(page);
  for (const p of points.slice(1)) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(p) });
    await nextFrame(page);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function tapControl(page, controlPath) {
  const rect = await page.evaluate((p) => JSON.parse(Module.UTF8ToString(
      Module.ccall('kavro_web_control_rect', 'number', ['string'], [p]))), controlPath);
  if (!('x' in rect)) throw new Error(`${controlPath}: not on screen`);
  const o = await canvasOrigin(page);
  await page.touchscreen.tap(o.x + rect.x + rect.w / 2, o.y + rect.y + rect.h / 2);
}

async function savesState(page) {
  return page.evaluate(() => Module.kavroSaves.state());
}

async function waitForSavesStored(page) {
  const start = Date.now();
  for (;;) {
    const s = await savesState(page);
    if (s.written > 0 && s.stored === s.written && !s.inFlight) return s;
    if (Date.now() - start > 15000) throw new Error(`the saves were not stored: ${JSON.stringify(s)}`);
    await page.waitForTimeout(50);
  }
}

async function playLevelOne(page, cdp) {
  const start = await waitForGame(page, 'the first level on screen');
  if (start.level !== 1) throw new Error(`a first visit starts at level ${start.level}, not 1`);
  const audioBefore = await page.evaluate(() => Module.kavroAudio.state());
  const o = await canvasOrigin(page);
  await page.touchscreen.tap(o.x + o.w / 2, o.y + o.h * 0.7);  // the tap-to-play overlay
  await page.waitForTimeout(300);
  const audioAfter = await page.evaluate(() => Module.kavroAudio.state());
  if (audioBefore === 'running') throw new Error('sound was playing before the first touch');
  if (audioAfter !== 'running') throw new Error(`sound did not start on the first touch (${audioAfter})`);
  for (let index = 0; ; ++index) {
    const dig = await page.evaluate((i) => JSON.parse(Module.UTF8ToString(
        Module._kavro_web_reference_dig(i))), index);
    if (!dig.points) break;
    await page.waitForTimeout(Math.round(dig.wait_seconds * 1000));
    await traceDig(page, cdp, dig.points);
  }
  // What the README shows: the phone's view with the balls on their way down the tunnel.
  await page.waitForTimeout(500);
  await page.screenshot({ path: path.join(site, '..', 'phone_390x844.png'), scale: 'css' });
  const won = await waitFor(page, 'level 1 won', (s) => s.result !== 'running', 60000);
  if (won.result !== 'won') throw new Error(`level 1 ended ${won.result}, not won`);
  // The win panel comes up after the truck leaves; next pays the coins and opens level 2.
  const deadline = Date.now() + 20000;
  for (;;) {
    try {
      await tapControl(page, 'NEWCANVAS/Hud/PlayHud/LevelComplete/Next');
      break;
    } catch (e) {
      if (Date.now() > deadline) throw e;
      await page.waitForTimeout(200);
    }
  }
  const next = await waitFor(page, 'level 2 after next', (s) => s.level === 2, 20000);
  return { audioBefore, audioAfter, coins: next.coins };
}

// Headless Chromium keeps every tab visible, so the page is told it is hidden the way a browser
// tells it: document.hidden and a visibilitychange event. The game must stop running frames and
// sound while hidden, and go on when shown.
async function checkHiddenPauses(page) {
  const o = await canvasOrigin(page);
  await page.touchscreen.tap(o.x + o.w / 2, o.y + o.h * 0.7);  // sound plays from this touch on
  await page.waitForTimeout(300);
  const before = await page.evaluate(() => Module.kavroAudio.state());
  if (before !== 'running') throw new Error(`no sound after the tap on the reloaded page (${before})`);
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true,
      get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  const hiddenAt = (await state(page)).frames;
  await page.waitForTimeout(500);
  const still = (await state(page)).frames;
  const audio = await page.evaluate(() => Module.kavroAudio.state());
  await setHidden(false);
  await page.waitForTimeout(500);
  const shown = (await state(page)).frames;
  if (still > hiddenAt + 1) throw new Error(`a hidden tab ran ${still - hiddenAt} frames`);
  if (audio === 'running') throw new Error('sound went on in a hidden tab');
  const after = await page.evaluate(() => Module.kavroAudio.state());
  if (shown <= still) throw new Error('the game did not go on when the tab was shown again');
  if (after !== 'running') throw new Error(`sound did not come back with the tab (${after})`);
  log(`hidden tab: paused (audio ${audio}), shown again: running`);
}

async function measureInBrowser(browser, base, scale) {
  const context = await browser.newContext({ viewport: kViewport, deviceScaleFactor: scale,
    hasTouch: true, isMobile: true });
  const page = await context.newPage();
  await page.goto(`${base}?measure&level=${kMeasureLevel}&frames=${kMeasureFrames}`);
  await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 60000 });
  const s = await waitFor(page, `level ${kMeasureLevel} measured`, (m) => m.done, 600000);
  await context.close();
  if (s.error) throw new Error(`the measuring run failed: ${s.error}`);
  return s;
}

function measureNatively(scale) {
  if (!native) return null;
  const userdir = fs.mkdtempSync(path.join(os.tmpdir(), 'kavro-frames-'));
  try {
    // The window has as many pixels as the browser's canvas (CSS size times the pixel ratio).
    const w = kViewport.width * scale;
    const h = kViewport.height * scale;
    const out = execFileSync('xvfb-run', ['-a', '-s', `-screen 0 ${w + 64}x${h + 64}x24`, native,
      '--level', String(kMeasureLevel), '--frames', String(kMeasureFrames),
      '--size', `${w}x${h}`, '--userdir', userdir],
      { encoding: 'utf8', stdio: ['ignore', 'pipe', 'inherit'], timeout: 600000 });
    return JSON.parse(out.trim().split('\n').pop());
  } finally {
    fs.rmSync(userdir, { recursive: true, force: true });
  }
}

async function main() {
  if (!fs.existsSync(path.join(site, 'kavro.wasm'))) throw new Error(`${site}: no browser build`);
  let server = await startServer({ site });
  const port = server.address().port;
  const base = `http://127.0.0.1:${port}/`;
  log(`serving ${site} at ${base}`);
  const browser = await chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run', '--disable-quic', '--enable-unsafe-swiftshader',
      // As on a phone: no sound before the player has touched the page.
      '--autoplay-policy=document-user-activation-required'],
  });
  try {
    const context = await browser.newContext({ viewport: kViewport, deviceScaleFactor: kScale,
      hasTouch: true, isMobile: true });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('console', (m) => {
      if (m.type() === 'error' || process.env.KAVRO_WEB_CONSOLE) console.error(`web test: page: ${m.text()}`);
    });
    const cdp = await context.newCDPSession(page);
    await page.goto(base);
    const first = await waitForGame(page, 'the first level on screen');
    // What the first visit downloaded, compressed as served, up to the first level on screen.
    const download = server.bytesSent;
    log(`first level on screen after ${Math.round(first.first_level_ms)} ms, ${download} bytes downloaded`);
    const played = await playLevelOne(page, cdp);
    log(`level 1 won with touch, ${played.coins} coins; audio ${played.audioBefore} -> ${played.audioAfter}`);
    await waitForSavesStored(page);
    await page.evaluate(() => navigator.serviceWorker.ready);

    await page.reload();
    const reloaded = await waitForGame(page, 'the game after the reload');
    if (reloaded.level !== 2) throw new Error(`after the reload the game is at level ${reloaded.level}`);
    if (reloaded.coins !== played.coins)
      throw new Error(`after the reload ${reloaded.coins} coins, before ${played.coins}`);
    log(`reloaded: level ${reloaded.level}, ${reloaded.coins} coins`);
    await checkHiddenPauses(page);

    await new Promise((r) => server.close(r));
    server = null;
    await context.setOffline(true);
    await page.reload();
    const offline = await waitForGame(page, 'the game started offline');
    log(`offline start: level ${offline.level}`);
    await context.setOffline(false);
    await context.close();
    if (errors.length) throw new Error(`the page reported errors: ${errors.join(' | ')}`);

    // The same play at the phone's pixel ratio and at one CSS pixel a pixel, each beside the
    // desktop window with as many pixels.
    server = await startServer({ site, port });
    const figures = {};
    for (const scale of [kScale, 1]) {
      const web = await measureInBrowser(browser, base, scale);
      const desk = measureNatively(scale);
      figures[scale] = { web, desk };
      const px = `${kViewport.width * scale}x${kViewport.height * scale}`;
      log(`level ${kMeasureLevel} at ${px}, browser (${web.renderer}): ${web.frames} frames, ` +
          `median ${web.frame_ms_median.toFixed(2)} ms, p99 ${web.frame_ms_p99.toFixed(2)} ms`);
      if (desk) {
        log(`level ${kMeasureLevel} at ${px}, desktop (${desk.renderer}): ${desk.frames} frames, ` +
            `median ${desk.frame_ms_median.toFixed(2)} ms, p99 ${desk.frame_ms_p99.toFixed(2)} ms, ` +
            `ratio ${(web.frame_ms_median / desk.frame_ms_median).toFixed(2)} / ` +
            `${(web.frame_ms_p99 / desk.frame_ms_p99).toFixed(2)}`);
      }
    }
    const { web, desk } = figures[kScale];
    const round = (v) => Math.round(v * 100) / 100;
    const line = {
      web: 'ok',
      level_after_reload: reloaded.level,
      coins: reloaded.coins,
      offline_start: offline.first_level_ms > 0,
      frame_ms_median: round(web.frame_ms_median),
      frame_ms_p99: round(web.frame_ms_p99),
      download_bytes: download,
      first_level_ms: Math.round(first.first_level_ms),
      audio: `${played.audioBefore} -> ${played.audioAfter}`,
    };
    if (desk) {
      line.native_frame_ms_median = round(desk.frame_ms_median);
      line.native_frame_ms_p99 = round(desk.frame_ms_p99);
      line.ratio_median = round(web.frame_ms_median / desk.frame_ms_median);
      line.ratio_p99 = round(web.frame_ms_p99 / desk.frame_ms_p99);
      const one = figures[1];
      line.ratio_median_1x = round(one.web.frame_ms_median / one.desk.frame_ms_median);
      line.ratio_p99_1x = round(one.web.frame_ms_p99 / one.desk.frame_ms_p99);
    }
    console.log(JSON.stringify(line));
  } finally {
    await browser.close();
    if (server) server.close();
  }
}

main().catch((e) => {
  log(`FAILED: ${e.message}`);
  console.log(JSON.stringify({ web: 'failed', error: String(e.message) }));
  process.exit(1);
});
