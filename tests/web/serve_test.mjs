// The local web server: links inside the site folder never lead out of it,
// and every answer carries the headers the README asks of a real server.
//   node tests/web/serve_test.mjs
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const work = mkdtempSync(join(tmpdir(), "mindmirror-serve-"));
const site = join(work, "site");
const outside = join(work, "outside");
mkdirSync(join(site, "inner"), { recursive: true });
mkdirSync(join(site, "folder.html"));
mkdirSync(outside);
writeFileSync(join(site, "index.html"), "the page");
writeFileSync(join(site, "sw.js"), "the worker");
writeFileSync(join(site, "inner", "page.html"), "inner page");
writeFileSync(join(outside, "secret.html"), "SECRET");
symlinkSync(join(outside, "secret.html"), join(site, "secret.html"));
symlinkSync(outside, join(site, "away"));
symlinkSync("/etc/passwd", join(site, "passwd.html"));
symlinkSync(join(site, "inner", "page.html"), join(site, "linked.html"));

const server = spawn(process.execPath, [join(here, "../../tools/web-serve.mjs"), site, "0"],
  { stdio: ["ignore", "pipe", "inherit"] });
const url = await new Promise((done, fail) => {
  server.on("error", fail);
  server.stdout.once("data", (line) => done(/http:\/\/\S+/.exec(String(line))[0].replace(/\/$/, "")));
});

// Path, status, and the body expected with a 200.
const CASES = [
  ["/", 200, "the page"],
  ["/inner/page.html", 200, "inner page"],
  ["/linked.html", 200, "inner page"],  // a link whose target is inside the site
  ["/secret.html", 404],                // a link to a file outside
  ["/away/secret.html", 404],           // through a link to a folder outside
  ["/passwd.html", 404],
  ["/../outside/secret.html", 404],
  ["/%2e%2e/outside/secret.html", 404],
  ["/folder.html", 404],                // not a regular file
];
let failed = false;
try {
  for (const [path, status, body] of CASES) {
    const response = await fetch(url + path);
    const text = await response.text();
    assert.equal(response.status, status, path);
    if (body) assert.equal(text, body, path);
    assert.ok(!text.includes("SECRET") && !text.includes("root:"), `${path} shows nothing from outside`);
    assert.match(response.headers.get("content-security-policy"), /frame-ancestors 'none'/, path);
    assert.equal(response.headers.get("x-content-type-options"), "nosniff", path);
  }
  const worker = await fetch(`${url}/sw.js`);
  assert.equal(await worker.text(), "the worker");
  assert.equal(worker.headers.get("service-worker-allowed"), "/", "the worker's scope is the site");
  assert.equal((await fetch(`${url}/`)).headers.get("service-worker-allowed"), null, "only for the worker");
  console.log("serve test: passed");
} catch (error) {
  failed = true;
  console.error(`serve test: FAILED\n${error.stack}`);
} finally {
  server.kill();
  rmSync(work, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
