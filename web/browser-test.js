#!/usr/bin/env node
// The web build in a real browser: headless Chromium (WebGL 2 on SwiftShader) loads the page,
// picks the teacher and starts the first level with touch events, finishes the level, reloads,
// and checks that the game goes on from where it was. Also measures the time until the page
// answers taps and the frame rate.  node web/browser-test.js SITE_URL
// Talks to Chromium over its DevTools protocol with a small WebSocket client of its own.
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
function fail(message) { console.error('web-test: FAILED: ' + message); cleanup(); process.exit(1); }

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
    }, close() { sock.destroy(); } };
    sock.on('connect', () => sock.write(`GET ${u.pathname} HTTP/1.1\r\nHost: ${u.host}\r\nUpgrade: websocket\r\n` +
      `Connection: Upgrade\r\nSec-WebSocket-Key: ${key}\r\nSec-WebSocket-Version: 13\r\n\r\n`));
    sock.on('error', reject);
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
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'classact-chromium-'));
const flags = ['--headless=new', '--remote-debugging-port=0', `--user-data-dir=${profile}`,
  '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
  '--window-size=540,960', '--autoplay-policy=no-user-gesture-required', '--no-first-run',
  '--no-default-browser-check', '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
  '--disable-backgrounding-occluded-windows', '--mute-audio'];
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');   // Chromium refuses root otherwise
let browser = null;
function cleanup() { if (browser) { try { browser.kill('SIGKILL'); } catch (e) {} browser = null; }
  for (let i = 0; i < 20; ++i) { try { fs.rmSync(profile, { recursive: true, force: true }); return; }
    catch (e) { require('child_process').execSync('sleep 0.1'); } } }
process.on('exit', cleanup);

function getJson(url) {
  return new Promise((res, rej) => http.get(url, r => { let b = ''; r.on('data', d => b += d);
    r.on('end', () => { try { res(JSON.parse(b)); } catch (e) { rej(e); } }); }).on('error', rej));
}
const sleep = ms => new Promise(r => setTimeout(r, ms));

async function main() {
  browser = spawn(chromium, [...flags, 'about:blank'], { stdio: ['ignore', 'ignore', 'pipe'] });
  const port = await new Promise((resolve, reject) => {
    let err = '';
    const t = setTimeout(() => reject(new Error('Chromium did not start: ' + err.slice(-500))), 30000);
    browser.stderr.on('data', d => { err += d; const m = /DevTools listening on ws:\/\/[^:]+:(\d+)\//.exec(err);
      if (m) { clearTimeout(t); resolve(Number(m[1])); } });
    browser.on('exit', code => reject(new Error(`Chromium exited (${code}): ${err.slice(-500)}`)));
  });
  const targets = await getJson(`http://127.0.0.1:${port}/json/list`);
  const page = targets.find(t => t.type === 'page');
  const ws = await wsConnect(page.webSocketDebuggerUrl);
  let nextId = 1; const waiting = new Map(); const consoleLines = [];
  ws.onmessage = text => { const m = JSON.parse(text);
    if (m.id && waiting.has(m.id)) { const w = waiting.get(m.id); waiting.delete(m.id);
      m.error ? w.reject(new Error(JSON.stringify(m.error))) : w.resolve(m.result); }
    else if (m.method === 'Runtime.consoleAPICalled') consoleLines.push(m.params.args.map(a => a.value).join(' '));
    else if (m.method === 'Runtime.exceptionThrown') consoleLines.push('EXCEPTION ' + ((m.params.exceptionDetails.exception || {}).description || JSON.stringify(m.params.exceptionDetails)).slice(0, 600)); };
  const cdp = (method, params = {}) => new Promise((resolve, reject) => { const id = nextId++;
    waiting.set(id, { resolve, reject }); ws.send(JSON.stringify({ id, method, params })); });
  const evaluate = async expr => { const r = await cdp('Runtime.evaluate', { expression: expr, returnByValue: true });
    if (r.exceptionDetails) throw new Error(expr + ': ' + JSON.stringify(r.exceptionDetails).slice(0, 300)); return r.result.value; };
  await cdp('Runtime.enable');
  await cdp('Page.enable');
  await cdp('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  // A phone's portrait screen.
  await cdp('Emulation.setDeviceMetricsOverride', { width: 540, height: 960, deviceScaleFactor: 1, mobile: true });

  const ready = `typeof Module !== 'undefined' && Module.calledRun === true && typeof Module._classact_active === 'function'`;
  const active = p => evaluate(`Module.ccall('classact_active', 'number', ['string'], [${JSON.stringify(p)}]) === 1`);
  const pref = (k, d) => evaluate(`Module.ccall('classact_pref_int', 'number', ['string', 'number'], [${JSON.stringify(k)}, ${d}])`);
  const where = async p => evaluate(`(function() { var xy = Module._malloc(8);
      var ok = Module.ccall('classact_locate', 'number', ['string', 'number'], [${JSON.stringify(p)}, xy]);
      var r = ok ? [Module.HEAPF32[xy >> 2], Module.HEAPF32[(xy >> 2) + 1]] : null; Module._free(xy); return r; })()`);
  async function waitFor(what, check, seconds) {
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end) { if (await check().catch(() => false)) return; await sleep(50); }
    fail(`${what} within ${seconds} s\n` + consoleLines.slice(-20).join('\n'));
  }
  async function touch(p) {
    const at = await where(p);
    if (!at) fail(`'${p}' is not on screen`);
    const point = [{ x: at[0], y: at[1], id: 1 }];
    await cdp('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
    await sleep(80);
    await cdp('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await sleep(80);
  }
  async function key(text, code, keyCode) {
    for (const type of ['keyDown', 'keyUp']) await cdp('Input.dispatchKeyEvent', { type, key: text, code, text: type === 'keyDown' ? text : undefined, windowsVirtualKeyCode: keyCode });
  }
  const storeQuiet = () => evaluate(`Module.ccall('classact_store_pending', 'number', [], []) === 0`);

  // 1. A first visit (the browser profile is new): the page answers within seconds, on the teacher choice.
  const t0 = Date.now();
  await cdp('Page.navigate', { url: site });
  await waitFor('the game starting', () => evaluate(ready), 60);
  const interactive = (Date.now() - t0) / 1000;
  await waitFor('the teacher choice', () => active('Menus/CharacterSelection'), 20);
  const shown = (Date.now() - t0) / 1000;
  log(`page running after ${interactive.toFixed(2)} s, teacher choice on screen after ${shown.toFixed(2)} s`);
  const size = await evaluate(`[window.innerWidth, window.innerHeight, window.devicePixelRatio, Module.canvas.width, Module.canvas.height]`);
  log(`page ${size[0]}x${size[1]} CSS px at ratio ${size[2]}, canvas ${size[3]}x${size[4]}`);
  if (size[3] !== Math.round(size[0] * size[2]) || size[4] !== Math.round(size[1] * size[2])) fail('the canvas does not fill the page');

  // 3. Teacher chosen and confirmed by touch: the first level starts, and it is stored.
  await touch('Menus/CharacterSelection/FemaleTeacher');
  await waitFor('the confirm button', () => active('Menus/CharacterSelection/Canvas/ConfirmButton'), 5);
  await sleep(700);
  await touch('Menus/CharacterSelection/Canvas/ConfirmButton');
  await waitFor('the teacher being stored', async () => (await pref('IsCharacterSelected', 0)) === 1, 10);
  await waitFor('the first level', async () => !(await active('Menus/CharacterSelection')), 10);
  const levelBefore = await pref('LevelNum', 0);
  // The frame rate in the classroom.
  await sleep(1000);
  const frames = await cdp('Runtime.evaluate', { expression: `new Promise(function(done) { var n = 0, t0 = performance.now();
      (function tick() { if (++n < 180) requestAnimationFrame(tick); else done(1000 * n / (performance.now() - t0)); })(); })`,
      awaitPromise: true, returnByValue: true });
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
  log(`about ${frames.result.value.toFixed(1)} frames per second in the classroom, ${ownMs.toFixed(1)} ms of each in the game's code`);
  // The first level played with touches, where the game's own bot would touch, up to its claim.
  const botNext = () => evaluate(`(function() { var p = Module._malloc(12); var k = Module._classact_bot_next(p);
      var r = [k, Module.HEAPF32[p >> 2], Module.HEAPF32[(p >> 2) + 1], Module.HEAPF32[(p >> 2) + 2]];
      Module._free(p); return r; })()`);
  const playEnd = Date.now() + 120000;
  let touches = 0, held = null;
  while ((await pref('LevelNum', 0)) === levelBefore) {
    if (Date.now() > playEnd) fail(`the first level was not finished by touch in 120 s (${touches} touches)\n` + consoleLines.slice(-15).join('\n'));
    const [kind, x, y, seconds] = await botNext();
    const point = [{ x, y, id: 1 }];
    if (kind === 1) {   // tap
      await cdp('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
      await sleep(60);
      await cdp('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      ++touches;
      await sleep(Math.max(60, seconds * 1000));
    } else if (kind === 2) {   // press
      await cdp('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point }); held = { x, y }; ++touches;
      await sleep(60);
    } else if (kind === 3) {   // glide to
      const from = held || { x, y }, steps = Math.max(1, Math.round(seconds * 30));
      for (let i = 1; i <= steps; ++i) {
        await cdp('Input.dispatchTouchEvent', { type: 'touchMove',
          touchPoints: [{ x: from.x + (x - from.x) * i / steps, y: from.y + (y - from.y) * i / steps, id: 1 }] });
        await sleep(Math.max(16, seconds * 1000 / steps));
      }
      held = { x, y };
    } else if (kind === 4) {   // lift
      await cdp('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] }); held = null;
      await sleep(60);
    } else {
      await sleep(Math.max(50, seconds * 1000));
    }
  }
  log(`the first level played with ${touches} touches`);
  const sound = await evaluate(`Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'`);
  if (sound !== 'running') fail(`the sound is not playing after the first taps (Web Audio: ${sound})`);
  log('sound: Web Audio running');
  const level = await pref('LevelNum', 0), cash = await pref('Cash', 0);
  await waitFor('the store being written to IndexedDB', storeQuiet, 10);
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
    consoleLines.slice(seen).some(l => l.includes('Calling App Open Ads')), 5);
  if (!consoleLines.slice(seen).some(l => l.includes('Page hidden: pausing'))) fail('hiding the page did not pause the app');
  log('hidden and shown again: paused, and the app-open ad was asked for on return');

  // 5. Reload: the game goes on from where it was (no teacher choice, the same level number).
  await cdp('Page.reload', { ignoreCache: true });
  await sleep(500);
  await waitFor('the game starting again', () => evaluate(ready), 60);
  await sleep(3000);
  if ((await pref('IsCharacterSelected', 0)) !== 1) fail('the teacher choice was lost on reload');
  if ((await pref('LevelNum', 0)) !== level) fail(`LevelNum is ${await pref('LevelNum', 0)} after the reload, not ${level}`);
  if (await active('Menus/CharacterSelection')) fail('the teacher choice is shown again after the reload');
  log(`after the reload: LevelNum ${level} kept, the game goes on without the teacher choice`);
  const errors = consoleLines.filter(l => /EXCEPTION|Aborted|RuntimeError/.test(l));
  if (errors.length) fail('the page reported errors:\n' + errors.join('\n'));
  ws.close();
  log('passed');
  cleanup();
  process.exit(0);
}
main().catch(e => fail(e.stack || String(e)));
