#!/usr/bin/env node
// The web build in a real browser: headless Chromium (WebGL 2 on SwiftShader) loads the page,
// picks the teacher and starts the first level with touch events, finishes the level, reloads,
// and checks that the game goes on from where it was. Also measures the time until the page
// answers taps and the frame rate.  node web/browser-test.js SITE_URL
// Talks to Chromium over its DevTools protocol with a small WebSocket client of its own.
// Exit status: 0 passed, 1 failed, 77 skipped (Chromium is missing or cannot start here).
// Its waits count the page's frames, not the clock, so a slow machine is not a failure; a
// page that stops drawing, crashes or logs an abort fails at once.
'use strict';
const { spawn } = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const http = require('http');
const net = require('net');
const os = require('os');
const path = require('path');

const site = process.argv[2] || 'http://127.0.0.1:8080/';
const chromium = process.env.CHROMIUM || 'chromium';
const log = (...a) => console.log('web-test:', ...a);
const sleep = ms => new Promise(r => setTimeout(r, ms));

// How the run ends: thrown from anywhere, reported once in main's catch.
class Outcome extends Error { constructor(code, message) { super(message); this.code = code; } }
const fail = message => { throw new Outcome(1, message); };
const skip = message => { throw new Outcome(77, message); };

// --- a minimal WebSocket client (text frames, client-masked) ---
function wsConnect(url) {
  const u = new URL(url);
  return new Promise((resolve, reject) => {
    const sock = net.connect(Number(u.port), u.hostname);
    const key = crypto.randomBytes(16).toString('base64');
    let buf = Buffer.alloc(0), open = false;
    const ws = { onmessage: null, send(text) {
      const data = Buffer.from(text), mask = crypto.randomBytes(4);
      let head;
      if (data.length < 126) head = Buffer.from([0x81, 0x80 | data.length]);
      else if (data.length < 65536) { head = Buffer.alloc(4); head[0] = 0x81; head[1] = 0xfe; head.writeUInt16BE(data.length, 2); }
      else { head = Buffer.alloc(10); head[0] = 0x81; head[1] = 0xff; head.writeBigUInt64BE(BigInt(data.length), 2); }
      for (let i = 0; i < data.length; ++i) data[i] ^= mask[i & 3];
      sock.write(Buffer.concat([head, mask, data]));
    }, close() { sock.destroy(); }, onclose: null };
    sock.on('connect', () => sock.write(`GET ${u.pathname} HTTP/1.1\r\nHost: ${u.host}\r\nUpgrade: websocket\r\n` +
      `Connection: Upgrade\r\nSec-WebSocket-Key: ${key}\r\nSec-WebSocket-Version: 13\r\n\r\n`));
    sock.on('error', e => { if (!open) reject(e); });
    sock.on('close', () => { if (open && ws.onclose) ws.onclose(); });
    let parts = [];
    sock.on('data', chunk => {
      buf = Buffer.concat([buf, chunk]);
      if (!open) {
        const end = buf.indexOf('\r\n\r\n');
        if (end < 0) return;
        if (!/^HTTP\/1\.1 101/.test(buf.slice(0, end).toString())) return reject(new Error('no WebSocket upgrade'));
        buf = buf.slice(end + 4); open = true; resolve(ws);
      }
      for (;;) {
        if (buf.length < 2) return;
        let len = buf[1] & 0x7f, off = 2;
        if (len === 126) { if (buf.length < 4) return; len = buf.readUInt16BE(2); off = 4; }
        else if (len === 127) { if (buf.length < 10) return; len = Number(buf.readBigUInt64BE(2)); off = 10; }
        if (buf.length < off + len) return;
        const op = buf[0] & 0x0f, fin = buf[0] & 0x80;
        parts.push(buf.slice(off, off + len));
        buf = buf.slice(off + len);
        if (fin && (op === 1 || op === 0)) { const m = Buffer.concat(parts).toString(); parts = []; if (ws.onmessage) ws.onmessage(m); }
        else if (fin) parts = [];
      }
    });
  });
}

// --- Chromium ---
const flags = ['--headless=new', '--remote-debugging-port=0',
  // CLASSACT_WEB_ANGLE=gl-egl draws through the system's GL driver instead (llvmpipe here), to
  // compare a frame with the desktop build on the same renderer.
  '--use-gl=angle', `--use-angle=${process.env.CLASSACT_WEB_ANGLE || 'swiftshader'}`, '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
  '--window-size=540,960', '--autoplay-policy=no-user-gesture-required', '--no-first-run',
  '--no-default-browser-check', '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
  '--disable-backgrounding-occluded-windows', '--mute-audio',
  // A container's /dev/shm is often tiny; and nothing but the page goes on the network.
  '--disable-dev-shm-usage', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--disable-default-apps', '--disable-extensions', '--no-pings', '--disable-breakpad'];
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');   // Chromium refuses root otherwise

let browser = null, profile = null;
// Chromium's own processes: its descendants, and whatever runs with this run's profile folder.
function chromiumPids() {
  const parent = new Map(), mine = new Set();
  for (const d of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${d}/stat`, 'utf8');
      parent.set(Number(d), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
      if (profile && fs.readFileSync(`/proc/${d}/cmdline`, 'utf8').includes(profile)) mine.add(Number(d));
    } catch (e) {}
  }
  if (browser && browser.pid) mine.add(browser.pid);
  for (let grew = true; grew;) {
    grew = false;
    for (const [pid, ppid] of parent) if (!mine.has(pid) && mine.has(ppid)) { mine.add(pid); grew = true; }
  }
  return [...mine];
}
function killAll(pids, signal) { for (const pid of pids) { try { process.kill(pid, signal); } catch (e) {} } }
function removeProfile() {
  if (!profile) return;
  try { fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 }); } catch (e) {}
  profile = null;
}
// Asks Chromium to quit, then kills what is left of it, and removes its profile.
async function stopChromium() {
  if (browser) {
    const pids = chromiumPids(), b = browser;
    if (b.exitCode === null && b.signalCode === null) {
      const gone = new Promise(r => b.once('exit', r));
      killAll([b.pid], 'SIGTERM');
      await Promise.race([gone, sleep(3000)]);
    }
    killAll(pids, 'SIGKILL');
    killAll(chromiumPids(), 'SIGKILL');
    browser = null;
  }
  removeProfile();
}
// The last resort when node itself is going: no waiting possible there.
process.on('exit', () => { if (browser) killAll(chromiumPids(), 'SIGKILL'); removeProfile(); });

function getJson(url) {
  return new Promise((res, rej) => {
    const req = http.get(url, r => { let b = ''; r.on('data', d => b += d);
      r.on('end', () => { try { res(JSON.parse(b)); } catch (e) { rej(e); } }); });
    req.on('error', rej);
    req.setTimeout(10000, () => req.destroy(new Error('no answer from ' + url)));
  });
}

// Starts Chromium and connects to its page; throws when Chromium does not come up.
async function startChromium() {
  profile = fs.mkdtempSync(path.join(os.tmpdir(), 'classact-chromium-'));
  browser = spawn(chromium, [...flags, `--user-data-dir=${profile}`, 'about:blank'], { stdio: ['ignore', 'ignore', 'pipe'] });
  let err = '';
  const started = new Promise((resolve, reject) => {
    const t = setTimeout(() => reject(new Error('no DevTools address within 60 s: ' + err.slice(-500))), 60000);
    browser.on('error', e => { clearTimeout(t); reject(e); });
    browser.on('exit', code => { clearTimeout(t); reject(new Error(`Chromium exited (${code}): ${err.slice(-500)}`)); });
    // Read to the end, or a full pipe would stall Chromium; only the tail is kept.
    browser.stderr.on('data', d => { err = (err + d).slice(-20000);
      const m = /DevTools listening on ws:\/\/[^:]+:(\d+)\//.exec(err);
      if (m) { clearTimeout(t); resolve(Number(m[1])); } });
  });
  const port = await started;
  for (let i = 0; ; ++i) {
    const targets = await getJson(`http://127.0.0.1:${port}/json/list`);
    const page = targets.find(t => t.type === 'page');
    if (page) return wsConnect(page.webSocketDebuggerUrl);
    if (i === 50) throw new Error('Chromium opened no page');
    await sleep(200);
  }
}

// Chromium failing to start is this machine's problem, not the game's: one more try, then skip.
async function launch() {
  for (let attempt = 1; ; ++attempt) {
    try { return await startChromium(); }
    catch (e) {
      await stopChromium();
      if (e.code === 'ENOENT') skip(`Chromium ('${chromium}') is not on PATH`);
      if (attempt === 2) skip(`Chromium did not start, twice: ${e.message}`);
      log(`Chromium did not start (${e.message.split('\n')[0]}); trying once more`);
    }
  }
}

async function main() {
  const ws = await launch();
  let nextId = 1, lost = null, crashed = false;
  const waiting = new Map(), consoleLines = [];
  ws.onmessage = text => { const m = JSON.parse(text);
    if (m.id && waiting.has(m.id)) { const w = waiting.get(m.id); waiting.delete(m.id);
      m.error ? w.reject(new Error(JSON.stringify(m.error))) : w.resolve(m.result); }
    else if (m.method === 'Runtime.consoleAPICalled') consoleLines.push(m.params.args.map(a => a.value).join(' '));
    else if (m.method === 'Runtime.exceptionThrown') consoleLines.push('EXCEPTION ' + ((m.params.exceptionDetails.exception || {}).description || JSON.stringify(m.params.exceptionDetails)).slice(0, 600));
    else if (m.method === 'Inspector.targetCrashed') crashed = true; };
  ws.onclose = () => { lost = 'Chromium closed the DevTools connection';
    for (const w of waiting.values()) w.reject(new Outcome(1, lost)); waiting.clear(); };
  // A call the page never answers is a hung page.
  const cdp = (method, params = {}) => new Promise((resolve, reject) => {
    if (lost) return reject(new Outcome(1, lost));
    const id = nextId++;
    const t = setTimeout(() => { waiting.delete(id); reject(new Outcome(1, `no answer to ${method} within 120 s (the page hangs)`)); }, 120000);
    waiting.set(id, { resolve: r => { clearTimeout(t); resolve(r); }, reject: e => { clearTimeout(t); reject(e); } });
    ws.send(JSON.stringify({ id, method, params })); });
  const evaluate = async expr => { const r = await cdp('Runtime.evaluate', { expression: expr, returnByValue: true });
    if (r.exceptionDetails) throw new Error(expr + ': ' + JSON.stringify(r.exceptionDetails).slice(0, 300)); return r.result.value; };
  await cdp('Runtime.enable');
  await cdp('Page.enable');
  await cdp('Inspector.enable');
  await cdp('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  // A phone's portrait screen.
  await cdp('Emulation.setDeviceMetricsOverride', { width: 540, height: 960, deviceScaleFactor: 1, mobile: true });
  // The page's frame count, from before its own scripts run: what the waits measure progress by.
  await cdp('Page.addScriptToEvaluateOnNewDocument', { source:
    'window.classactFrames = 0; (function tick() { window.classactFrames++; requestAnimationFrame(tick); })();' });

  const tail = () => consoleLines.slice(-20).join('\n');
  const pageErrors = () => consoleLines.filter(l => /EXCEPTION|Aborted|RuntimeError/.test(l));
  const passOn = e => { if (e instanceof Outcome) throw e; return null; };   // a lost browser is no missed frame
  const frameCount = () => evaluate('window.classactFrames || 0').catch(passOn);
  // Fails when the page has stopped drawing for a while, crashed, or reported an error.
  const stallSeconds = 60;
  const progress = { frames: 0, at: Date.now() };
  async function checkAlive(what) {
    if (crashed) fail(`${what}: the page crashed\n${tail()}`);
    if (pageErrors().length) fail(`${what}: the page reported errors\n${pageErrors().join('\n')}`);
    const f = await frameCount();
    if (f !== null && f !== progress.frames) { progress.frames = f; progress.at = Date.now(); }
    if (Date.now() - progress.at > stallSeconds * 1000) fail(`${what}: the page drew no frame for ${stallSeconds} s\n${tail()}`);
    return progress.frames;
  }
  // Over `frames` of the page's frames, and over the time those take at 60 a second (a
  // frame's game time is the time it took, so faster frames each move the game on less).
  const spent = (frames, f, t0) => f > frames && Date.now() - t0 > frames / 60 * 1000;
  // Waits until check() holds, for at most `frames` of the page's frames (and `seconds` as a last bound).
  async function waitFor(what, check, { frames = 900, seconds = 600 } = {}) {
    const f0 = await checkAlive(what), t0 = Date.now();
    for (;;) {
      // A page between documents fails a check; a lost browser ends the wait.
      if (await check().catch(passOn)) return;
      const f = await checkAlive(what);
      if (spent(frames, f - f0, t0)) fail(`${what} within ${frames} frames\n${tail()}`);
      if (Date.now() - t0 > seconds * 1000) fail(`${what} within ${seconds} s (${f - f0} frames)\n${tail()}`);
      await sleep(50);
    }
  }
  // At least n of the page's frames, and at least ms.
  async function waitFrames(n, ms = 0) {
    const f0 = await checkAlive('waiting for frames'), t0 = Date.now();
    while ((await checkAlive('waiting for frames')) - f0 < n || Date.now() - t0 < ms) await sleep(15);
  }
  const touchStart = (x, y) => cdp('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
  const touchEnd = () => cdp('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  // The press and the lift each get frames of their own, however slow the page is.
  async function tapAt(x, y) { await touchStart(x, y); await waitFrames(2, 60); await touchEnd(); await waitFrames(2, 60); }

  const ready = `typeof Module !== 'undefined' && Module.calledRun === true && typeof Module._classact_active === 'function'`;
  const active = p => evaluate(`Module.ccall('classact_active', 'number', ['string'], [${JSON.stringify(p)}]) === 1`);
  const pref = (k, d) => evaluate(`Module.ccall('classact_pref_int', 'number', ['string', 'number'], [${JSON.stringify(k)}, ${d}])`);
  const where = async p => evaluate(`(function() { var xy = Module._malloc(8);
      var ok = Module.ccall('classact_locate', 'number', ['string', 'number'], [${JSON.stringify(p)}, xy]);
      var r = ok ? [Module.HEAPF32[xy >> 2], Module.HEAPF32[(xy >> 2) + 1]] : null; Module._free(xy); return r; })()`);
  async function touch(p) {
    const at = await where(p);
    if (!at) fail(`'${p}' is not on screen`);
    await tapAt(at[0], at[1]);
  }
  const storeQuiet = () => evaluate(`Module.ccall('classact_store_pending', 'number', [], []) === 0`);
  const botNext = () => evaluate(`(function() { var p = Module._malloc(12); var k = Module._classact_bot_next(p);
      var r = [k, Module.HEAPF32[p >> 2], Module.HEAPF32[(p >> 2) + 1], Module.HEAPF32[(p >> 2) + 2]];
      Module._free(p); return r; })()`);

  // 1. A first visit (the browser profile is new): the page answers within seconds, on the teacher choice.
  const t0 = Date.now();
  await cdp('Page.navigate', { url: site });
  await waitFor('the game starting', () => evaluate(ready), { frames: Infinity, seconds: 180 });
  const interactive = (Date.now() - t0) / 1000;
  await waitFor('the teacher choice', () => active('Menus/CharacterSelection'));
  const shown = (Date.now() - t0) / 1000;
  log(`page running after ${interactive.toFixed(2)} s, teacher choice on screen after ${shown.toFixed(2)} s`);
  const size = await evaluate(`[window.innerWidth, window.innerHeight, window.devicePixelRatio, Module.canvas.width, Module.canvas.height]`);
  log(`page ${size[0]}x${size[1]} CSS px at ratio ${size[2]}, canvas ${size[3]}x${size[4]}`);
  log('WebGL renderer: ' + await evaluate(`(function() { var gl = document.createElement('canvas').getContext('webgl2');
      var i = gl && gl.getExtension('WEBGL_debug_renderer_info');
      return gl ? (i ? gl.getParameter(i.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER)) : 'none'; })()`));
  if (size[3] !== Math.round(size[0] * size[2]) || size[4] !== Math.round(size[1] * size[2])) fail('the canvas does not fill the page');

  // 2. Teacher chosen and confirmed by touch: the first level starts, and it is stored.
  await touch('Menus/CharacterSelection/FemaleTeacher');
  await waitFor('the confirm button', () => active('Menus/CharacterSelection/Canvas/ConfirmButton'), { frames: 300 });
  // The button takes taps once it has come in; a tap that came too early is tried again.
  for (let tries = 1; ; ++tries) {
    await waitFrames(45, 700);
    await touch('Menus/CharacterSelection/Canvas/ConfirmButton');
    try {
      await waitFor('the teacher being stored', async () => (await pref('IsCharacterSelected', 0)) === 1, { frames: 300 });
      break;
    } catch (e) {
      if (tries === 3 || !(e instanceof Outcome) || !(await active('Menus/CharacterSelection/Canvas/ConfirmButton'))) throw e;
      log('the confirm tap did not take; tapping again');
    }
  }
  await waitFor('the first level', async () => !(await active('Menus/CharacterSelection')), { frames: 600 });
  const levelBefore = await pref('LevelNum', 0);
  // The frame rate in the classroom.
  await waitFrames(30, 1000);
  const fpsFrom = { f: await checkAlive('the frame rate'), t: Date.now() };
  await sleep(3000);
  const fps = 1000 * ((await checkAlive('the frame rate')) - fpsFrom.f) / (Date.now() - fpsFrom.t);
  if (process.env.CLASSACT_WEB_PROFILE) {
    await cdp('Profiler.enable'); await cdp('Profiler.start'); await sleep(4000);
    const { profile: prof } = await cdp('Profiler.stop');
    const self = new Map(), dt = prof.timeDeltas, byId = new Map(prof.nodes.map(n => [n.id, n]));
    prof.samples.forEach((id, i) => { const n = byId.get(id), k = n.callFrame.functionName || n.callFrame.url;
      self.set(k, (self.get(k) || 0) + (dt[i] || 0)); });
    const total = [...self.values()].reduce((a, b) => a + b, 0);
    [...self.entries()].sort((a, b) => b[1] - a[1]).slice(0, 15)
      .forEach(([k, v]) => log(`profile ${(100 * v / total).toFixed(1)}% ${k}`));
  }
  const ownMs = await evaluate(`Module._classact_frame_ms()`);
  log(`about ${fps.toFixed(1)} frames per second in the classroom, ${ownMs.toFixed(1)} ms of each in the game's code`);

  // 3. The first level played with touches, where the game's own bot would touch, up to its claim.
  const playFrom = await checkAlive('the first level'), playT0 = Date.now(), playFrames = 20000;
  let touches = 0, held = null;
  while ((await pref('LevelNum', 0)) === levelBefore) {
    const f = await checkAlive('the first level');
    if (spent(playFrames, f - playFrom, playT0) || Date.now() - playT0 > 900000)
      fail(`the first level was not finished by touch in ${f - playFrom} frames, ${((Date.now() - playT0) / 1000).toFixed(0)} s (${touches} touches)\n${tail()}`);
    const [kind, x, y, seconds] = await botNext();
    if (kind === 1) {   // tap
      await tapAt(x, y);
      ++touches;
      await sleep(Math.max(60, seconds * 1000));
    } else if (kind === 2) {   // press
      await touchStart(x, y); held = { x, y }; ++touches;
      await waitFrames(2, 60);
    } else if (kind === 3) {   // glide to
      const from = held || { x, y }, steps = Math.max(1, Math.round(seconds * 30));
      for (let i = 1; i <= steps; ++i) {
        await cdp('Input.dispatchTouchEvent', { type: 'touchMove',
          touchPoints: [{ x: from.x + (x - from.x) * i / steps, y: from.y + (y - from.y) * i / steps, id: 1 }] });
        await sleep(Math.max(16, seconds * 1000 / steps));
      }
      held = { x, y };
    } else if (kind === 4) {   // lift
      await touchEnd(); held = null;
      await waitFrames(2, 60);
    } else {
      await sleep(Math.max(50, seconds * 1000));
    }
  }
  log(`the first level played with ${touches} touches in ${(await checkAlive('the first level')) - playFrom} frames, ` +
      `${((Date.now() - playT0) / 1000).toFixed(1)} s`);
  const sound = await evaluate(`Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'`);
  if (sound !== 'running') fail(`the sound is not playing after the first taps (Web Audio: ${sound})`);
  log('sound: Web Audio running');
  const level = await pref('LevelNum', 0), cash = await pref('Cash', 0);
  await waitFor('the store being written to IndexedDB', storeQuiet, { frames: 600 });
  log(`first level done: LevelNum ${level}, Cash ${cash}`);

  // 4. The tab hidden and shown again: the app pauses, the store is saved, the app-open ad is asked for.
  const seen = consoleLines.length;
  const setHidden = h => evaluate(`Object.defineProperty(document, 'hidden', { value: ${h}, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: '${h ? 'hidden' : 'visible'}', configurable: true });
      document.dispatchEvent(new Event('visibilitychange')); true`);
  await setHidden(true);
  await sleep(300);
  await setHidden(false);
  await waitFor('the app-open ad on return', async () =>
    consoleLines.slice(seen).some(l => l.includes('Calling App Open Ads')), { frames: 300 });
  if (!consoleLines.slice(seen).some(l => l.includes('Page hidden: pausing'))) fail('hiding the page did not pause the app');
  log('hidden and shown again: paused, and the app-open ad was asked for on return');

  // 5. Reload: the game goes on from where it was (no teacher choice, the same level number),
  // in a level that takes a player's touches.
  await evaluate('window.classactBeforeReload = true');
  await cdp('Page.reload', { ignoreCache: true });
  await waitFor('the game starting again', () => evaluate(`!window.classactBeforeReload && ${ready}`),
    { frames: Infinity, seconds: 180 });
  await waitFor('a level taking touches after the reload', async () =>
    !(await active('Menus/CharacterSelection')) && [1, 2].includes((await botNext())[0]), { frames: 1200 });
  if ((await pref('IsCharacterSelected', 0)) !== 1) fail('the teacher choice was lost on reload');
  if ((await pref('LevelNum', 0)) !== level) fail(`LevelNum is ${await pref('LevelNum', 0)} after the reload, not ${level}`);
  if (await active('Menus/CharacterSelection')) fail('the teacher choice is shown again after the reload');
  log(`after the reload: LevelNum ${level} kept, the game goes on without the teacher choice`);
  if (pageErrors().length) fail('the page reported errors:\n' + pageErrors().join('\n'));
  if (process.env.CLASSACT_WEB_CONSOLE) consoleLines.forEach(l => log('console: ' + l));
  ws.close();
  log('passed');
}

let ending = false;
async function end(code) {
  if (ending) return;
  ending = true;
  await stopChromium();
  process.exit(code);
}
for (const [signal, code] of [['SIGINT', 130], ['SIGTERM', 143], ['SIGHUP', 129]])
  process.on(signal, () => { if (!ending) console.error(`web-test: stopped by ${signal}`); end(code); });
main().then(() => end(0), e => {
  if (e instanceof Outcome && e.code === 77) console.error('web-test: SKIPPED: ' + e.message);
  else console.error('web-test: FAILED: ' + (e instanceof Outcome ? e.message : e.stack || String(e)));
  end(e instanceof Outcome ? e.code : 1);
});
