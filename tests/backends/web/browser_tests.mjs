// The browser game in headless Chromium, driven through the DevTools protocol (Node's own
// WebSocket where it has one, else Debian's node-ws): a race played with touch swipes and its picture, the built-in
// player's JSON against the desktop's headless game, the save across reloads, and the pages
// for a browser without WebGL 2 or without storage.
//
//   NODE_PATH=/usr/share/nodejs node browser_tests.mjs SITE_DIR [HEADLESS_GAME]
//
// Without HEADLESS_GAME the comparison with the desktop is left out. Prints one line per
// check and the figures (load to first race frame, frame times); exits non-zero on a failure.
import { spawn, execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, extname, normalize } from 'node:path';
import { inflateSync } from 'node:zlib';
import { createRequire } from 'node:module';

const WebSocketClient = globalThis.WebSocket ?? createRequire(import.meta.url)('ws');

const [site, headlessGame] = process.argv.slice(2);
if (!site || !existsSync(join(site, 'index.html'))) {
  console.error('usage: browser_tests.mjs SITE_DIR [HEADLESS_GAME]');
  process.exit(2);
}

// ---- a static server on 127.0.0.1 ----
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
const server = createServer((req, res) => {
  const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
  const file = join(site, path === '/' ? 'index.html' : path);
  if (!file.startsWith(site) || !existsSync(file)) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' });
  res.end(readFileSync(file));
});
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const base = `http://127.0.0.1:${server.address().port}/index.html`;

// ---- Chromium and the protocol ----
const profile = mkdtempSync(join(tmpdir(), 'qz-chromium-'));
const chromium = spawn('chromium', [
  '--headless', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
  '--autoplay-policy=no-user-gesture-required', '--remote-debugging-port=0', `--user-data-dir=${profile}`,
  'about:blank',
], { stdio: ['ignore', 'ignore', 'pipe'] });
const endpoint = await new Promise((ok, fail) => {
  let text = '';
  chromium.stderr.on('data', (d) => {
    text += d;
    const m = text.match(/DevTools listening on (ws:\/\/\S+)/);
    if (m) ok(m[1]);
  });
  chromium.on('exit', () => fail(new Error('chromium ended: ' + text.slice(-500))));
  setTimeout(() => fail(new Error('chromium did not start')), 30000);
});
const ws = new WebSocketClient(endpoint);
await new Promise((ok) => ws.addEventListener('open', ok));
let nextId = 1;
const waiting = new Map();
const listeners = [];
ws.addEventListener('message', (m) => {
  const msg = JSON.parse(m.data);
  if (msg.id && waiting.has(msg.id)) {
    const { ok, fail } = waiting.get(msg.id);
    waiting.delete(msg.id);
    msg.error ? fail(new Error(JSON.stringify(msg.error))) : ok(msg.result);
  } else if (msg.method) {
    for (const l of listeners) l(msg);
  }
});
function send(method, params = {}, sessionId) {
  const id = nextId++;
  ws.send(JSON.stringify({ id, method, params, sessionId }));
  return new Promise((ok, fail) => waiting.set(id, { ok, fail }));
}
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

// A page in a fresh browser context (its own storage), phone-sized, with touch.
async function openPage({ width = 540, height = 960, beforeLoad } = {}) {
  const { browserContextId } = await send('Target.createBrowserContext');
  const { targetId } = await send('Target.createTarget', { url: 'about:blank', browserContextId });
  const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
  const page = { sessionId, console: [], call: (m, p) => send(m, p, sessionId) };
  listeners.push((msg) => {
    if (msg.sessionId !== sessionId) return;
    if (msg.method === 'Runtime.consoleAPICalled')
      page.console.push(msg.params.args.map((a) => a.value ?? a.description ?? '').join(' '));
    if (msg.method === 'Runtime.exceptionThrown') page.console.push('exception: ' + msg.params.exceptionDetails.text);
  });
  await page.call('Runtime.enable');
  await page.call('Page.enable');
  await page.call('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 1, mobile: true });
  await page.call('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  if (beforeLoad) await page.call('Page.addScriptToEvaluateOnNewDocument', { source: beforeLoad });
  page.eval = async (expr) => (await page.call('Runtime.evaluate', { expression: expr, returnByValue: true })).result.value;
  page.go = async (query = '') => {
    page.console.length = 0;
    await page.call('Page.navigate', { url: base + query });
  };
  page.until = async (what, test, ms = 60000) => {
    const end = Date.now() + ms;
    while (Date.now() < end) {
      const v = await test();
      if (v) return v;
      await sleep(100);
    }
    throw new Error(`timed out waiting for ${what}; console:\n  ` + page.console.slice(-15).join('\n  '));
  };
  page.line = (re) => page.console.find((l) => re.test(l));
  page.touch = async (type, x, y) =>
    page.call('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
  page.tap = async (x, y) => {
    await page.touch('touchStart', x, y);
    await sleep(80);
    await page.touch('touchEnd', x, y);
  };
  page.swipe = async (x, y, dx) => {
    await page.touch('touchStart', x, y);
    for (let i = 1; i <= 6; ++i) {
      await sleep(25);
      await page.touch('touchMove', x + (dx * i) / 6, y);
    }
    await page.touch('touchEnd', x + dx, y);
  };
  page.shot = async () => decodePng(Buffer.from((await page.call('Page.captureScreenshot', { format: 'png' })).data, 'base64'));
  page.stored = (key) => page.eval(`localStorage.getItem('quizzaroo/${key}')`);
  page.close = () => send('Target.closeTarget', { targetId }).then(() => send('Target.disposeBrowserContext', { browserContextId }));
  return page;
}

// ---- PNG (8-bit RGB or RGBA, as Chromium writes it) ----
function decodePng(buf) {
  let pos = 8, width = 0, height = 0, channels = 4;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), type = buf.toString('ascii', pos + 4, pos + 8);
    const body = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') idat.push(body);
    pos += 12 + len;
  }
  const raw = inflateSync(Buffer.concat(idat)), stride = width * channels;
  const out = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const f = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? out[y * stride + x - channels] : 0;
      const b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? out[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const pred = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][f];
      out[y * stride + x] = (line[x] + pred) & 255;
    }
  }
  return { width, height, at: (x, y) => [0, 1, 2].map((i) => out[(y * width + x) * channels + i]) };
}
// Dark text on the white question card, as the desktop window's test counts it.
function darkPixels(s, x0, y0, x1, y1) {
  let n = 0;
  for (let y = y0; y < y1; ++y)
    for (let x = x0; x < x1; ++x) {
      const [r, g, b] = s.at(x, y);
      if (r < 110 && g < 110 && b < 140) ++n;
    }
  return n;
}

// ---- checks ----
let failures = 0;
function check(ok, what, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${ok || !detail ? '' : ': ' + detail}`);
  if (!ok) failures++;
}
const jsonLines = (page) => page.console.filter((l) => l.startsWith('{')).map((l) => JSON.parse(l));
const finished = (page) => page.until('the built-in player to finish', () => page.line(/^quizzaroo finished/), 240000);

try {
  // A race played by touch: the play button tapped, gates answered with swipes both ways.
  {
    const page = await openPage();
    await page.go();
    await page.until('the game to start', () => page.eval('document.body.dataset.ready === "1"'));
    await sleep(1500);
    // PLAY sits 600 reference pixels below the middle of the 1080 x 1920 layout.
    await page.tap(270, 480 + 300);
    await page.until('the race', () => page.line(/^first race frame/));
    await sleep(2500);
    const s = await page.shot();
    const sky = s.at(5, 110), track = s.at(270, 900);
    check(sky[0] + sky[1] + sky[2] > 500, 'touch race: the sky fills the top corners', `sky ${sky}`);
    check(track[2] > track[0] + 60, 'touch race: the blue track fills the bottom middle', `track ${track}`);
    const dark = darkPixels(s, 60, 150, 480, 230);
    check(dark > 200, 'touch race: the question text is on its card', `${dark} dark pixels`);
    // Swipes both ways until the race has ended (won or lost: the touches answer blindly);
    // its end is in the events log the page keeps, as on the desktop.
    const ended = () => page.eval(`quizzaroo.events().split('\\n').filter((l) => l)
        .map((l) => JSON.parse(l)).find((e) => e.name === 'progression' && e.fields.status !== 'start')`);
    let end = null;
    for (let i = 0; i < 80 && !end; ++i) {
      await page.swipe(270, 700, i % 2 ? 160 : -160);
      await sleep(600);
      end = await ended();
    }
    check(!!end, 'touch race: played to its end by touch', 'no progression event');
    if (end) console.log(`        the race ended: ${end.fields.status} (${end.fields.progression01})`);
    await page.close();
  }

  // The built-in player: the same races as the desktop's headless game for the same seed,
  // then the save across reloads.
  {
    const page = await openPage();
    const args = { races: 2, seed: 3 };
    await page.go(`?autoplay=${args.races}&seed=${args.seed}&steps=10&stats`);
    await finished(page);
    const browser = jsonLines(page);
    check(browser.length === args.races, `autoplay: ${args.races} JSON lines on the console`, `${browser.length}`);
    const first = page.line(/^first race frame/);
    if (first) console.log('figure: ' + first);
    if (headlessGame) {
      const data = mkdtempSync(join(tmpdir(), 'qz-headless-'));
      const out = execFileSync(headlessGame, ['--headless', '--autoplay', '--json', '--races', String(args.races),
        '--seed', String(args.seed), '--data-dir', data], { encoding: 'utf8' });
      rmSync(data, { recursive: true, force: true });
      const desktop = out.split('\n').filter((l) => l.startsWith('{')).map((l) => JSON.parse(l));
      check(JSON.stringify(browser) === JSON.stringify(desktop), 'autoplay: the same races as the headless game',
        `\n  browser ${JSON.stringify(browser)}\n  desktop ${JSON.stringify(desktop)}`);
    }
    const level = await page.stored('LAST_LEVEL'), coins = await page.stored('COIN_NUMBER');
    // A plain reload: the game boots on the kept save and leaves it as it was.
    await page.go();
    await page.until('the game to start', () => page.eval('document.body.dataset.ready === "1"'));
    await sleep(2000);
    check(await page.stored('LAST_LEVEL') === level && await page.stored('COIN_NUMBER') === coins,
      'reload: level and coins are where they were', `level ${level}, coins ${coins}`);
    // And the game reads it: the next race starts where the last one left off.
    await page.go(`?autoplay=1&seed=${args.seed}&steps=10`);
    await finished(page);
    const next = jsonLines(page)[0], last = browser[browser.length - 1];
    check(next && last && next.level === last.level_after && next.coins_before === last.coins_after,
      'reload: the next race starts at the kept level with the kept coins',
      `last ${last && last.level_after}/${last && last.coins_after}, next ${next && next.level}/${next && next.coins_before}`);
    await page.close();
  }

  // Frame times, as ?stats prints them, while a race is played in real time.
  {
    const page = await openPage();
    await page.go('?autoplay=1&stats');
    await page.until('frame figures', () => page.line(/^stats after/), 120000);
    const at = page.console.findIndex((l) => /^stats after/.test(l));
    console.log('figure: ' + page.console.slice(at, at + 6).join('\n        '));
    await page.close();
  }

  // No WebGL 2: a page that says so, and no game.
  {
    const page = await openPage({
      beforeLoad: `{ const get = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          return kind === 'webgl2' ? null : get.call(this, kind, ...rest); }; }`,
    });
    await page.go();
    const text = await page.until('the unsupported page', () =>
      page.eval(`getComputedStyle(document.getElementById('unsupported')).display !== 'none' && document.getElementById('unsupported').innerText`), 20000);
    check(/needs WebGL 2/.test(text), 'no WebGL 2: the page says the game needs it', text);
    await page.close();
  }

  // Storage the browser refuses (private mode) or that is full: the game plays on a save in
  // memory and says progress will not be kept.
  for (const [what, setItem] of [
    ['refused storage', `function () { throw new DOMException('denied', 'SecurityError'); }`],
    ['full storage', `function (key, value) {
        if (key.endsWith('.probe')) return this.constructor.prototype.__set.call(this, key, value);
        throw new DOMException('full', 'QuotaExceededError'); }`],
  ]) {
    const page = await openPage({
      beforeLoad: `Storage.prototype.__set = Storage.prototype.setItem; Storage.prototype.setItem = ${setItem};`,
    });
    await page.go('?autoplay=1&steps=10');
    await finished(page);
    const notice = await page.eval(`document.getElementById('notice').innerText`);
    check(/Progress will not be kept/.test(notice), `${what}: the page says progress will not be kept`, notice);
    check(jsonLines(page).length === 1, `${what}: the race is played all the same`);
    await page.close();
  }
} catch (e) {
  console.log('FAIL ' + e.message);
  failures++;
} finally {
  ws.close();
  chromium.kill();
  server.close();
  await sleep(300);
  rmSync(profile, { recursive: true, force: true });
}
console.log(failures ? `${failures} browser check(s) failed` : 'all browser checks passed');
process.exit(failures ? 1 : 0);
