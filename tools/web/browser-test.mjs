// The browser build played in headless Chromium through its DevTools protocol.
//
//   node [--experimental-websocket] tools/web/browser-test.mjs SITE OUT [--figures] [--only NAME]
//
// SITE is the web preset's site folder, OUT a folder for the screenshots and
// the figures (figures.json). Checks, on one browser profile:
//   play     the page loads, a click skips the intro, the main menu comes up;
//            a level started from the address (?level=1-1&autoplay=SEED) is won
//            by the automatic player; after a reload the saves hold the win
//   damaged  a store file damaged in IndexedDB is set aside and the game starts
//   sizes    480x320 and 2560x1080 (and 1024x768 in play): the drawing buffer
//            is the page's size in device pixels and the picture reaches every
//            edge, on the main menu and on a board
//   input    a level played by hand: the sentences tapped away, the pad and
//            the fire button touched (the crosshair follows, a round is
//            fired), a gamepad (a page-side stand-in for the browser's
//            Gamepad API) steering and firing, the tab hidden (the board
//            pauses behind its menu, the clock stops) and shown again
// and no page shows a console error or an uncaught exception; sound starts
// only with the first click (the browser's autoplay rule). --figures also
// measures the busiest board's frame rate. Exit status 0 when all passed.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync, mkdirSync, readFileSync, readdirSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { gzipSync, inflateSync } from "node:zlib";
import { connect } from "node:net";
import { randomBytes } from "node:crypto";
import { serve } from "./serve.mjs";

const args = process.argv.slice(2);
const positional = args.filter((a, i) => !a.startsWith("--") && !(args[i - 1] || "").startsWith("--only"));
const [site, out] = positional;
const wantFigures = args.includes("--figures");
const only = args.includes("--only") ? args[args.indexOf("--only") + 1] : null;
if (!site || !out) {
  console.error("usage: browser-test.mjs SITE OUT [--figures] [--only play|damaged|sizes|input]");
  process.exit(2);
}
mkdirSync(out, { recursive: true });

const CHROMIUM = process.env.HS_CHROMIUM || "chromium";
const SCREEN = { Splash: 0, MainMenu: 1, Loading: 5, Gameboard: 6 };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const t0 = Date.now();
const say = (text) => console.log(`[${((Date.now() - t0) / 1000).toFixed(1).padStart(6)}s] ${text}`);

// --- the browser ---

async function startChromium(profile) {
  const proc = spawn(CHROMIUM, [
    "--headless", "--no-sandbox", "--no-first-run", "--no-default-browser-check",
    "--remote-debugging-address=127.0.0.1", "--remote-debugging-port=0", `--user-data-dir=${profile}`,
    "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
    "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
    "--disable-backgrounding-occluded-windows", "--window-size=1024,768",
    // As a real browser: no sound before the page has had a click, touch or key.
    "--autoplay-policy=document-user-activation-required", "about:blank",
  ], { stdio: ["ignore", "ignore", "pipe"] });
  let stderr = "";
  proc.on("error", (e) => { stderr += `${CHROMIUM}: ${e.message} (./hs setup installs chromium)\n`; });
  const ws = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error("Chromium did not start:\n" + stderr)), 30000);
    proc.stderr.on("data", (d) => {
      stderr += d;
      const m = /DevTools listening on (ws:\/\/\S+)/.exec(stderr);
      if (m) { clearTimeout(timer); resolve(m[1]); }
    });
    proc.on("exit", (code) => reject(new Error(`Chromium exited (${code}):\n${stderr}`)));
  });
  return { proc, ws };
}

// Node 20 has a WebSocket behind --experimental-websocket; Debian 12's Node 18
// has none, so without it the few parts of RFC 6455 the DevTools need: text
// messages, fragments, masking of what we send.
class PlainWebSocket {
  constructor(url) {
    const u = new URL(url);
    this.buffer = Buffer.alloc(0);
    this.parts = [];
    this.open = false;
    this.socket = connect(Number(u.port), u.hostname, () => {
      this.socket.write(`GET ${u.pathname}${u.search} HTTP/1.1\r\nHost: ${u.host}\r\nUpgrade: websocket\r\n` +
        `Connection: Upgrade\r\nSec-WebSocket-Key: ${randomBytes(16).toString("base64")}\r\n` +
        "Sec-WebSocket-Version: 13\r\n\r\n");
    });
    this.socket.on("data", (d) => this.receive(d));
    this.socket.on("error", (e) => this.onerror && this.onerror(e));
  }
  receive(data) {
    this.buffer = Buffer.concat([this.buffer, data]);
    if (!this.open) {
      const end = this.buffer.indexOf("\r\n\r\n");
      if (end < 0) return;
      const head = this.buffer.toString("latin1", 0, end);
      this.buffer = this.buffer.subarray(end + 4);
      if (!/^HTTP\/1\.1 101/.test(head)) return this.onerror && this.onerror(new Error(head.split("\r\n")[0]));
      this.open = true;
      this.onopen && this.onopen();
    }
    for (;;) {
      const b = this.buffer;
      if (b.length < 2) return;
      let len = b[1] & 127, at = 2;
      if (len === 126) { if (b.length < 4) return; len = b.readUInt16BE(2); at = 4; }
      else if (len === 127) { if (b.length < 10) return; len = Number(b.readBigUInt64BE(2)); at = 10; }
      if (b.length < at + len) return;
      const opcode = b[0] & 15, fin = (b[0] & 128) !== 0;
      const payload = b.subarray(at, at + len);
      this.buffer = b.subarray(at + len);
      if (opcode === 8) { this.socket.end(); return; }
      if (opcode === 9) { this.frame(10, payload); continue; }
      if (opcode === 1 || opcode === 0) {
        this.parts.push(payload);
        if (fin) {
          const text = Buffer.concat(this.parts).toString("utf8");
          this.parts = [];
          this.onmessage && this.onmessage({ data: text });
        }
      }
    }
  }
  frame(opcode, payload) {
    const mask = randomBytes(4), n = payload.length;
    const head = n < 126 ? Buffer.from([128 | opcode, 128 | n])
      : n < 65536 ? Buffer.from([128 | opcode, 128 | 126, n >> 8, n & 255])
      : Buffer.concat([Buffer.from([128 | opcode, 128 | 127]), (() => { const x = Buffer.alloc(8); x.writeBigUInt64BE(BigInt(n)); return x; })()]);
    const body = Buffer.from(payload);
    for (let i = 0; i < n; i++) body[i] ^= mask[i & 3];
    this.socket.write(Buffer.concat([head, mask, body]));
  }
  send(text) { this.frame(1, Buffer.from(text, "utf8")); }
  close() { if (this.open) this.frame(8, Buffer.alloc(0)); this.socket.end(); }
}

class Cdp {
  constructor(url) {
    this.id = 0;
    this.pending = new Map();
    this.listeners = [];
    this.socket = typeof WebSocket === "function" ? new WebSocket(url) : new PlainWebSocket(url);
    this.socket.onmessage = (e) => {
      const msg = JSON.parse(e.data);
      if (msg.id && this.pending.has(msg.id)) {
        const { resolve, reject } = this.pending.get(msg.id);
        this.pending.delete(msg.id);
        msg.error ? reject(new Error(JSON.stringify(msg.error))) : resolve(msg.result);
      } else if (msg.method) {
        for (const l of this.listeners) l(msg);
      }
    };
    this.opened = new Promise((resolve, reject) => {
      this.socket.onopen = resolve;
      this.socket.onerror = reject;
    });
  }
  send(method, params = {}, sessionId) {
    const id = ++this.id;
    this.socket.send(JSON.stringify({ id, method, params, sessionId }));
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject }));
  }
  on(fn) { this.listeners.push(fn); }
  close() { this.socket.close(); }
}

// One tab, its console collected.
class Page {
  constructor(cdp, sessionId) {
    this.cdp = cdp;
    this.session = sessionId;
    this.errors = [];
    this.lines = [];
    cdp.on((msg) => {
      if (msg.sessionId !== sessionId) return;
      if (msg.method === "Runtime.consoleAPICalled") {
        const text = msg.params.args.map((a) => a.value ?? a.description ?? "").join(" ");
        this.lines.push(`${msg.params.type}: ${text}`);
        if (msg.params.type === "error" || msg.params.type === "assert") this.errors.push(text);
      } else if (msg.method === "Runtime.exceptionThrown") {
        const d = msg.params.exceptionDetails;
        const text = (d.exception && d.exception.description) || d.text;
        this.lines.push(`exception: ${text}`);
        this.errors.push(text);
      } else if (msg.method === "Log.entryAdded" && msg.params.entry.level === "error") {
        const e = msg.params.entry;
        this.lines.push(`log error: ${e.text} ${e.url || ""}`);
        this.errors.push(`${e.text} ${e.url || ""}`);
      }
    });
  }
  static async open(cdp) {
    const { targetId } = await cdp.send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await cdp.send("Target.attachToTarget", { targetId, flatten: true });
    const page = new Page(cdp, sessionId);
    page.targetId = targetId;
    for (const domain of ["Runtime", "Page", "Log"]) await page.send(`${domain}.enable`);
    return page;
  }
  send(method, params) { return this.cdp.send(method, params, this.session); }
  async eval(expression) {
    const r = await this.send("Runtime.evaluate", { expression, returnByValue: true });
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.text}`);
    return r.result.value;
  }
  async waitFor(expression, timeoutMs, what) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      let v;
      try { v = await this.eval(expression); } catch { v = undefined; }
      if (v) return v;
      if (Date.now() > end) throw new Error(`timed out after ${timeoutMs / 1000} s waiting for ${what || expression}`);
      await sleep(100);
    }
  }
  async size(width, height) {
    await this.send("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor: 1, mobile: false });
  }
  async load(url) {
    await this.send("Page.navigate", { url });
    // Generous: on two cores a page at 2560x1080 drawn in software is slow to replace.
    await this.waitFor("document.readyState === 'complete' && !!window.Module", 120000, "the page");
  }
  // The game's loop held meanwhile: drawn in software, a large page's frames
  // would keep the compositor from a capture for minutes on two cores.
  async screenshot(file) {
    await this.eval("Module.pauseMainLoop()");
    let data;
    try {
      await sleep(100);
      ({ data } = await this.send("Page.captureScreenshot", { format: "png" }));
    } finally {
      await this.eval("Module.resumeMainLoop()");
    }
    const bytes = Buffer.from(data, "base64");
    writeFileSync(file, bytes);
    return decodePng(bytes);
  }
  async click(x, y) {
    for (const type of ["mousePressed", "mouseReleased"])
      await this.send("Input.dispatchMouseEvent", { type, x, y, button: "left", clickCount: 1 });
  }
  // One finger: down at the first point, through the others, up, each for
  // two of the game's frames as a hand would.
  async touch(...points) {
    const at = ([x, y]) => [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
    await this.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: at(points[0]) });
    for (const p of points.slice(1)) {
      await this.frames(2);
      await this.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: at(p) });
    }
    await this.frames(2);
    await this.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  }
  board() { return this.eval("JSON.parse(Module.ccall('hs_board', 'string', [], []))"); }
  // Returns once the game has run n more frames (each one reads the input).
  async frames(n) {
    const now = await this.eval("Module._hs_frames()");
    await this.waitFor(`Module._hs_frames() >= ${now + n}`, 10000, `${n} frames`);
  }
  audioState() { return this.eval("Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'"); }
  screen() { return this.eval("Module._hs_screen ? Module._hs_screen() : -2"); }
  async close() { await this.cdp.send("Target.closeTarget", { targetId: this.targetId }); }
}

// --- pictures: just enough PNG (8-bit RGB or RGBA, not interlaced) ---

function decodePng(buf) {
  let pos = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), type = buf.toString("latin1", pos + 4, pos + 8);
    const body = buf.subarray(pos + 8, pos + 8 + len);
    if (type === "IHDR") {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error("unsupported PNG");
      channels = { 2: 3, 6: 4 }[body[9]];
      if (!channels) throw new Error("unsupported PNG colour type");
    } else if (type === "IDAT") idat.push(body);
    pos += 12 + len;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels, px = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)], src = y * (stride + 1) + 1, dst = y * stride;
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? px[dst + x - channels] : 0;
      const b = y > 0 ? px[dst - stride + x] : 0;
      const c = x >= channels && y > 0 ? px[dst - stride + x - channels] : 0;
      let v = raw[src + x];
      if (f === 1) v += a;
      else if (f === 2) v += b;
      else if (f === 3) v += (a + b) >> 1;
      else if (f === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      px[dst + x] = v & 255;
    }
  }
  return { width, height, channels, px };
}

// The share of pixels in a strip along one edge that are not (near) black.
function edgeLit(img, edge, depth = 3) {
  let lit = 0, n = 0;
  const { width, height, channels, px } = img;
  const along = edge === "left" || edge === "right" ? height : width;
  for (let i = 0; i < along; i++)
    for (let d = 0; d < depth; d++) {
      const x = edge === "left" ? d : edge === "right" ? width - 1 - d : i;
      const y = edge === "top" ? d : edge === "bottom" ? height - 1 - d : i;
      const o = (y * width + x) * channels;
      if (px[o] + px[o + 1] + px[o + 2] > 24) lit++;
      n++;
    }
  return lit / n;
}

// --- the checks ---

const failures = [];
function check(ok, text) {
  say(`${ok ? "ok  " : "FAIL"} ${text}`);
  if (!ok) failures.push(text);
}
function noConsoleErrors(page, what) {
  check(page.errors.length === 0, `no console error ${what}` +
    (page.errors.length ? `: ${page.errors.slice(0, 5).join(" | ")}` : ""));
  page.errors.length = 0;
}

// Page load to the main menu: the intro skipped with a click. Returns the timings.
async function toMainMenu(page, base) {
  const started = Date.now();
  await page.load(base + "/");
  await page.waitFor("(Module.hsEvents || []).some(e => e.name === 'first-frame')", 90000, "the first frame");
  const firstFrame = await page.eval("Module.hsEvents.find(e => e.name === 'first-frame').at");
  await page.waitFor("Module._hs_screen() === 0", 60000, "the intro");
  const soundBefore = await page.audioState();
  const { w, h } = await page.eval("({w: innerWidth, h: innerHeight})");
  let menu = 0;
  for (let i = 0; i < 200 && menu !== SCREEN.MainMenu; i++) {
    if (i % 5 === 0) await page.click(w / 2, h / 2);  // a click skips the intro (and lets sound start)
    await sleep(100);
    menu = await page.screen();
  }
  check(menu === SCREEN.MainMenu, "a click on the intro leads to the main menu");
  const mainMenu = await page.eval("performance.now()");
  return { firstFrameMs: firstFrame, mainMenuMs: mainMenu, wallMs: Date.now() - started, soundBefore };
}

async function playCheck(page, base) {
  await page.size(1024, 768);
  const timing = await toMainMenu(page, base);
  check(timing.soundBefore !== "running", `no sound before the first click (audio context: ${timing.soundBefore})`);
  const sound = await page.waitFor("Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state === 'running'",
    10000, "the sound to start").catch(() => false);
  check(sound === true, `the first click starts the sound (audio context: ${await page.audioState()})`);
  delete timing.soundBefore;
  await sleep(1500);  // the menu's entrance animations
  await coversThePage(page, 1024, 768, "main menu", "main-menu.png");
  noConsoleErrors(page, "up to the main menu");
  check(await page.eval("Module._hs_level_stars(1, 1)") === 0, "a fresh profile has no stars for level 1-1");

  await page.load(base + "/?level=1-1&autoplay=3");
  await page.waitFor("Module._hs_screen && Module._hs_screen() === 6", 120000, "the board");
  say("the automatic player plays level 1-1");
  await sleep(8000);
  await coversThePage(page, 1024, 768, "board", "board.png");
  await page.waitFor("Module.hsEnded === true", 600000, "the end of the level");
  const code = await page.eval("Module._hs_exit_code()");
  check(code === 10, `the automatic player wins level 1-1 (exit status ${code})`);
  await page.waitFor("Module._hs_saves_written() > 0 && !Module.hsSavesWriting", 20000, "the saves written back");
  noConsoleErrors(page, "while playing the level");

  await page.load(base + "/");
  await page.waitFor("(Module.hsEvents || []).some(e => e.name === 'launched')", 90000, "the relaunch");
  const stars = await page.eval("Module._hs_level_stars(1, 1)");
  const completed = await page.eval("Module._hs_levels_completed()");
  check(stars > 0 && completed >= 1, `after a reload the saves hold the win (${stars} stars, ${completed} level completed)`);
  noConsoleErrors(page, "after the reload");
  return timing;
}

async function damagedCheck(page, base) {
  // The store's files in IndexedDB overwritten with garbage, then the page loaded again.
  await page.size(1024, 768);
  await page.load(base + "/");
  await page.waitFor("(Module.hsEvents || []).some(e => e.name === 'launched')", 90000, "the launch");
  // The game stopped first, so that no write-back of its own races ours.
  await page.eval("Module.pauseMainLoop()");
  await page.waitFor("!Module.hsSavesWriting", 20000, "the saves");
  const files = await page.eval(`(() => {
    const names = FS.readdir('/saves').filter(n => n !== '.' && n !== '..');
    // The journal too: until a checkpoint it holds the pages that matter.
    for (const n of names) if (/\\.db(-wal)?$/.test(n)) FS.writeFile('/saves/' + n, new Uint8Array(8192).fill(0x5a));
    return names;
  })()`);
  check(files.some((n) => /\.db$/.test(n)), `the store lives in the saves folder (${files.join(", ")})`);
  await page.eval("new Promise(r => FS.syncfs(false, r))");
  page.lines.length = 0;
  await toMainMenu(page, base);  // the store opens on the way
  await sleep(1000);
  const after = await page.eval("FS.readdir('/saves')");
  if (process.env.HS_WEB_DEBUG) say(await page.eval("Array.from(FS.readFile('/saves/settings.db').subarray(0, 16)).join(',') + ' ' + FS.stat('/saves/settings.db').size"));
  check(after.some((n) => /corrupt/.test(n)), `the damaged store is set aside (${after.filter((n) => n[0] !== ".").join(", ")})`);
  // The store says what it did as a warning; nothing else may have gone wrong.
  noConsoleErrors(page, "with a damaged store");
}

// The phone's size and a wide screen (1024x768 is the play check's).
async function sizesCheck(page, base) {
  for (const [w, h] of [[480, 320], [2560, 1080]]) {
    await page.size(w, h);
    await toMainMenu(page, base);
    await sleep(1500);
    await coversThePage(page, w, h, "main menu", `main-menu-${w}x${h}.png`);
    // A level in play (the automatic player moves the crosshair and fires).
    await page.load(base + "/?level=1-1&autoplay=5");
    await page.waitFor("Module._hs_screen && Module._hs_screen() === 6", 120000, "the board");
    await page.waitFor("(b => b && b.state === 2)(JSON.parse(Module.ccall('hs_board', 'string', [], [])))", 120000, "play");
    await sleep(2000);
    await coversThePage(page, w, h, "board", `board-${w}x${h}.png`);
    noConsoleErrors(page, `at ${w}x${h}`);
  }
}

// The canvas is the page's size in device pixels (the browser does not
// stretch it) and the picture reaches every edge (no band).
async function coversThePage(page, w, h, what, file) {
  const img = await page.screenshot(path.join(out, file));
  const canvas = await page.eval(`(() => { const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
    return {w: c.width, h: c.height, left: r.left, top: r.top, cw: r.width, ch: r.height, ratio: devicePixelRatio}; })()`);
  check(canvas.w === Math.round(w * canvas.ratio) && canvas.h === Math.round(h * canvas.ratio) &&
        canvas.left === 0 && canvas.top === 0 && canvas.cw === w && canvas.ch === h,
        `${w}x${h} ${what}: the canvas covers the page with a ${canvas.w}x${canvas.h} drawing buffer (no stretching)`);
  const edges = ["left", "right", "top", "bottom"].map((e) => edgeLit(img, e));
  check(edges.every((v) => v > 0.5),
        `${w}x${h} ${what}: the picture reaches every edge (lit share ${edges.map((v) => v.toFixed(2)).join(" ")})`);
}

// A stand-in for the browser's Gamepad API, installed before the page's own
// scripts: one standard-mapping pad the test moves with hsPadSet.
const FAKE_GAMEPAD = `(() => {
  const pad = { id: "Test pad (STANDARD GAMEPAD)", index: 0, connected: true, mapping: "standard",
    timestamp: performance.now(), axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
  Object.defineProperty(navigator, "getGamepads", { value: () => [pad, null, null, null], configurable: true });
  window.hsPadSet = (axes, pressed) => {
    axes.forEach((v, i) => { pad.axes[i] = v; });
    pad.buttons.forEach((b, i) => { b.pressed = b.touched = pressed.includes(i); b.value = b.pressed ? 1 : 0; });
    pad.timestamp = performance.now();
  };
})();`;

const centre = (r) => [(r[0] + r[2]) / 2, (r[1] + r[3]) / 2];
// A point of a rectangle at fractions fx, fy of its width and height.
const inside = (r, fx, fy) => [r[0] + fx * (r[2] - r[0]), r[1] + fy * (r[3] - r[1])];

// The rounds fired on the board once its weapon is loaded (a reload may be running).
async function loaded(page) {
  await page.waitFor("JSON.parse(Module.ccall('hs_board', 'string', [], [])).ammo > 0", 10000, "a loaded weapon");
  return (await page.board()).roundsFired;
}

// Whether a round goes within a few seconds.
async function fired(page, rounds) {
  return page.waitFor(`JSON.parse(Module.ccall('hs_board', 'string', [], [])).roundsFired > ${rounds}`, 5000)
    .catch(() => false);
}

async function inputCheck(page, base) {
  await page.size(1024, 768);
  const { identifier } = await page.send("Page.addScriptToEvaluateOnNewDocument", { source: FAKE_GAMEPAD });
  await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  try {
    await page.load(base + "/?level=1-1");
    await page.waitFor("Module._hs_screen && Module._hs_screen() === 6", 120000, "the board");
    // Touch: the sentences' button until play begins.
    let b = await page.board();
    for (let i = 0; i < 40 && b.state !== 2; i++) {
      if (b.sentenceButton) await page.touch(centre(b.sentenceButton));
      await sleep(300);
      b = await page.board();
    }
    check(b.state === 2, `touching the sentences' button starts play (board state ${b.state})`);

    // The pad maps onto the whole board: a finger dragged from its top-left
    // quarter to its bottom-right one takes the crosshair along.
    await page.touch(inside(b.pad, 0.25, 0.25));
    const from = (await page.board()).crosshair;
    await page.touch(inside(b.pad, 0.25, 0.25), inside(b.pad, 0.5, 0.5), inside(b.pad, 0.75, 0.75));
    const to = (await page.board()).crosshair;
    check(to[0] - from[0] > 100 && to[1] - from[1] > 100,
          `a finger on the pad moves the crosshair (${from.join(",")} to ${to.join(",")})`);
    let rounds = await loaded(page);
    await page.touch(centre(b.fire));
    check(await fired(page, rounds), "touching the fire button fires a round");
    await page.screenshot(path.join(out, "board-touch.png"));

    // The gamepad: the left stick pushed right and down for a moment, then "a".
    const start = (await page.board()).crosshair;
    // A stick travels through its range (SDL takes the first reading of an
    // axis as its rest position).
    for (const v of [0.2, 0.5, 0.8, 1]) {
      await page.eval(`hsPadSet([${v}, ${v}, 0, 0], [])`);
      await page.frames(2);
    }
    await sleep(300);
    await page.eval("hsPadSet([0, 0, 0, 0], [])");
    await sleep(200);
    const moved = (await page.board()).crosshair;
    check(moved[0] - start[0] > 20 && moved[1] - start[1] > 20,
          `the gamepad's left stick moves the crosshair (${start.join(",")} to ${moved.join(",")})`);
    rounds = await loaded(page);
    await page.eval("hsPadSet([0, 0, 0, 0], [0])");
    await page.frames(2);
    await page.eval("hsPadSet([0, 0, 0, 0], [])");
    check(await fired(page, rounds), `the gamepad's "a" fires a round`);

    // The tab hidden: the board pauses behind its menu and no frame runs;
    // shown again, frames run and the menu's "resume" plays on.
    await setHidden(page, true);
    await sleep(500);
    const hidden = await page.eval("({frames: Module._hs_frames(), state: document.visibilityState})");
    await sleep(1000);
    const framesLater = await page.eval("Module._hs_frames()");
    b = await page.board();
    check(hidden.state === "hidden" && b.clockStopped && b.resumeButton && framesLater === hidden.frames,
          `a hidden tab pauses the level (${hidden.state}, clock ${b.clockStopped ? "stopped" : "running"}, ` +
          `pause menu ${b.resumeButton ? "up" : "absent"}, ${framesLater - hidden.frames} frames while hidden)`);
    await setHidden(page, false);
    await sleep(1000);
    const framesShown = await page.eval("Module._hs_frames()");
    b = await page.board();
    check(framesShown > framesLater && b.resumeButton,
          `shown again it draws, paused behind its menu (${framesShown - framesLater} frames)`);
    await page.screenshot(path.join(out, "board-paused.png"));
    if (b.resumeButton) await page.touch(centre(b.resumeButton));
    await sleep(500);
    b = await page.board();
    check(!b.clockStopped && !b.resumeButton && b.state === 2, `"resume" plays on (clock ${b.clockStopped ? "stopped" : "running"})`);
    noConsoleErrors(page, "while playing by touch and gamepad");
  } finally {
    await page.send("Page.removeScriptToEvaluateOnNewDocument", { identifier });
    await page.send("Emulation.setTouchEmulationEnabled", { enabled: false });
  }
}

// The tab's visibility as the browser reports it when the window is
// minimised and restored.
async function setHidden(page, hidden) {
  const { windowId } = await page.cdp.send("Browser.getWindowForTarget", { targetId: page.targetId });
  await page.cdp.send("Browser.setWindowBounds", { windowId, bounds: { windowState: hidden ? "minimized" : "normal" } });
}

// Frames a second on the busiest board (2-17), counted by the host's frames.
async function figures(page, base, timing) {
  await page.size(1024, 768);
  await page.load(base + "/?level=2-17&autoplay=5");
  await page.waitFor("Module._hs_screen && Module._hs_screen() === 6", 120000, "the board");
  await sleep(15000);  // the bag out on the board
  const a = await page.eval("({f: Module._hs_frames(), t: performance.now()})");
  await sleep(20000);
  const b = await page.eval("({f: Module._hs_frames(), t: performance.now()})");
  const fps = ((b.f - a.f) * 1000) / (b.t - a.t);
  say(`busiest board 2-17 at 1024x768: ${fps.toFixed(1)} frames a second`);
  let gz = 0, raw = 0;
  const sizes = {};
  for (const f of readdirSync(site)) {
    const bytes = readFileSync(path.join(site, f));
    const z = gzipSync(bytes, { level: 6 }).length;
    sizes[f] = { bytes: statSync(path.join(site, f)).size, gzip: z };
    raw += bytes.length;
    gz += z;
  }
  const result = { ...timing, busiestBoardFps: fps, site: sizes, totalBytes: raw, totalGzip: gz };
  writeFileSync(path.join(out, "figures.json"), JSON.stringify(result, null, 2) + "\n");
  say(`figures in ${path.join(out, "figures.json")}`);
}

// --- run ---

const server = await serve(site, 0);
const base = `http://127.0.0.1:${server.address().port}`;
const profile = mkdtempSync(path.join(tmpdir(), "hs-chromium-"));
let chromium;
let status = 1;
try {
  chromium = await startChromium(profile);
  const cdp = new Cdp(chromium.ws);
  await cdp.opened;
  const page = await Page.open(cdp);
  say(`serving ${site} on ${base}`);
  try {
    let timing = null;
    if (!only || only === "play") timing = await playCheck(page, base);
    if (!only || only === "damaged") await damagedCheck(page, base);
    if (!only || only === "sizes") await sizesCheck(page, base);
    if (!only || only === "input") await inputCheck(page, base);
    if (wantFigures) await figures(page, base, timing);
  } catch (e) {
    failures.push(String(e.message || e));
    say(`FAIL ${e.message || e}`);
    writeFileSync(path.join(out, "console.log"), page.lines.join("\n") + "\n");
  }
  writeFileSync(path.join(out, "console.log"), page.lines.join("\n") + "\n");
  status = failures.length ? 1 : 0;
  say(status ? `${failures.length} check(s) failed; the console is in ${out}/console.log` : "all checks passed");
  cdp.close();
} catch (e) {
  console.error(e.message || e);
} finally {
  if (chromium) chromium.proc.kill("SIGTERM");
  server.close();
  await sleep(300);
  rmSync(profile, { recursive: true, force: true });
}
process.exit(status);
