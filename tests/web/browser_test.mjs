// Mindmirror's site in Debian's headless Chromium, driven by Playwright:
// portrait and landscape phones, touch and mouse, typing on the program's
// keyboard and a physical one, saved state across reloads, one tab at a
// time, rotation, and offline start from the service worker.
//   node tests/web/browser_test.mjs SITE_FOLDER OUTPUT_FOLDER
// Screenshots and the measured figures (results.json) go to OUTPUT_FOLDER.
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { mkdirSync, readdirSync, statSync, writeFileSync } from "node:fs";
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

// Every page error or console error fails the run (CSP violations are both).
function watch(page, problems) {
  page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
  page.on("console", (message) => {
    if (message.type() === "error") problems.push(`console: ${message.text()}`);
  });
  page.on("dialog", (dialog) => {
    problems.push(`dialog: ${dialog.message()}`);
    dialog.dismiss();
  });
}

// A new tab of the context on the site, watched for problems.
async function openPage(context, url, problems) {
  const page = await context.newPage();
  watch(page, problems);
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

// Whole device pixels per screen pixel: the canvas is shown at an integer
// multiple of its size in the page's device pixels.
async function expectCrisp(page) {
  const { css, ratio, size } = await page.evaluate(() => {
    const c = document.getElementById("screen");
    const box = c.getBoundingClientRect();
    return { css: [box.width, box.height, box.left, box.top], ratio: devicePixelRatio, size: [c.width, c.height] };
  });
  // Layout rounds to 1/64 of a CSS pixel; a tenth of a device pixel is the slack.
  const near = (a, b) => Math.abs(a - b) < 0.1;
  const scale = Math.round((css[0] * ratio) / size[0]);
  assert.ok(scale >= 1 && near(css[0] * ratio, size[0] * scale), `integer scale, got ${(css[0] * ratio) / size[0]}`);
  assert.ok(near(css[1] * ratio, size[1] * scale), "the same scale both ways");
  for (const edge of css.slice(2)) assert.ok(near(edge * ratio, Math.round(edge * ratio)), "on whole device pixels");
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
  assert.match(stored, /^Windows Registry Editor Version 5\.00/, "the store holds the registry text");
  assert.match(stored, /"Prefs"=hex:/);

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
  await context.close();
  return problems;
}

// An unreadable store is kept aside and the program starts afresh; the home
// screen's close box saves and ends the program, and a tap starts it again.
async function storeAndClose(browser, url) {
  const problems = [];
  const context = await browser.newContext({ viewport: { width: 740, height: 360 } });
  await context.addInitScript(() => {
    if (sessionStorage.getItem("seeded")) return;
    sessionStorage.setItem("seeded", "1");
    localStorage.setItem("mindmirror.registry", "not a registry");
  });
  const page = await openPage(context, url, problems);
  await waitState(page, "running");
  const kept = await page.evaluate(() => Object.keys(localStorage)
    .filter((key) => key.startsWith("mindmirror.registry.corrupt-")).map((key) => localStorage.getItem(key)));
  assert.deepEqual(kept, ["not a registry"], "the unreadable text is kept aside");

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
  await context.close();
  return problems;
}

// Where the browser has no Web Locks, the tabs agree on a broadcast channel.
async function oneTabWithoutLocks(browser, url) {
  const problems = [];
  const context = await browser.newContext({ viewport: { width: 740, height: 360 } });
  await context.addInitScript(() => Object.defineProperty(Navigator.prototype, "locks", { value: undefined }));
  const first = await openPage(context, url, problems);
  await waitState(first, "running");
  const second = await openPage(context, url, problems);
  await waitState(second, "other-tab");
  await first.close();
  await waitState(second, "running");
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

function siteBytes() {
  return readdirSync(site).reduce((sum, file) => sum + statSync(join(site, file)).size, 0);
}

const { server, url } = await startServer();
const browser = await chromium.launch({ executablePath: chromiumPath(), args: ["--no-sandbox"] });
const results = { siteBytes: siteBytes() };
let failed = false;
try {
  const problems = [...(await portraitPhone(browser, url, results)), ...(await landscapePhone(browser, url, results)),
    ...(await storeAndClose(browser, url)), ...(await oneTabWithoutLocks(browser, url)),
    ...(await randomInput(browser, url, 500))];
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
