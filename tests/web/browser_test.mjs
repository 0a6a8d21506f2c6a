// Mindmirror's site in Debian's headless Chromium, driven by Playwright:
// portrait and landscape phones, touch and mouse, typing on the program's
// keyboard and a physical one, saved state across reloads and in a full or
// spoilt storage, one tab at a time, rotation and resizes, crisp pixels at
// phone and desktop viewports, a scrolled page as a full paint shows it,
// offline start from the service worker, a first visit that transfers each
// file once, cold loads with the processor slowed four times (recorded),
// the data menu (backup, restore, export, picture) by keyboard and its
// button beside the screen, and the mirror over the canvas by roles and
// keys (what it reads, where its elements lie, the ended program, the
// waiting tab, a restore), and the page in the browser's language or the
// one chosen in its menu.
//   node tests/web/browser_test.mjs SITE_FOLDER OUTPUT_FOLDER
// Screenshots and the measured figures (results.json) go to OUTPUT_FOLDER.
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { createServer, request as httpRequest } from "node:http";
import { existsSync, mkdirSync, readFileSync, readdirSync, statSync, writeFileSync } from "node:fs";
import { loadavg } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const here = dirname(fileURLToPath(import.meta.url));
const [siteArg, outArg] = process.argv.slice(2);
const site = resolve(siteArg ?? join(here, "../../build/web/site"));
const out = resolve(outArg ?? join(here, "../../build/web/browser-test"));
mkdirSync(out, { recursive: true });

// Device pixels of the steps below, checked against the program's state.
const PORTRAIT = {  // 480x800: the doubled portrait layout moved down by 2 x 40
  profilesRow: [120, 420], row2Edit: [360, 440], nameField: [300, 194], entryField: [240, 430],
  shift: [28, 684], keyM: [380, 684], keyI: [356, 524], setupClose: [454, 100], back: [40, 680],
};
const LANDSCAPE = {  // 400x240: the landscape layout moved right by 40
  testsRow: [140, 142], firstTest: [140, 55], yes: [110, 200], closeBox: [350, 8], helpArea: [150, 222],
  profilesRow: [200, 120], back: [100, 220],
};

function startServer() {
  const server = spawn(process.execPath, [join(here, "../../tools/web-serve.mjs"), site, "0"],
    { stdio: ["ignore", "pipe", "inherit"] });
  return new Promise((done, fail) => {
    server.on("error", fail);
    server.stdout.once("data", (line) => {
      const url = /http:\/\/\S+/.exec(String(line))?.[0];
      if (url) done({ server, url: url.replace("localhost", "127.0.0.1") });
      else fail(new Error(`server said: ${line}`));
    });
  });
}

function chromiumPath() {
  return execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"]).toString().trim();
}

// Every page error or console error fails the run (CSP violations are both),
// and so does every dialog unless the caller collects them.
function watch(page, problems, dialogs = null) {
  page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
  page.on("console", (message) => {
    if (message.type() === "error") problems.push(`console: ${message.text()}`);
  });
  page.on("dialog", (dialog) => {
    if (dialogs) dialogs.push(dialog.message());
    else problems.push(`dialog: ${dialog.message()}`);
    dialog.dismiss();
  });
}

// A new tab of the context on the site, watched for problems.
async function openPage(context, url, problems, dialogs = null) {
  const page = await context.newPage();
  watch(page, problems, dialogs);
  await page.goto(url);
  return page;
}

async function waitState(page, state) {
  await page.waitForFunction((wanted) => document.body.dataset.state === wanted, state, { timeout: 15000 });
}

const programState = (page) => page.evaluate(() => window.mindmirror.state());

// The page position of a device pixel's centre.
async function pagePoint(page, [x, y]) {
  const box = await page.locator("#screen").boundingBox();
  const [width, height] = await page.evaluate(() => window.mindmirror.device());
  return [box.x + ((x + 0.5) * box.width) / width, box.y + ((y + 0.5) * box.height) / height];
}

async function touch(page, point) {
  await page.touchscreen.tap(...(await pagePoint(page, point)));
}

async function click(page, point) {
  await page.mouse.click(...(await pagePoint(page, point)));
}

async function expectState(page, expected, why) {
  const state = await programState(page);
  for (const [key, value] of Object.entries(expected)) assert.deepEqual(state[key], value, `${why}: ${key}`);
}

async function shot(page, name) {
  await page.screenshot({ path: join(out, `${name}.png`) });
}

// Whole device pixels per screen pixel, on whole device pixels: the page's
// screenshot, in device pixels, is the canvas enlarged by a whole number
// without a pixel amiss, on the plain surround.
async function expectCrisp(page) {
  const shown = await page.evaluate(() => {
    const c = document.getElementById("screen");
    const box = c.getBoundingClientRect();
    // The page's data menu button, whose corner lies beside the screen.
    const menu = document.getElementById("data").getBoundingClientRect();
    const device = (r, grow) => [Math.floor(r.left * devicePixelRatio) - grow, Math.floor(r.top * devicePixelRatio) - grow,
      Math.ceil(r.right * devicePixelRatio) + grow, Math.ceil(r.bottom * devicePixelRatio) + grow];
    return { left: Math.round(box.left * devicePixelRatio), top: Math.round(box.top * devicePixelRatio),
      scale: Math.round((box.width * devicePixelRatio) / c.width), png: c.toDataURL(),
      screenBox: device(box, 0), menuBox: device(menu, 1) };
  });
  const [s, m] = [shown.screenBox, shown.menuBox];
  assert.ok(m[2] <= s[0] || m[0] >= s[2] || m[3] <= s[1] || m[1] >= s[3],
    `the data menu button (${m}) lies beside the screen (${s})`);
  const screenshot = (await page.screenshot()).toString("base64");
  // Decoded in a blank tab: the site's policy allows no data: images.
  const blank = await page.context().newPage();
  const check = await blank.evaluate(async ({ screenshot, png, left, top, scale, menuBox }) => {
    const decode = async (source) => {
      const image = await createImageBitmap(await (await fetch(source)).blob());
      const context = new OffscreenCanvas(image.width, image.height).getContext("2d");
      context.drawImage(image, 0, 0);
      return context.getImageData(0, 0, image.width, image.height);
    };
    const page = await decode(`data:image/png;base64,${screenshot}`);
    const screen = await decode(png);
    const colours = new Set();
    let wrong = 0;
    let first = null;
    for (let y = 0; y < page.height; ++y) {
      for (let x = 0; x < page.width; ++x) {
        const sx = Math.floor((x - left) / scale);
        const sy = Math.floor((y - top) / scale);
        const inside = sx >= 0 && sy >= 0 && sx < screen.width && sy < screen.height;
        if (!inside && x >= menuBox[0] && x < menuBox[2] && y >= menuBox[1] && y < menuBox[3]) continue;
        const at = (sy * screen.width + sx) * 4;
        const want = inside ? [screen.data[at], screen.data[at + 1], screen.data[at + 2]] : [32, 32, 32];
        const got = page.data.subarray((y * page.width + x) * 4, (y * page.width + x) * 4 + 3);
        if (inside) colours.add(want.join());
        if (got[0] !== want[0] || got[1] !== want[1] || got[2] !== want[2]) {
          ++wrong;
          first ??= `(${x}, ${y}) is ${[...got]}, not ${want}`;
        }
      }
    }
    return { wrong, first, colours: colours.size };
  }, { screenshot, ...shown });
  await blank.close();
  assert.ok(shown.scale >= 1 && check.colours > 2, "a whole scale and a painted screen");
  assert.equal(check.wrong, 0, `device pixels that differ from the enlarged canvas, first ${check.first}`);
}

// The manifest's icons are there at their stated sizes; the maskable one
// fills its square to the corners, for a phone to cut to its own shape.
async function expectManifestIcons(page) {
  const icons = await page.evaluate(async () => {
    const manifest = await (await fetch("manifest.webmanifest")).json();
    return Promise.all(manifest.icons.map(async ({ src, sizes, purpose }) => {
      const image = await createImageBitmap(await (await fetch(src)).blob());
      const context = new OffscreenCanvas(image.width, image.height).getContext("2d");
      context.drawImage(image, 0, 0);
      const corner = context.getImageData(0, 0, 1, 1).data[3];
      return { src, sizes, purpose, size: `${image.width}x${image.height}`, corner };
    }));
  });
  for (const icon of icons) assert.equal(icon.size, icon.sizes, icon.src);
  const maskable = icons.filter((icon) => icon.purpose === "maskable");
  assert.ok(maskable.length > 0 && maskable.every((icon) => icon.corner === 255), "an opaque maskable icon");
}

async function portraitPhone(browser, url, results) {
  const problems = [];
  const context = await browser.newContext({
    viewport: { width: 360, height: 740 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  });
  const started = Date.now();
  const page = await openPage(context, url, problems);
  await waitState(page, "running");
  results.portraitFirstPaintMs = await page.evaluate(
    () => performance.getEntriesByName("mindmirror-first-paint")[0].startTime);
  results.portraitLoadWallMs = Date.now() - started;
  // 1080x2220 display pixels: 480x800 at 2 shows as large as 240x400 at 4, and finer.
  await expectState(page, { screen: 0, mode: 3, extra: [0, 40] }, "a 360x740 phone shows the 480x800 screen");
  await expectCrisp(page);
  await shot(page, "portrait-home");
  await expectManifestIcons(page);

  // Home, Profiles, the second row's setup, its name on the keyboard.
  const p = PORTRAIT;
  await touch(page, p.profilesRow);
  await expectState(page, { screen: 1 }, "Profiles");
  await touch(page, p.row2Edit);
  await touch(page, p.nameField);
  await touch(page, p.nameField);
  await expectState(page, { screen: 2, panel: 1 }, "the keyboard is open");
  for (const key of [p.entryField, p.shift, p.keyM, p.keyI]) await touch(page, key);
  await page.keyboard.type("ra");
  await shot(page, "portrait-keyboard");
  await page.keyboard.press("Enter");
  await expectState(page, { panel: 0 }, "Return closes the keyboard");
  await touch(page, p.setupClose);
  await touch(page, p.back);
  await expectState(page, { screen: 0 }, "back home");
  const stored = await page.evaluate(() => localStorage.getItem("mindmirror.registry"));
  assert.match(stored, /^Windows Registry Editor Version 5\.00\r\n/, "the store holds the registry text");
  assert.match(stored, /"Prefs"=hex:/);
  assert.ok(!/[^\r]\n/.test(stored), "with the registry editor's CRLF line ends");

  // The name survives a reload.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload();
  await waitState(page, "running");
  await page.evaluate(() => window.mindmirror.logText(true));
  await touch(page, p.profilesRow);
  const texts = await page.evaluate(() => window.mindmirror.text().map((t) => t.text));
  assert.ok(texts.includes("Mira"), `the saved name is shown after a reload, saw ${texts.join("|")}`);
  await shot(page, "portrait-profiles-after-reload");
  await touch(page, p.back);

  // A second tab waits and says so; it takes over when the first closes.
  const second = await openPage(context, url, problems);
  await waitState(second, "other-tab");
  await shot(second, "portrait-other-tab");
  await page.close();
  await waitState(second, "running");
  await expectState(second, { screen: 0 }, "the waiting tab starts once the first is closed");

  // Rotating the phone re-classifies the screen.
  await second.setViewportSize({ width: 740, height: 360 });
  await second.waitForFunction(() => window.mindmirror.device()[0] === 800, null, { timeout: 5000 });
  await expectState(second, { screen: 0, mode: 4, extra: [40, 0] }, "rotated to 800x480");
  await expectCrisp(second);
  await shot(second, "rotated-home");

  // Offline, the site starts from the service worker's cache.
  await context.setOffline(true);
  await second.reload();
  await waitState(second, "running");
  await expectState(second, { screen: 0 }, "offline start");
  await context.setOffline(false);
  await context.close();
  return problems;
}

async function landscapePhone(browser, url, results) {
  const problems = [];
  const context = await browser.newContext({ viewport: { width: 740, height: 360 }, deviceScaleFactor: 2 });
  const page = await openPage(context, url, problems);
  await waitState(page, "running");
  results.landscapeFirstPaintMs = await page.evaluate(
    () => performance.getEntriesByName("mindmirror-first-paint")[0].startTime);
  await expectState(page, { screen: 0, mode: 2, extra: [40, 0] }, "a 740x360 phone shows the 400x240 screen");
  await expectCrisp(page);
  await shot(page, "landscape-home");

  // A tap is painted before its handler returns: the screen read right
  // after the synthetic pointer events is already the next one.
  const tap = await pagePoint(page, LANDSCAPE.testsRow);
  const handled = await page.evaluate(([x, y]) => {
    const canvas = document.getElementById("screen");
    const pixels = () => canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data.join();
    const before = pixels();
    const init = { clientX: x, clientY: y, pointerId: 7, isPrimary: true, button: 0, bubbles: true };
    const start = performance.now();
    canvas.dispatchEvent(new PointerEvent("pointerdown", init));
    canvas.dispatchEvent(new PointerEvent("pointerup", init));
    const ms = performance.now() - start;
    return { changed: pixels() !== before, screen: window.mindmirror.state().screen, ms };
  }, tap);
  assert.equal(handled.screen, 3, "the tap opened the test chooser");
  assert.ok(handled.changed, "the chooser was painted inside the tap's handlers");
  results.tapHandlerMs = handled.ms;

  await click(page, LANDSCAPE.firstTest);
  await expectState(page, { screen: 4, question: 1 }, "the first test's first question");
  await shot(page, "landscape-question-1");
  for (let n = 2; n <= 4; ++n) {
    await click(page, LANDSCAPE.yes);
    await expectState(page, { question: n }, `question ${n}`);
  }
  await shot(page, "landscape-question-4");
  // Tap to paint on the question screen, and the mirror's update after it.
  const timing = await page.evaluate(async ([x, y]) => {
    const canvas = document.getElementById("screen");
    const taps = [];
    const mirror = [];
    for (let i = 0; i < 15; ++i) {
      const init = { clientX: x, clientY: y, pointerId: 8, isPrimary: true, button: 0, bubbles: true };
      const start = performance.now();
      canvas.dispatchEvent(new PointerEvent("pointerdown", init));
      canvas.dispatchEvent(new PointerEvent("pointerup", init));
      taps.push(performance.now() - start);
      await new Promise((resolve) => setTimeout(resolve, 20));
      mirror.push(window.mindmirror.mirrorUpdateMs());
    }
    const median = (v) => v.sort((a, b) => a - b)[Math.floor(v.length / 2)];
    return { tap: median(taps), mirror: median(mirror) };
  }, await pagePoint(page, LANDSCAPE.yes));
  results.questionTapMedianMs = timing.tap;
  results.mirrorUpdateMedianMs = timing.mirror;
  await context.close();
  return problems;
}

// Seeded random taps, keys and typing, with the viewport changing between
// phone and desktop shapes: the program must never stop on an error (an
// abort in WebAssembly is a page error). Starts it again if a tap closed it.
async function randomInput(browser, url, events) {
  const problems = [];
  const context = await browser.newContext({ viewport: { width: 360, height: 740 }, deviceScaleFactor: 3 });
  const page = await openPage(context, url, problems);
  await waitState(page, "running");
  let seed = 7;
  const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
  const views = [[740, 360], [500, 500], [1280, 720], [800, 1280], [360, 740]];
  for (let i = 0; i < events; ++i) {
    if ((await page.evaluate(() => document.body.dataset.state)) === "ended") {
      await page.mouse.click(1, 1);
      await waitState(page, "running");
    }
    if (i % 100 === 99) {
      const [width, height] = views[Math.floor(i / 100) % views.length];
      await page.setViewportSize({ width, height });
    }
    const box = await page.locator("#screen").boundingBox();
    const choice = random();
    if (choice < 0.85) await page.mouse.click(box.x + random() * box.width, box.y + random() * box.height);
    else if (choice < 0.95) await page.keyboard.press(["ArrowUp", "ArrowDown", "Backspace", "Enter"][Math.floor(random() * 4)]);
    else await page.keyboard.type("ab1");
  }
  await context.close();
  return problems;
}

// Phones and desktop windows: each shows its screen crisp.
const VIEWPORTS = [
  [360, 740, 3], [390, 844, 3], [412, 915, 2.625], [915, 412, 2.625], [740, 360, 2], [1280, 720, 1], [1100, 720, 1],
];

async function crispEverywhere(browser, url) {
  const problems = [];
  for (const [width, height, ratio] of VIEWPORTS) {
    const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: ratio });
    const page = await openPage(context, url, problems);
    await waitState(page, "running");
    await shot(page, `crisp-${width}x${height}`);
    await expectCrisp(page).catch((error) => {
      throw new Error(`${width}x${height} at ${ratio}: ${error.message}`);
    });
    await context.close();
  }
  return problems;
}

// Logical positions, by DisplayMode: the home screen's menu and the
// Profiles table (their layout origins).
const HOME_MENU = [null, [50, 168], [90, 112], [50, 168], [90, 112], [50, 112], [50, 112], [90, 168]];
const PROFILES_TABLE = [null, [10, 140], [50, 100], [10, 140], [50, 100], [10, 100], [10, 100], [50, 140]];
const JOURNEY_STEPS = {
  profilesRow: (mode) => [HOME_MENU[mode][0] + 70, HOME_MENU[mode][1] + 8],
  helpArea: (mode) => [HOME_MENU[mode][0] + 30, HOME_MENU[mode][1] + 110],
  row2Edit: (mode) => [PROFILES_TABLE[mode][0] + 189, PROFILES_TABLE[mode][1] + 44],
  row2Clear: (mode) => [PROFILES_TABLE[mode][0] + 189, PROFILES_TABLE[mode][1] + 59],
  nameField: () => [150, 57],
};

// Taps a screen-placed logical position in the current display mode.
async function tapLogical(page, step) {
  const { mode, extra } = await programState(page);
  const [x, y] = JOURNEY_STEPS[step](mode);
  const s = [3, 4, 6].includes(mode) ? 2 : 1;
  await click(page, [(x + extra[0]) * s, (y + extra[1]) * s]);
}

// Ways to the screens that a resize must keep: taps, then typed text and keys.
const JOURNEYS = {
  keyboard: { taps: ["profilesRow", "row2Edit", "nameField", "nameField"], type: "Mira", state: { screen: 2, panel: 1 } },
  confirmation: { taps: ["profilesRow", "row2Clear"], state: { screen: 1, panel: 11 } },
  page: { taps: ["helpArea"], keys: ["ArrowDown"], state: { screen: 0, page: 5, scroll: 1 } },
};

async function travel(page, journey) {
  const j = JOURNEYS[journey];
  for (const step of j.taps) await tapLogical(page, step);
  if (j.type) await page.keyboard.type(j.type);
  for (const key of j.keys ?? []) await page.keyboard.press(key);
  await expectState(page, j.state, journey);
}

const nextFrame = (page) => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));

async function canvasPixels(page) {
  return page.evaluate(() => {
    const c = document.getElementById("screen");
    const data = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    let text = "";
    for (let i = 0; i < data.length; i += 32768) text += String.fromCharCode(...data.subarray(i, i + 32768));
    return { size: [c.width, c.height], base64: btoa(text) };
  });
}

// Every family of size change, with the keyboard, a panel or a page open:
// the canvas afterwards is the canvas of a fresh load at the last viewport.
// (A message that the keyboard's Return opens is not among them: a fresh
// load leaves the keyboard's top drawn above it, which a resize repaints.)
const RESIZES = [
  { name: "desktop-narrowing", start: [1280, 720, 1], then: [[1100, 720]], journey: "keyboard" },
  { name: "desktop-widening", start: [1100, 720, 1], then: [[1280, 720]], journey: "confirmation" },
  { name: "desktop-reshaped", start: [1280, 720, 1], then: [[800, 1280], [500, 500], [1100, 720]], journey: "keyboard" },
  { name: "phone-rotation", start: [360, 740, 3], then: [[740, 360]], journey: "confirmation", mobile: true },
  { name: "phone-rotation-back", start: [740, 360, 3], then: [[360, 740]], journey: "keyboard", mobile: true },
  { name: "split-screen", start: [360, 740, 3], then: [[360, 500]], journey: "keyboard", mobile: true },
  { name: "split-screen-back", start: [360, 500, 3], then: [[360, 740]], journey: "page", mobile: true },
];

async function resizes(browser, url) {
  const problems = [];
  const load = async ({ start: [width, height, ratio], mobile }, viewport) => {
    const context = await browser.newContext({ viewport: viewport ?? { width, height }, deviceScaleFactor: ratio,
      isMobile: Boolean(mobile), hasTouch: Boolean(mobile) });
    const page = await openPage(context, url, problems);
    await waitState(page, "running");
    return { context, page };
  };
  const failures = [];
  for (const c of RESIZES) {
    const resized = await load(c);
    await travel(resized.page, c.journey);
    const devices = [await resized.page.evaluate(() => window.mindmirror.device())];
    for (const [width, height] of c.then) {
      await resized.page.setViewportSize({ width, height });
      await nextFrame(resized.page);
      devices.push(await resized.page.evaluate(() => window.mindmirror.device()));
    }
    devices.slice(1).forEach((device, i) =>
      assert.notDeepEqual(device, devices[i], `${c.name}: step ${i + 1} changes the device screen`));
    const [width, height] = c.then.at(-1);
    const fresh = await load(c, { width, height });
    await travel(fresh.page, c.journey);
    await shot(resized.page, `resize-${c.name}`);
    await shot(fresh.page, `resize-${c.name}-fresh`);
    const [after, wanted] = [await canvasPixels(resized.page), await canvasPixels(fresh.page)];
    const [a, b] = [Buffer.from(after.base64, "base64"), Buffer.from(wanted.base64, "base64")];
    let differ = 0;
    for (let i = 0; i < Math.min(a.length, b.length); i += 4) differ += a.readUInt32BE(i) !== b.readUInt32BE(i);
    const { mode, extra, panel, page } = await programState(fresh.page);
    if (after.size.join() !== wanted.size.join() || differ > 0) {
      failures.push(`${c.name} (${devices.map((d) => d.join("x")).join(" -> ")}): ${after.size.join("x")} against ` +
        `${wanted.size.join("x")}, ${((100 * differ) / (b.length / 4)).toFixed(1)} % of the pixels differ`);
    } else {
      await expectState(resized.page, { mode, extra, panel, page }, c.name);
      await expectCrisp(resized.page);
    }
    await resized.context.close();
    await fresh.context.close();
  }
  assert.deepEqual(failures, [], "a resized screen is the screen of a fresh load");
  return problems;
}

// A scroll moves the canvas's own pixels and puts only the uncovered line:
// after scrolling down and up, Help's canvas is the one a full paint of the
// same state gives (the device screen changed and changed back, which
// paints and puts the whole screen anew), doubled and at one pixel per
// pixel.
async function scrollsAsFullPaint(browser, url) {
  const problems = [];
  const failures = [];
  for (const [width, height, ratio] of [[360, 740, 3], [1280, 720, 1]]) {
    const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: ratio });
    const page = await openPage(context, url, problems);
    await waitState(page, "running");
    await tapLogical(page, "helpArea");
    await expectState(page, { page: 5, scroll: 0 }, "Help");
    const unscrolled = await canvasPixels(page);
    for (const key of ["ArrowDown", "ArrowDown", "ArrowDown", "ArrowUp"]) await page.keyboard.press(key);
    await expectState(page, { scroll: 2 }, "down, down, down, up");
    const scrolled = await canvasPixels(page);
    assert.notEqual(scrolled.base64, unscrolled.base64, `${width}x${height}: the keys scrolled the canvas`);
    const device = await page.evaluate(() => window.mindmirror.device());
    await page.setViewportSize({ width: height, height: width });
    await nextFrame(page);
    assert.notDeepEqual(await page.evaluate(() => window.mindmirror.device()), device, "the device screen changed");
    await page.setViewportSize({ width, height });
    await nextFrame(page);
    await expectState(page, { page: 5, scroll: 2 }, "Help, still scrolled");
    const painted = await canvasPixels(page);
    const [a, b] = [Buffer.from(scrolled.base64, "base64"), Buffer.from(painted.base64, "base64")];
    let differ = 0;
    for (let i = 0; i < Math.min(a.length, b.length); i += 4) differ += a.readUInt32BE(i) !== b.readUInt32BE(i);
    if (scrolled.size.join() !== painted.size.join() || differ > 0) {
      failures.push(`${device.join("x")}: ${scrolled.size.join("x")} against ${painted.size.join("x")}, ` +
        `${differ} pixels differ`);
    }
    await shot(page, `scrolled-${device.join("x")}`);
    await context.close();
  }
  assert.deepEqual(failures, [], "a scrolled canvas is the canvas of a full paint");
  return problems;
}

// --- Stores kept aside ---------------------------------------------------------
// Every kind of unreadable store is moved out of the way, as far as the
// storage has room, and the program then runs as a clean one does: Help and
// the first test look as they do in a clean run, and nothing raises a page
// error (each run's problems are collected by watch).

// Puts the seed's store in place before the first load only: a reload
// finds what the program left.
function seedOnce(seed) {
  return `if (!sessionStorage.getItem("seeded")) { sessionStorage.setItem("seeded", "1"); (${seed})(); }`;
}

const KEPT_NOTE = (kept, of) =>
  `[Mindmirror kept the first ${kept} of the ${of} characters of this unreadable saved state: the storage was full.]\n`;

const allItems = (page) => page.evaluate(() => Object.fromEntries(Object.keys(localStorage).map(
  (key) => [key, localStorage.getItem(key)])));

const keptAside = (items) => Object.keys(items).filter((key) => key.startsWith("mindmirror.registry.corrupt-"));

// Taps a button of the page's mirror of the screen, as a screen reader does.
async function pressMirrorButton(page, name) {
  await page.getByRole("button", { name, exact: true }).dispatchEvent("click", null, { timeout: 5000 });
}

// Help, then the first test's first question: the canvas of each, and back
// home (the test left through its Home button and the confirmation, then
// the chooser's Home button).
async function helpAndFirstTest(page) {
  await click(page, LANDSCAPE.helpArea);
  await expectState(page, { page: 5, scroll: 0 }, "Help");
  const help = await canvasPixels(page);
  await page.keyboard.press("Escape");
  await expectState(page, { page: 0 }, "Escape closes Help");
  await click(page, LANDSCAPE.testsRow);
  await click(page, LANDSCAPE.firstTest);
  await expectState(page, { screen: 4, question: 1 }, "the first test's first question");
  const firstTest = await canvasPixels(page);
  await pressMirrorButton(page, "Home");
  await pressMirrorButton(page, "yes");
  await expectState(page, { screen: 3, panel: 0 }, "the test left, the chooser");
  await pressMirrorButton(page, "Home");
  await expectState(page, { screen: 0 }, "home again");
  return { help, firstTest };
}

// The share of the pixels that differ between two canvases, or a note of
// their different sizes.
function pixelsDiffer(a, b) {
  if (a.size.join() !== b.size.join()) return `${a.size.join("x")} against ${b.size.join("x")}`;
  const [x, y] = [Buffer.from(a.base64, "base64"), Buffer.from(b.base64, "base64")];
  let differ = 0;
  for (let i = 0; i < x.length; i += 4) differ += x.readUInt32BE(i) !== y.readUInt32BE(i);
  return differ ? `${differ} pixels differ` : null;
}

// Each kind of unreadable store, its seed (run in the page before the
// program starts) and what must hold after the start, beyond the program's
// soundness, which every case checks.
const KEPT_ASIDE_STORES = [
  {
    // An unreadable text, kept whole; the home screen's close box saves and
    // ends the program, and a tap starts it again.
    name: "unreadable",
    seed: () => localStorage.setItem("mindmirror.registry", "not a registry"),
    async then(page, dialogs) {
      assert.deepEqual(dialogs, ["Mindmirror\n\nCannot read values"], "the start says the store could not be read");
      const items = await allItems(page);
      assert.deepEqual(keptAside(items).map((key) => items[key]), ["not a registry"], "the unreadable text is kept aside");

      await click(page, LANDSCAPE.closeBox);
      await waitState(page, "ended");
      await shot(page, "landscape-closed");
      const saved = await page.evaluate(() => localStorage.getItem("mindmirror.registry"));
      assert.match(saved, /"GameStatus"=hex:/, "closing saved the state");
      await page.mouse.click(10, 10);  // anywhere on the page
      await waitState(page, "running");

      // The arrow keys scroll a text page.
      await click(page, LANDSCAPE.helpArea);
      await expectState(page, { page: 5, scroll: 0 }, "Help");
      for (const key of ["ArrowDown", "ArrowDown", "ArrowUp"]) await page.keyboard.press(key);
      await expectState(page, { scroll: 1 }, "down, down, up");
    },
  },
  {
    // Larger than the program reads (8 Mi characters, 16 MiB as a file)
    // and than this browser's storage holds at all (5 Mi characters), as
    // another browser's may: the stored text is stood in for until the
    // program removes or replaces it. Its start is kept aside.
    name: "too large to read",
    seed: () => {
      const store = "mindmirror.registry";
      const text = "x".repeat(8 * 1024 * 1024 + 1);
      const { getItem, setItem, removeItem } = Storage.prototype;
      let standing = true;
      Storage.prototype.getItem = function (key) {
        return standing && this === localStorage && key === store ? text : getItem.call(this, key);
      };
      Storage.prototype.setItem = function (key, value) {
        if (this === localStorage && key === store) standing = false;
        return setItem.call(this, key, value);
      };
      Storage.prototype.removeItem = function (key) {
        if (this === localStorage && key === store) standing = false;
        return removeItem.call(this, key);
      };
    },
    async then(page, dialogs) {
      assert.deepEqual(dialogs, ["Mindmirror\n\nCannot read values"], "the start says the store could not be read");
      const items = await allItems(page);
      const aside = keptAside(items);
      assert.equal(aside.length, 1, "one item kept aside");
      assert.equal(items[aside[0]], KEPT_NOTE(65536, 8 * 1024 * 1024 + 1) + "x".repeat(65536), "its start, with a note");
      assert.match(items["mindmirror.registry"], /"GameStatus"=hex:/, "the first paint saved");
    },
  },
  {
    // A text too large to copy beside itself: its start is kept aside with
    // a note of its length, and saving works again at once.
    name: "no room for a copy",
    seed: () => {
      let garbage = "";
      for (let i = 0; garbage.length < 4 * 1024 * 1024; ++i) garbage += `garbage ${i} `.repeat(64);
      localStorage.setItem("mindmirror.registry", garbage.slice(0, 4 * 1024 * 1024));
    },
    async then(page, dialogs) {
      assert.deepEqual(dialogs, ["Mindmirror\n\nCannot read values"], "the start says the store could not be read");
      const stored = await allItems(page);
      const aside = keptAside(stored);
      assert.equal(aside.length, 1, "one item kept aside");
      const note = KEPT_NOTE(65536, 4194304);
      assert.ok(stored[aside[0]].startsWith(`${note}garbage 0 garbage 0`), "the start is kept with a note");
      assert.equal(stored[aside[0]].length, note.length + 65536);
      assert.match(stored["mindmirror.registry"], /"GameStatus"=hex:/, "the first paint saved");

      // What was saved reads back: nothing more is kept aside.
      await page.reload();
      await waitState(page, "running");
      assert.deepEqual(Object.keys(await allItems(page)).sort(), Object.keys(stored).sort(), "nothing more is kept aside");
      assert.equal(dialogs.length, 1, "and nothing more is said");
    },
  },
  {
    // A storage full to the last character: an unreadable text that cannot
    // even be kept aside is dropped after saying so, and the failed saves
    // say so once, not at every entry to the home screen.
    name: "no room at all",
    seed: () => {
      localStorage.setItem("mindmirror.registry", "not a registry");
      let [low, high] = [0, 1 << 25];
      while (low < high) {
        const middle = Math.ceil((low + high) / 2);
        try {
          localStorage.setItem("filler", "x".repeat(middle));
          low = middle;
        } catch {
          high = middle - 1;
        }
      }
      localStorage.setItem("filler", "x".repeat(low));
    },
    async then(page, dialogs) {
      assert.equal(dialogs.length, 3, `the drop, the failed start and the failed save are told: ${dialogs.join(" | ")}`);
      assert.match(dialogs[0], /could not be read, and the storage is too full to keep it aside/);
      assert.match(dialogs[1], /Cannot read values/);
      assert.match(dialogs[2], /Cannot read values/);
      assert.deepEqual(Object.keys(await allItems(page)), ["filler"], "the unreadable text is gone");

      for (let n = 0; n < 2; ++n) {
        await click(page, LANDSCAPE.profilesRow);
        await expectState(page, { screen: 1 }, "Profiles");
        await click(page, LANDSCAPE.back);
        await expectState(page, { screen: 0 }, "home again, saving again");
      }
      assert.equal(dialogs.length, 3, "no more messages while the storage stays full");
    },
  },
];

async function keptAsideStores(browser, url) {
  const problems = [];
  const viewport = { width: 740, height: 360 };
  const cleanContext = await browser.newContext({ viewport });
  const cleanPage = await openPage(cleanContext, url, problems);
  await waitState(cleanPage, "running");
  const clean = await helpAndFirstTest(cleanPage);
  await cleanContext.close();

  const unsound = [];
  for (const store of KEPT_ASIDE_STORES) {
    const dialogs = [];
    const earlier = problems.length;
    const context = await browser.newContext({ viewport });
    await context.addInitScript(seedOnce(store.seed));
    const page = await openPage(context, url, problems, dialogs);
    await waitState(page, "running");
    const seen = await helpAndFirstTest(page).catch((error) => ({ error }));
    const errors = problems.slice(earlier);
    if (seen.error || errors.length) {
      unsound.push(`${store.name}: ${seen.error?.message.split("\n")[0] ?? "the screens opened"}; ${errors.join("; ")}`);
      await context.close();
      continue;
    }
    for (const screen of ["help", "firstTest"]) {
      const differ = pixelsDiffer(seen[screen], clean[screen]);
      if (differ) unsound.push(`${store.name}: ${screen}: ${differ} from a clean run's`);
    }
    await store.then(page, dialogs);
    await context.close();
  }
  assert.deepEqual(unsound, [], "after a store kept aside, the screens are a clean run's");
  return problems;
}

// Three tabs, with Web Locks or over the broadcast channel: an ended program
// gives its tab's turn to a waiting tab, and starting it again there waits
// its turn like any other tab.
async function threeTabs(browser, url, withLocks) {
  const problems = [];
  const context = await browser.newContext({ viewport: { width: 740, height: 360 } });
  if (!withLocks) {
    await context.addInitScript(() => Object.defineProperty(Navigator.prototype, "locks", { value: undefined }));
  }
  const tabs = [];
  for (const wanted of ["running", "other-tab", "other-tab"]) {
    tabs.push(await openPage(context, url, problems));
    await waitState(tabs.at(-1), wanted);
  }
  const states = () => Promise.all(tabs.map((tab) => tab.evaluate(() => document.body.dataset.state)));
  // Waits until one of the tabs runs, then lets the others settle.
  const runner = async (candidates) => {
    const which = await Promise.any(candidates.map((tab) => waitState(tab, "running").then(() => tab)));
    await new Promise((done) => setTimeout(done, 600));
    return which;
  };
  const [first, second, third] = tabs;
  await click(first, LANDSCAPE.closeBox);
  await waitState(first, "ended");
  const next = await runner([second, third]);
  if (withLocks) assert.equal(next, second, "the tab that waited longest goes first");
  await first.mouse.click(10, 10);  // start it again
  await waitState(first, "other-tab");
  assert.deepEqual((await states()).sort(), ["other-tab", "other-tab", "running"], "one tab runs");
  await next.close();
  tabs.splice(tabs.indexOf(next), 1);
  const last = await runner(tabs);
  if (withLocks) assert.equal(last, third, "the restarted tab waits behind the one that waited before it");
  assert.deepEqual((await states()).sort(), ["other-tab", "running"], "one tab runs");
  await context.close();
  return problems;
}

// The registry text with profile 1 renamed: the name's UTF-16 units
// written over the start of the "Prefs" bytes (after the two marker bytes).
function renamedBackup(text, name) {
  const prefs = /("Prefs"=hex:)((?:[0-9a-f]{2},?(?:\\\r?\n\s*)?)+)/.exec(text);
  assert.ok(prefs, "the backup holds the profiles");
  const bytes = prefs[2].replace(/\\\r?\n\s*/g, "").split(",");
  [...name, "\0"].forEach((c, i) => {
    bytes[2 + 2 * i] = c.charCodeAt(0).toString(16).padStart(2, "0");
    bytes[3 + 2 * i] = "00";
  });
  return text.replace(prefs[0], `${prefs[1]}${bytes.join(",")}`);
}

// A registry file's text, UTF-16LE after its byte-order mark or UTF-8.
function registryText(bytes) {
  return bytes[0] === 0xff && bytes[1] === 0xfe ? bytes.subarray(2).toString("utf16le") : bytes.toString("utf8");
}

function utf16(text) {
  return Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from(text, "utf16le")]);
}

// The data menu, by keyboard: reached with Tab, opened with Enter, moved
// through with the arrows. Its downloads are inspected, a UTF-16 backup is
// restored and shown, and an unreadable one changes nothing.
async function dataMenu(browser, url) {
  const problems = [];
  const context = await browser.newContext({ viewport: { width: 740, height: 360 }, acceptDownloads: true });
  const page = await openPage(context, url, problems);
  // Listening from the start: the browser's own picker would open (and
  // block every later one) if a choice came before the listening began.
  let picked = () => {};
  page.on("filechooser", (chooser) => picked(chooser));
  await waitState(page, "running");
  const button = page.getByRole("button", { name: "Your data" });
  const [screenBox, buttonBox] = [await page.locator("#screen").boundingBox(), await button.boundingBox()];
  assert.ok(buttonBox.x >= screenBox.x + screenBox.width || buttonBox.x + buttonBox.width <= screenBox.x ||
    buttonBox.y >= screenBox.y + screenBox.height || buttonBox.y + buttonBox.height <= screenBox.y,
  "the menu button lies beside the device screen");

  const focused = () => page.evaluate(() => document.activeElement.id || document.activeElement.textContent);
  await page.locator("#screen").focus();
  await page.keyboard.press("Tab");
  assert.equal(await focused(), "data-button", "Tab reaches the menu button");
  // Opens the menu, moves down to the item and takes what it downloads.
  const choose = async (item, downs) => {
    await button.focus();
    await page.keyboard.press("Enter");
    assert.equal(await button.getAttribute("aria-expanded"), "true");
    for (let i = 0; i < downs; ++i) await page.keyboard.press("ArrowDown");
    assert.equal(await focused(), item);
  };
  const download = async (item, downs) => {
    await choose(item, downs);
    const [file] = await Promise.all([page.waitForEvent("download"), page.keyboard.press("Enter")]);
    return { name: file.suggestedFilename(), bytes: readFileSync(await file.path()) };
  };
  await choose("Save a backup", 0);
  await page.keyboard.press("Escape");
  assert.equal(await focused(), "data-button", "Escape closes the menu and returns to its button");
  assert.equal(await page.locator("#data-menu").isHidden(), true);

  const backup = await download("Save a backup", 0);
  assert.match(backup.name, /^mindmirror-backup-\d{4}-\d{2}-\d{2}\.reg$/);
  const stored = await page.evaluate(() => localStorage.getItem("mindmirror.registry"));
  assert.equal(registryText(backup.bytes), stored, "the backup is the stored text");

  const results = await download("Export results", 2);
  assert.match(results.name, /^mindmirror-results-\d{4}-\d{2}-\d{2}\.csv$/);
  const lines = results.bytes.toString("utf8").split("\r\n");
  assert.equal(lines.length, 1 + 3 * 32 + 1, "a header, 96 rows and the last line end");
  assert.match(lines[0], /^version,profile,current,name,/);
  assert.match(lines[1], /^1,1,true,Nobody,,30,1,2009,Male,1,1\) Activity,A,/);

  const picture = await download("Save a picture", 3);
  assert.match(picture.name, /^mindmirror-screen-.*\.png$/);
  assert.equal(picture.bytes.subarray(1, 4).toString(), "PNG");
  assert.deepEqual([picture.bytes.readUInt32BE(16), picture.bytes.readUInt32BE(20)], [400, 240],
    "the device screen at its own pixel size");

  // Restores through the file picker; the message is the page's news.
  const restore = async (file) => {
    await choose("Restore a backup", 1);
    const chooser = new Promise((done) => {
      picked = done;
    });
    const [picker] = await Promise.all([chooser, page.keyboard.press("Enter")]);
    await picker.setFiles(file);
    await page.waitForFunction(() => !document.getElementById("data-message").hidden);
    const message = await page.locator("#data-message").textContent();
    await page.locator("#data-message").click();
    return message;
  };
  const asides = () => page.evaluate(() => Object.keys(localStorage)
    .filter((key) => key.startsWith("mindmirror.registry.before-restore-")));
  await page.evaluate(() => window.mindmirror.logText(true));
  const canvasPicture = () => page.evaluate(() => document.getElementById("screen").toDataURL());
  const before = await canvasPicture();
  const refused = await restore({ name: "broken.reg", mimeType: "text/plain", buffer: Buffer.from("no registry") });
  assert.match(refused, /"broken\.reg" is not a Mindmirror backup.*Nothing was changed\./);
  assert.equal(await page.evaluate(() => localStorage.getItem("mindmirror.registry")), stored, "nothing changed");
  assert.deepEqual(await asides(), []);
  assert.deepEqual(await page.evaluate(() => window.mindmirror.text()), [], "nothing repainted");
  assert.equal(await canvasPicture(), before, "the screen as it was");

  const restored = await restore({ name: "rita.reg", mimeType: "text/plain",
    buffer: utf16(renamedBackup(stored, "Rita")) });
  assert.match(restored, /The backup "rita\.reg" was restored\. The previous state is kept/);
  const kept = await asides();
  assert.equal(kept.length, 1);
  assert.equal(await page.evaluate((key) => localStorage.getItem(key), kept[0]), stored, "the previous state");
  await expectState(page, { screen: 0, profile: 1 }, "the home screen after a restore");
  const drawn = (await page.evaluate(() => window.mindmirror.text())).map((t) => t.text);
  assert.ok(drawn.includes("Rita"), `the home screen shows the restored name: ${drawn}`);
  assert.notEqual(await canvasPicture(), before, "the restored home screen is on the page");
  await shot(page, "data-menu-restored");
  const after = await download("Save a backup", 0);
  assert.match(registryText(after.bytes), /"Prefs"=hex:01,00,52,00,69,00,74,00,61,00,00,00/,
    "the store holds the restored profiles");
  await context.close();
  return problems;
}

// --- Without a pen ------------------------------------------------------------

// Waits until the locator's text is no longer `before`; returns the new one.
async function changedText(locator, before) {
  for (let i = 0; i < 200; ++i) {
    const now = await locator.textContent();
    if (now !== before) return now;
    await new Promise((resolve) => setTimeout(resolve, 10));
  }
  throw new Error(`the text stayed "${before}"`);
}

// Every button in the accessibility tree has a name; and there are some.
async function expectLabelledButtons(page, why) {
  const cdp = await page.context().newCDPSession(page);
  const { nodes } = await cdp.send("Accessibility.getFullAXTree");
  const buttons = nodes.filter((n) => !n.ignored && n.role?.value === "button");
  assert.ok(buttons.length > 0, `${why}: buttons in the accessibility tree`);
  const unnamed = buttons.filter((n) => !(n.name?.value ?? "").trim());
  assert.equal(unnamed.length, 0, `${why}: every button has a name`);
  await cdp.detach();
}

// A screen reader's run: the mirror's buttons by their names, activated as
// a screen reader does (a click on the element), the verdict read from the
// mirror's texts, the question heard from the live region.
async function screenReaderRun(browser, url, results) {
  const problems = [];
  const context = await browser.newContext({ viewport: { width: 360, height: 740 }, deviceScaleFactor: 3 });
  const page = await openPage(context, url, problems);
  await waitState(page, "running");
  const viewport = await page.evaluate(() => document.querySelector("meta[name=viewport]").content);
  assert.doesNotMatch(viewport, /user-scalable=no|maximum-scale/, "the page lets the user zoom");
  const status = page.getByRole("status", { name: "Mindmirror news" });
  const heading = page.getByRole("heading", { level: 1 });
  const button = (name) => page.getByRole("button", { name, exact: true });
  await button("PERSONALITY TESTS").waitFor({ state: "attached" });
  await expectLabelledButtons(page, "home");
  assert.equal(await page.getByRole("img", { name: "Mindmirror screen" }).count(), 1, "the canvas is one picture");

  await button("PERSONALITY TESTS").dispatchEvent("click");
  await page.getByRole("button", { name: "1) Activity, Start" }).dispatchEvent("click");
  let heard = await changedText(status, "");
  const texts = page.getByRole("main", { name: "Mindmirror" }).getByRole("paragraph");
  const question = (await texts.allTextContents()).find((t) => t.length > 10 && heard.endsWith(`. ${t}`));
  assert.ok(question, `the live region read the question: heard "${heard}"`);
  await expectLabelledButtons(page, "the question screen");
  let answered = 0;
  while (!(await heading.textContent()).startsWith("Conclusion:") && answered < 60) {
    const before = heard;
    await button("YES").dispatchEvent("click");
    ++answered;
    heard = await changedText(status, before);
  }
  const state = await programState(page);
  assert.equal(state.screen, 5, `the result after ${answered} answers`);
  const shown = await texts.allTextContents();
  const after = shown.indexOf("You just completed the test:");
  assert.ok(after >= 0, `the result's texts: ${shown.join("|")}`);
  results.screenReaderVerdict = shown[after + 2];
  await page.evaluate(() => window.mindmirror.logText(true));
  await button("Back").dispatchEvent("click");
  await button("Details").waitFor({ state: "detached" });
  await context.close();
  return problems;
}

// The same with the keyboard alone: Tab moves through the mirror's buttons
// and the program's focus ring with them, Enter and Space press, Escape
// closes; the ring shows on the canvas.
async function keyboardRun(browser, url) {
  const problems = [];
  const context = await browser.newContext({ viewport: { width: 360, height: 740 }, deviceScaleFactor: 1 });
  const page = await openPage(context, url, problems);
  await waitState(page, "running");
  await page.getByRole("button", { name: "PERSONALITY TESTS" }).waitFor({ state: "attached" });
  const canvasPixels = () => page.evaluate(() => {
    const c = document.getElementById("screen");
    return c.getContext("2d").getImageData(0, 0, c.width, c.height).data.join();
  });
  const focused = () => page.evaluate(() => document.activeElement?.textContent ?? "");
  // Tab until the focus is on the named target; the ring follows it.
  const tabTo = async (name, key = "Tab") => {
    for (let i = 0; i < 20 && (await focused()) !== name; ++i) await page.keyboard.press(key);
    assert.equal(await focused(), name, `${key} reaches ${name}`);
  };
  const untouched = await canvasPixels();
  await tabTo("PROFILE: Nobody");
  assert.notEqual(await canvasPixels(), untouched, "the focus ring shows on the canvas");
  await page.keyboard.press("Tab");
  assert.equal(await focused(), "PERSONALITY TESTS");
  await page.keyboard.press("Enter");
  await expectState(page, { screen: 3 }, "Enter: the test chooser");
  // The focus goes to the new screen's first target.
  await page.waitForFunction(() => document.activeElement?.textContent === "1) Activity, Start");
  await page.keyboard.press("Enter");
  await expectState(page, { screen: 4, test: 1, question: 1 }, "Enter: the first test");
  await page.waitForFunction(() => document.activeElement?.textContent === "YES");
  let presses = 0;
  while ((await programState(page)).screen === 4 && presses < 60) {
    await page.keyboard.press(presses % 2 ? "Enter" : " ");
    ++presses;
  }
  await expectState(page, { screen: 5, test: 1 }, `the result after ${presses} presses of Enter and Space`);
  await page.waitForFunction(() => document.getElementById("mirror-title").textContent.startsWith("Conclusion:"));
  assert.equal(await page.getByRole("heading", { level: 1 }).textContent(), "Conclusion: 1) Activity");
  await page.keyboard.press("Escape");
  await expectState(page, { screen: 3 }, "Escape: the result's close box");
  await page.waitForFunction(() => document.activeElement?.textContent === "1) Activity, taken");
  await tabTo("Home", "Shift+Tab");
  await page.keyboard.press("Enter");
  await expectState(page, { screen: 0 }, "Shift+Tab to Home, Enter");
  await context.close();
  return problems;
}

// --- The mirror over the canvas, by roles and keys ----------------------------

// The mirror as a screen reader meets it: the heading, the texts and the
// buttons by name, each with its box on the page.
function readMirror(page) {
  return page.evaluate(() => {
    const box = (e) => {
      const r = e.getBoundingClientRect();
      return [r.left, r.top, r.right, r.bottom].map((v) => Math.round(v * 4) / 4);
    };
    const all = (selector) => [...document.querySelectorAll(selector)].map((e) => ({ name: e.textContent, box: box(e) }));
    return { heading: document.getElementById("mirror-title").textContent, texts: all("#mirror-texts p"),
      buttons: all("#mirror-buttons button") };
  });
}

async function settled(page) {
  await nextFrame(page);
  await page.evaluate(() => new Promise((done) => setTimeout(done, 20)));
}

// The first button of the name (the Profiles rows' "Edit" are three).
const pressButton = async (page, name) => {
  await page.getByRole("button", { name, exact: true }).first().dispatchEvent("click");
  await settled(page);
};

// Named states and the buttons that reach them from the main menu.
const MIRRORED_STATES = {
  home: [],
  profiles: ["PROFILE: Nobody"],
  "profile setup": ["PROFILE: Nobody", "Edit"],
  keyboard: ["PROFILE: Nobody", "Edit", "Name: Nobody", "Name: Nobody"],
  chooser: ["PERSONALITY TESTS"],
  statistics: ["PROFILE STATISTICS"],
  summary: ["PROFILE STATISTICS", "Summary"],
  games: ["FUN - GAMES"],
  updates: ["MORE: UPDATES"],
  birthday: ["MORE: UPDATES", "Birthday Analysis"],
  help: ["HELP", "Scroll down", "Scroll down"],
  about: ["ABOUT"],
  // Last: Escape leaves a questionnaire only by its confirmation.
  question: ["PERSONALITY TESTS", "1) Activity, Start"],
};

async function travelByName(page, steps) {
  for (const name of steps) await pressButton(page, name);
}

// The mirror after reaching each state through the others (partial
// repaints, scrolls, a page and a panel over a screen) equals the mirror of
// a fresh load brought there; every target's accessible node covers the
// centre of its drawn rectangle, and a pen tap at that centre reaches the
// canvas through the mirror.
async function mirrorOverCanvas(browser, url) {
  const problems = [];
  const failures = [];
  for (const [width, height, ratio] of [[360, 740, 3], [1280, 720, 1]]) {
    const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: ratio });
    const travelled = await openPage(context, url, problems);
    await waitState(travelled, "running");
    await travelled.getByRole("button", { name: "HELP" }).waitFor({ state: "attached" });
    const cdp = await context.newCDPSession(travelled);
    // Another tab waits its turn, and says so.
    const waitingTab = await openPage(context, url, problems);
    await waitState(waitingTab, "other-tab");
    const waiting = await readMirror(waitingTab);
    assert.equal(waiting.heading, "Mindmirror is open in another tab.", "the waiting tab says so");
    assert.match(waiting.texts.map((t) => t.name).join(" "), /starts here by itself once that tab is closed/);
    await waitingTab.close();
    for (const [state, steps] of Object.entries(MIRRORED_STATES)) {
      const why = `${state} at ${width}x${height}`;
      // Home by Escape (Return on the program's keyboard), as far as it takes.
      for (let i = 0; i < 6; ++i) {
        const at = await programState(travelled);
        if (at.screen === 0 && at.page === 0 && at.panel === 0) break;
        await travelled.keyboard.press(at.panel === 1 ? "Enter" : "Escape");
        await settled(travelled);
      }
      await expectState(travelled, { screen: 0, page: 0, panel: 0 }, `${why}: home again`);
      await travelByName(travelled, steps);
      const seen = await readMirror(travelled);
      const targets = await travelled.evaluate(() => window.mindmirror.mirrorTargets());
      const { nodes } = await cdp.send("Accessibility.getFullAXTree");
      const axButtons = nodes.filter((n) => !n.ignored && n.role?.value === "button" && n.backendDOMNodeId);
      const canvasBox = await travelled.locator("#screen").boundingBox();
      const [deviceWidth, deviceHeight] = await travelled.evaluate(() => window.mindmirror.device());
      for (const target of targets) {
        const [left, top, right, bottom] = target.rect;
        const centre = [canvasBox.x + (((left + right) / 2) * canvasBox.width) / deviceWidth,
          canvasBox.y + (((top + bottom) / 2) * canvasBox.height) / deviceHeight];
        const words = (text) => text.replace(/\s+/g, " ").trim();  // as the tree names things
        const candidates = axButtons.filter((n) => words(n.name?.value ?? "") === words(target.label));
        assert.ok(candidates.length > 0, `${why}: an accessible button "${target.label}"`);
        let covered = false;
        for (const n of candidates) {
          const { model } = await cdp.send("DOM.getBoxModel", { backendNodeId: n.backendDOMNodeId });
          const xs = model.border.filter((_, i) => i % 2 === 0), ys = model.border.filter((_, i) => i % 2 === 1);
          covered ||= Math.min(...xs) <= centre[0] && centre[0] <= Math.max(...xs) &&
            Math.min(...ys) <= centre[1] && centre[1] <= Math.max(...ys);
        }
        if (!covered) failures.push(`${why}: "${target.label}" is not over its target's centre ${centre}`);
        const under = await travelled.evaluate(([x, y]) => document.elementFromPoint(x, y)?.id, centre);
        if (under !== "screen") failures.push(`${why}: a tap at "${target.label}" finds ${under}, not the canvas`);
      }
      // A fresh load brought to the same state (the travelled tab closed
      // and its place taken).
      const context2 = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: ratio });
      const again = await openPage(context2, url, problems);
      await waitState(again, "running");
      await again.getByRole("button", { name: "HELP" }).waitFor({ state: "attached" });
      await travelByName(again, steps);
      const wanted = await readMirror(again);
      await context2.close();
      try {
        assert.deepEqual(seen, wanted);
      } catch {
        failures.push(`${why}: the mirror ${JSON.stringify(seen)} is not that of a fresh load ${JSON.stringify(wanted)}`);
      }
    }
    // A pen tap through the mirror still reaches the program: YES on the
    // question the table ends on.
    const yes = (await travelled.evaluate(() => window.mindmirror.mirrorTargets())).find((t) => t.label === "YES");
    await click(travelled, [(yes.rect[0] + yes.rect[2]) >> 1, (yes.rect[1] + yes.rect[3]) >> 1]);
    await expectState(travelled, { screen: 4, question: 2 }, "a tap on YES, through the mirror");
    await cdp.detach();
    await context.close();
  }
  assert.deepEqual(failures, [], "the mirror over the canvas");
  return problems;
}

// Blocked or misled no more: the ended program says so and starts again
// with Enter; a restore rebuilds the mirror, and a button of the screen
// before it does nothing.
async function mirrorOutsideChanges(browser, url) {
  const problems = [];
  const context = await browser.newContext({ viewport: { width: 740, height: 360 }, acceptDownloads: true });
  const page = await openPage(context, url, problems);
  let picked = () => {};
  page.on("filechooser", (chooser) => picked(chooser));
  await waitState(page, "running");
  const status = page.getByRole("status", { name: "Mindmirror news" });
  const heading = page.getByRole("heading", { level: 1 });
  await page.getByRole("button", { name: "HELP" }).waitFor({ state: "attached" });
  // The canvas, a picture that shows no focus, is not in the Tab order.
  await page.keyboard.press("Tab");
  assert.equal(await page.evaluate(() => document.activeElement.id), "data-button", "the first Tab");

  // A restore from the data menu, with Help open: the mirror shows the home
  // screen after it, and Help's Scroll down, kept aside, does nothing.
  await pressButton(page, "HELP");
  assert.equal(await heading.textContent(), "Help");
  const backup = await (async () => {
    await page.getByRole("button", { name: "Your data" }).focus();
    await page.keyboard.press("Enter");
    const [file] = await Promise.all([page.waitForEvent("download"), page.keyboard.press("Enter")]);
    return readFileSync(await file.path());
  })();
  await page.getByRole("button", { name: "Your data" }).focus();
  await page.keyboard.press("Enter");
  await page.keyboard.press("ArrowDown");
  const chooser = new Promise((done) => {
    picked = done;
  });
  const [picker] = await Promise.all([chooser, page.keyboard.press("Enter")]);
  await picker.setFiles({ name: "back.reg", mimeType: "text/plain", buffer: backup });
  await page.waitForFunction(() => !document.getElementById("data-message").hidden);
  await settled(page);
  assert.equal(await heading.textContent(), "Main menu", "the mirror shows the restored home screen");
  assert.equal(await page.getByRole("button", { name: "Scroll down" }).count(), 0, "Help's buttons are gone");
  // A tap on the canvas changes the screen, and a mirror button of the
  // screen before is pressed before the mirror caught up: it does nothing,
  // though a target of the new screen lies at its centre.
  const centre = ({ rect }) => [(rect[0] + rect[2]) >> 1, (rect[1] + rect[3]) >> 1];
  const inside = ([x, y], { rect }) => rect[0] <= x && x < rect[2] && rect[1] <= y && y < rect[3];
  const homeTargets = await page.evaluate(() => window.mindmirror.mirrorTargets());
  await pressButton(page, "PROFILE: Nobody");
  const profileTargets = await page.evaluate(() => window.mindmirror.mirrorTargets());
  await pressButton(page, "Home");
  const stale = homeTargets.find((t) => t.label !== "PROFILE: Nobody" && profileTargets.some((p) => inside(centre(t), p)));
  assert.ok(stale, "a main menu button over a target of Profiles");
  const rowAt = await pagePoint(page, centre(homeTargets.find((t) => t.label === "PROFILE: Nobody")));
  const after = await page.evaluate(([x, y, label]) => {
    const canvas = document.getElementById("screen");
    const init = { clientX: x, clientY: y, pointerId: 9, isPrimary: true, button: 0, bubbles: true };
    canvas.dispatchEvent(new PointerEvent("pointerdown", init));
    canvas.dispatchEvent(new PointerEvent("pointerup", init));
    const shown = JSON.stringify(window.mindmirror.state());
    [...document.querySelectorAll("#mirror-buttons button")].find((b) => b.textContent === label).click();
    return { shown, now: JSON.stringify(window.mindmirror.state()) };
  }, [...rowAt, stale.label]);
  assert.equal(JSON.parse(after.shown).screen, 1, "the tap opened Profiles");
  assert.equal(after.now, after.shown, `the main menu's ${stale.label}, pressed on Profiles, did nothing`);
  await settled(page);
  assert.equal(await heading.textContent(), "Profiles", "and the mirror caught up");
  await pressButton(page, "Home");

  // Escape on the main menu ends the program: announced, and a button
  // (and Enter anywhere) starts it again.
  await page.getByRole("button", { name: "HELP" }).focus();
  await page.keyboard.press("Escape");
  await waitState(page, "ended");
  await settled(page);
  assert.equal(await heading.textContent(), "Mindmirror has closed.");
  assert.match(await status.textContent(), /Mindmirror has closed\./);
  assert.equal(await page.getByRole("button", { name: "PERSONALITY TESTS" }).count(), 0, "the menu's buttons are gone");
  const again = page.getByRole("button", { name: "Start Mindmirror again" });
  assert.equal(await page.evaluate(() => document.activeElement.textContent), "Start Mindmirror again",
    "the focus is on the button that starts again");
  await Promise.all([page.waitForEvent("load"), page.keyboard.press("Enter")]);
  await waitState(page, "running");
  assert.equal(await again.count(), 0);
  await context.close();
  return problems;
}

// Where no corner leaves the data menu's button room, the screen makes room
// for it: a tablet upright and lying, a large display at 2, a small phone,
// and a 1280x720 window zoomed to 125 % and 150 % (as CSS pixels at that
// ratio). The screen stays crisp at a whole scale.
const CROWDED_VIEWPORTS = [
  [768, 1024, 2], [1024, 768, 1], [1440, 900, 2], [375, 667, 2], [1024, 576, 1.25], [853, 480, 1.5],
];

async function menuBesideScreen(browser, url) {
  const problems = [];
  for (const [width, height, ratio] of CROWDED_VIEWPORTS) {
    const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: ratio });
    const page = await openPage(context, url, problems);
    await waitState(page, "running");
    await expectCrisp(page).catch((error) => {
      throw new Error(`${width}x${height} at ${ratio}: ${error.message}`);
    });
    await context.close();
  }
  return problems;
}

// Pinch zoom on a touch phone; a touch still lands on what it touches.
async function pinchZoom(browser, url) {
  const problems = [];
  const context = await browser.newContext({
    viewport: { width: 360, height: 740 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  });
  const page = await openPage(context, url, problems);
  await waitState(page, "running");
  const cdp = await context.newCDPSession(page);
  await cdp.send("Input.synthesizePinchGesture", { x: 180, y: 500, scaleFactor: 2, relativeSpeed: 800 });
  const zoom = await page.evaluate(() => ({ scale: visualViewport.scale, left: visualViewport.offsetLeft,
    top: visualViewport.offsetTop }));
  assert.ok(zoom.scale > 1.5, `pinched to ${zoom.scale}`);
  // The profiles row of the 480x800 screen (Playwright gives its place
  // from the zoomed view's corner), inside the zoomed view.
  const [x, y] = await pagePoint(page, PORTRAIT.profilesRow);
  assert.ok(x > 0 && x < 360 / zoom.scale && y > 0 && y < 740 / zoom.scale,
    `the row (${x}, ${y}) is in view: ${JSON.stringify(zoom)}`);
  await page.touchscreen.tap(x, y);
  await expectState(page, { screen: 1 }, "a touch on the zoomed profile row");
  await cdp.detach();
  await context.close();
  return problems;
}

// A server in front of the site's that counts the requests for each path.
function countingProxy(url) {
  const counts = new Map();
  const proxy = createServer((request, response) => {
    const path = new URL(request.url, url).pathname;
    counts.set(path, (counts.get(path) ?? 0) + 1);
    const forward = httpRequest(new URL(request.url, url), { method: request.method, headers: request.headers },
      (answer) => {
        response.writeHead(answer.statusCode, answer.headers);
        answer.pipe(response);
      });
    forward.on("error", () => response.destroy());
    request.pipe(forward);
  });
  return new Promise((done) => proxy.listen(0, "127.0.0.1", () =>
    done({ proxy, counts, url: `http://127.0.0.1:${proxy.address().port}/` })));
}

// The files the service worker keeps on every visit (not the languages'
// files, kept once spoken), as paths of the site, and those of them whose
// bytes no earlier one has (the worker fetches those).
function workerPaths() {
  const worker = readFileSync(join(site, "sw.js"), "utf8");
  const files = worker.slice(worker.indexOf("const FILES = ["), worker.indexOf("];", worker.indexOf("const FILES = [")));
  const entries = [...files.matchAll(/\["([^"]+)", "([0-9a-f]{64})"\]/g)]
    .map(([, file, digest]) => ({ path: file === "./" ? "/" : `/${file}`, digest }));
  const distinct = entries.filter((e, n) => entries.findIndex((earlier) => earlier.digest === e.digest) === n);
  return { paths: entries.map((e) => e.path), fetched: distinct.map((e) => e.path) };
}

// A first visit transfers each file once: the service worker keeps what
// the page has just loaded, and takes from the server only what the page
// did not load.
async function firstVisit(browser, url) {
  const problems = [];
  const { proxy, counts, url: counted } = await countingProxy(url);
  const context = await browser.newContext({ viewport: { width: 360, height: 740 } });
  const page = await openPage(context, counted, problems);
  await waitState(page, "running");
  const { paths, fetched } = workerPaths();
  const kept = await page.evaluate(async (wanted) => {
    await navigator.serviceWorker.ready;
    const names = (await caches.keys()).filter((name) => name.startsWith("mindmirror-"));
    const cache = names.length === 1 && (await caches.open(names[0]));
    return cache ? (await cache.keys()).length === wanted : false;
  }, paths.length);
  assert.ok(kept, "the service worker keeps every file of the site");
  assert.ok(paths.length > 5 && paths.includes("/mindmirror.wasm"), `the worker's files: ${paths.join(" ")}`);
  for (const path of fetched) assert.ok(counts.has(path), `${path} was transferred`);
  const twice = [...counts].filter(([, n]) => n > 1).map(([path, n]) => `${path} ${n} times`);
  assert.deepEqual(twice, [], "no file of the first visit is transferred twice");
  assert.ok(!paths.some((path) => path.startsWith("/lang/")) && existsSync(join(site, "lang")),
    "the languages' files are beside the site, not among the files every visit keeps");
  await context.close();
  proxy.close();
  return problems;
}

// What a cold load's page reports once the program is shown, in ms from the
// start of navigation: the first contentful paint as the browser reports
// it, the program's module fetched, its first paint on the canvas, its
// mirror built and the first frame showing both rendered. Evaluated once
// the page has loaded, as a small script of its own: Playwright's helpers
// would take the slowed processor from the page while it starts.
const LOAD_TIMES = `new Promise((done, fail) => {
  const times = {};
  const mark = (name) => performance.getEntriesByName(name)[0]?.startTime;
  const finish = () => {
    const wasm = performance.getEntriesByType("resource").find((e) => e.name.endsWith("/mindmirror.wasm"));
    Object.assign(times, { wasmFetched: wasm?.responseEnd, programPaint: mark("mindmirror-first-paint"),
      mirror: mark("mindmirror-mirror-ready"), shown: mark("mindmirror-shown") });
    done(Object.fromEntries(Object.entries(times).map(([k, v]) => [k, v === undefined ? null : Math.round(v)])));
  };
  new PerformanceObserver((list) => {
    const entry = list.getEntriesByName("first-contentful-paint")[0];
    if (entry) times.contentful = entry.startTime;
  }).observe({ type: "paint", buffered: true });
  new PerformanceObserver((list, observer) => {
    if (!list.getEntriesByName("mindmirror-shown").length) return;
    observer.disconnect();
    // The paint timing entry may come a little after the frame.
    setTimeout(finish, 100);
  }).observe({ type: "mark", buffered: true });
  setTimeout(() => fail(new Error("the program was not shown within 15 s")), 15000);
})`;
const COLD_LOADS = 5;

function median(values) {
  const known = values.filter((v) => v !== null).sort((a, b) => a - b);
  return known.length ? known[Math.floor((known.length - 1) / 2)] : null;
}

// Cold loads with the processor slowed four times: the first contentful
// paint and the program running with its mirror, their medians and each
// load's times, recorded, not asserted, with the machine's load average
// (the figures grow with it).
async function throttledColdLoad(browser, url, results) {
  const problems = [];
  const loads = [];
  for (let n = 0; n < COLD_LOADS; ++n) {
    const context = await browser.newContext({ viewport: { width: 360, height: 740 } });
    const page = await context.newPage();
    watch(page, problems);
    const cdp = await context.newCDPSession(page);
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
    await page.goto(url);
    const { result, exceptionDetails } = await cdp.send("Runtime.evaluate",
      { expression: LOAD_TIMES, awaitPromise: true, returnByValue: true });
    assert.ok(!exceptionDetails, `cold load ${n + 1}: ${exceptionDetails?.exception?.description}`);
    loads.push(result.value);
    await cdp.detach();
    await context.close();
  }
  results.throttled4xFirstContentfulPaintMs = median(loads.map((l) => l.contentful));
  results.throttled4xRunningWithMirrorMs = median(loads.map((l) => l.shown));
  results.throttled4xLoads = loads;
  results.throttled4xLoadAverage = Number(loadavg()[0].toFixed(1));
  return problems;
}

// The bytes of the site's own files, all an English visit transfers (the
// languages' files are in lang/).
function siteBytes() {
  return readdirSync(site, { withFileTypes: true }).filter((entry) => entry.isFile())
    .reduce((sum, entry) => sum + statSync(join(site, entry.name)).size, 0);
}

function languageFileBytes() {
  const folder = join(site, "lang");
  return Object.fromEntries(readdirSync(folder).map((file) => [file, statSync(join(folder, file)).size]));
}

// --- The languages ---------------------------------------------------------
// The browser's language picks the page's (a region falls back to its
// language, one without a translation gives English): the home screen, the
// page's words and <html lang> show it, and only its file is transferred
// (none for English). A phone and a desktop view of each, the menu open on
// the desktop. The menu's choice switches the screen shown, keeping what the
// program holds, is remembered after a reload and works offline once used.

const LANGUAGE_CASES = [
  { code: "en", locales: ["en-GB"], home: "PERSONALITY TESTS", menu: "Save a backup", shots: true },
  { code: "en", locales: ["pt-BR", "fr"], home: "PERSONALITY TESTS", menu: "Save a backup" },
  { code: "de", locales: ["de-AT"], home: "CHARAKTERTESTS", menu: "Sicherung speichern", shots: true },
  { code: "es", locales: ["es-MX"], home: "TU PERSONALIDAD", menu: "Guardar una copia de seguridad", shots: true },
  { code: "ru", locales: ["fr-FR", "ru"], home: "ТЕСТЫ ЛИЧНОСТИ", menu: "Сохранить резервную копию", shots: true },
];

// Waits until the page speaks the language and shows the text on its
// screen, then checks its words and its menu's tick.
async function expectLanguage(page, code, screenText, menu, why) {
  const shows = () => page.evaluate(([wanted, text]) => document.documentElement.lang === wanted &&
    window.mindmirror.mirrorTargets().some((target) => target.label.startsWith(text)), [code, screenText]);
  for (let tries = 0; tries < 100 && !(await shows()); ++tries) await page.waitForTimeout(50);
  const shown = await page.evaluate(() => ({
    lang: document.documentElement.lang, targets: window.mindmirror.mirrorTargets().map((t) => t.label),
    menu: document.querySelector("[data-action=backup]").textContent,
    ticked: document.querySelector("[aria-checked=true]")?.dataset.language,
  }));
  assert.equal(shown.lang, code, `${why}: <html lang>`);
  assert.ok(shown.targets.some((label) => label.startsWith(screenText)),
    `${why}: the screen shows "${screenText}" (it shows ${shown.targets.join(", ")})`);
  assert.equal(shown.menu, menu, `${why}: the data menu's words`);
  assert.equal(shown.ticked, code, `${why}: the language ticked in the menu`);
}

async function browserLanguages(browser, url) {
  const problems = [];
  for (const c of LANGUAGE_CASES) {
    for (const [size, width, height, ratio] of [["phone", 360, 740, 3], ["desktop", 1280, 720, 1]]) {
      const { proxy, counts, url: counted } = await countingProxy(url);
      const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: ratio });
      await context.addInitScript((locales) => {
        Object.defineProperty(Navigator.prototype, "languages", { get: () => locales });
      }, c.locales);
      const page = await openPage(context, counted, problems);
      await waitState(page, "running");
      const why = `${c.locales.join(", ")} on a ${size}`;
      await expectLanguage(page, c.code, c.home, c.menu, why);
      const transferred = [...counts.keys()].filter((path) => path.startsWith("/lang/"));
      assert.deepEqual(transferred, c.code === "en" ? [] : [`/lang/${c.code}.bin`], `${why}: the language files transferred`);
      if (size === "desktop") await page.locator("#data-button").click();
      if (c.shots) await shot(page, `language-${c.code}-${size}`);
      await context.close();
      proxy.close();
    }
  }
  return problems;
}

// A message's translation in po/CODE.po, or null.
function poTranslation(code, context, id) {
  const po = readFileSync(join(here, `../../po/${code}.po`), "utf8");
  const quote = (text) => JSON.stringify(text);
  const at = po.indexOf(`msgctxt ${quote(context)}\nmsgid ${quote(id)}\nmsgstr `);
  return at < 0 ? null : JSON.parse(po.slice(po.indexOf("msgstr ", at) + 7, po.indexOf("\n", po.indexOf("msgstr ", at))));
}

async function chosenLanguage(browser, url) {
  const problems = [];
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, locale: "en-US" });
  const page = await openPage(context, url, problems);
  await waitState(page, "running");
  await expectLanguage(page, "en", "PERSONALITY TESTS", "Save a backup", "an English browser");
  await pressMirrorButton(page, "PERSONALITY TESTS");
  const before = { state: await programState(page), items: await allItems(page) };
  await page.evaluate(() => {
    window.mindmirror.logText(true);
    window.mindmirror.text();
  });
  const choose = async (name) => {
    await page.locator("#data-button").click();
    await page.getByRole("menuitemradio", { name, exact: true }).click();
  };
  await choose("Deutsch");
  await expectLanguage(page, "de", "1) Aktivität", "Sicherung speichern", "German chosen on the tests' list");
  const drawn = await page.evaluate(() => window.mindmirror.text().map((t) => t.text));
  assert.ok(drawn.includes("1) Aktivität"), `the list is painted anew in German (${drawn.join(", ")})`);
  // The title picture in German, as the mirror reads it.
  const title = poTranslation("de", "picture q-chooser-title.svg", "PERSONALITY TESTS");
  assert.ok(title && title !== "PERSONALITY TESTS", "po/de.po translates the tests' title picture");
  const texts = await page.locator("#mirror-texts p").allTextContents();
  assert.ok(texts.includes(title), `the title picture is read in German (${texts.join(", ")})`);
  assert.deepEqual(await programState(page), before.state, "the screen and the program's state stay");
  const items = await allItems(page);
  assert.equal(items["mindmirror.registry"], before.items["mindmirror.registry"], "the saved state stays");
  assert.equal(items["mindmirror.language"], "de", "the choice is kept in the page's storage");

  await page.reload();
  await waitState(page, "running");
  await expectLanguage(page, "de", "CHARAKTERTESTS", "Sicherung speichern", "German remembered after a reload");
  const waiting = await openPage(context, url, problems);
  await waitState(waiting, "other-tab");
  assert.equal(await waiting.locator("#mirror-title").textContent(), "Mindmirror ist in einem anderen Tab geöffnet.",
    "a waiting tab says so in German");
  await waiting.close();
  // Kept by the service worker, the language starts without a network.
  const kept = async () => page.evaluate(async () => {
    for (const name of await caches.keys())
      if (await (await caches.open(name)).match("lang/de.bin")) return true;
    return false;
  });
  for (let tries = 0; tries < 100 && !(await kept()); ++tries) await page.waitForTimeout(50);
  await context.setOffline(true);
  await page.reload();
  await waitState(page, "running");
  await expectLanguage(page, "de", "CHARAKTERTESTS", "Sicherung speichern", "German offline");
  await context.setOffline(false);

  await choose("English");
  await expectLanguage(page, "en", "PERSONALITY TESTS", "Save a backup", "English chosen again");
  const requested = [];
  page.on("request", (request) => requested.push(new URL(request.url()).pathname));
  await page.reload();
  await waitState(page, "running");
  await expectLanguage(page, "en", "PERSONALITY TESTS", "Save a backup", "English remembered after a reload");
  assert.deepEqual(requested.filter((path) => path.startsWith("/lang/")), [], "English asks for no language file");
  await context.close();
  return problems;
}

const { server, url } = await startServer();
const browser = await chromium.launch({ executablePath: chromiumPath(), args: ["--no-sandbox"] });
const results = { siteBytes: siteBytes(), languageFileBytes: languageFileBytes() };
let failed = false;
try {
  assert.ok(results.siteBytes < 1.8e6, `the site an English visit transfers is under 1.8 MB: ${results.siteBytes} bytes`);
  const problems = [...(await firstVisit(browser, url)), ...(await throttledColdLoad(browser, url, results)),
    ...(await portraitPhone(browser, url, results)), ...(await landscapePhone(browser, url, results)),
    ...(await keptAsideStores(browser, url)),
    ...(await threeTabs(browser, url, true)), ...(await threeTabs(browser, url, false)),
    ...(await crispEverywhere(browser, url)), ...(await randomInput(browser, url, 500)),
    ...(await resizes(browser, url)), ...(await scrollsAsFullPaint(browser, url)), ...(await dataMenu(browser, url)),
    ...(await screenReaderRun(browser, url, results)), ...(await keyboardRun(browser, url)),
    ...(await mirrorOverCanvas(browser, url)), ...(await mirrorOutsideChanges(browser, url)),
    ...(await menuBesideScreen(browser, url)),
    ...(await pinchZoom(browser, url)),
    ...(await browserLanguages(browser, url)), ...(await chosenLanguage(browser, url))];
  assert.deepEqual(problems, [], "no page errors, console errors or dialogs");
  console.log("browser test: passed");
} catch (error) {
  failed = true;
  console.error(`browser test: FAILED\n${error.stack}`);
} finally {
  await browser.close();
  server.kill();
  writeFileSync(join(out, "results.json"), `${JSON.stringify(results, null, 2)}\n`);
  console.log(JSON.stringify(results));
}
process.exit(failed ? 1 : 0);
