// The local web server: it answers on both loopback addresses, whichever
// one `localhost` resolves to; links inside the site folder never lead out
// of it; every answer carries the headers the README asks of a real
// server; a port another program holds is said plainly.
//   node tests/web/serve_test.mjs
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { request } from "node:http";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { startServer } from "./web_server.mjs";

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
execFileSync("mkfifo", [join(site, "fifo.html")]);

// A GET of the URL, its host name resolving to the given address (as the
// machine's resolver may, /etc/hosts listing ::1 or 127.0.0.1 for
// localhost), or to what the resolver says when none is given. A new
// connection each time: a kept-alive one would go where the last one went.
function get(url, address) {
  const lookup = (host, options, done) => {
    const family = address.includes(":") ? 6 : 4;
    if (options.all) done(null, [{ address, family }]);
    else done(null, address, family);
  };
  return new Promise((done, fail) => {
    const asked = request(url, { agent: false, ...(address && { lookup }) }, (response) => {
      let body = "";
      response.setEncoding("utf8");
      response.on("data", (text) => {
        body += text;
      });
      response.on("end", () => done({ status: response.statusCode, headers: response.headers, body }));
    });
    asked.setTimeout(5000, () => asked.destroy(new Error(`no answer to ${url}`)));
    asked.on("error", fail).end();
  });
}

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
  ["/fifo.html", 404],                  // nor is a pipe, which no one writes to
];
// What `localhost` may resolve to.
const LOOPBACK = ["127.0.0.1", "::1"];

// A port held by another program on one loopback address: the server says
// the port is taken and how to choose another, without a stack trace.
async function expectBusyPort(address) {
  const holder = createServer();
  await new Promise((done) => holder.listen(0, address, done));
  const { port } = holder.address();
  const busy = startServer(site, port);
  const outcome = await Promise.race([busy.exited, busy.url.then((served) => ({ served }))]);
  busy.child.kill();
  holder.close();
  const why = `port ${port} held on ${address}`;
  assert.equal(outcome.served, undefined, `${why}: served all the same`);
  const { code, errors } = outcome;
  assert.notEqual(code, 0, `${why}: the exit code`);
  assert.match(errors, new RegExp(`port ${port} is taken`), why);
  assert.match(errors, /\.\/web\.sh PORT/, `${why}: how to choose another`);
  assert.doesNotMatch(errors, /node:|\n\s+at /, `${why}: no stack trace`);
}

const server = startServer(site);
let failed = false;
try {
  const url = await server.url;
  assert.match(url, /^http:\/\/localhost:\d+$/, "the printed address names localhost");
  for (const address of [...LOOPBACK, undefined]) {
    for (const [path, status, body] of CASES) {
      const why = `${path} with localhost at ${address ?? "the resolver's address"}`;
      const response = await get(url + path, address);
      assert.equal(response.status, status, why);
      if (body) assert.equal(response.body, body, why);
      assert.ok(!response.body.includes("SECRET") && !response.body.includes("root:"), `${why} shows nothing from outside`);
      assert.match(response.headers["content-security-policy"], /frame-ancestors 'none'/, why);
      assert.equal(response.headers["x-content-type-options"], "nosniff", why);
    }
  }
  const worker = await get(`${url}/sw.js`);
  assert.equal(worker.body, "the worker");
  assert.equal(worker.headers["service-worker-allowed"], "/", "the worker's scope is the site");
  assert.equal((await get(`${url}/`)).headers["service-worker-allowed"], undefined, "only for the worker");
  for (const address of LOOPBACK) await expectBusyPort(address);
  console.log("serve test: passed");
} catch (error) {
  failed = true;
  console.error(`serve test: FAILED\n${error.stack}`);
} finally {
  server.child.kill();
  rmSync(work, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
