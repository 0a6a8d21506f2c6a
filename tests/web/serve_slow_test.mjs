// The local web server with clients that ask for a large file and then
// read nothing: all of them together cost the server less memory than one
// copy of the file, those beyond its bound are told it is busy, and once
// they are gone the whole file is served again, as it is after clients
// that hang up as soon as they have asked.
//   node tests/web/serve_slow_test.mjs
import assert from "node:assert/strict";
import { closeSync, mkdirSync, mkdtempSync, openSync, readFileSync, rmSync, writeSync, writeFileSync } from "node:fs";
import { connect } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { startServer } from "./web_server.mjs";

// The server's bound on files sent at once, and clients beyond it.
const TRANSFERS = 32;
const BEYOND = 2;
const FILE_BYTES = 64 << 20;
const TAIL = "the file's last bytes";

const work = mkdtempSync(join(tmpdir(), "mindmirror-serve-slow-"));
const site = join(work, "site");
mkdirSync(site);
writeFileSync(join(site, "index.html"), "the page");
// Sparse but for its tail, so it costs no disk.
const big = openSync(join(site, "big.wasm"), "w");
writeSync(big, TAIL, FILE_BYTES - TAIL.length);
closeSync(big);

// Kibibytes of the process's memory: now (VmRSS) or at its peak (VmHWM).
function memory(pid, field) {
  return Number(new RegExp(`^${field}:\\s+(\\d+) kB`, "m").exec(readFileSync(`/proc/${pid}/status`, "utf8"))[1]);
}

// A client that sends its request, takes the answer's first bytes and then
// reads nothing more; resolves to its socket and those bytes.
function slowClient(port, path) {
  return new Promise((done, fail) => {
    const socket = connect(port, "127.0.0.1", () => socket.write(`GET ${path} HTTP/1.1\r\nHost: localhost\r\n\r\n`));
    socket.once("data", (bytes) => {
      socket.pause();
      done({ socket, head: String(bytes.subarray(0, 64)) });
    });
    socket.on("error", fail);
  });
}

// A client that sends its request and hangs up at once.
function hangUp(port, path) {
  const socket = connect(port, "127.0.0.1", () => {
    socket.write(`GET ${path} HTTP/1.1\r\nHost: localhost\r\n\r\n`);
    socket.destroy();
  });
  socket.on("error", () => {});
}

// The whole answer to a GET, read as fast as it comes.
function readAll(url) {
  return fetch(url).then(async (response) => ({ status: response.status, body: Buffer.from(await response.arrayBuffer()) }));
}

// The answer once the server has freed the places of clients that are
// gone, as it learns they are.
async function servedAgain(url) {
  let answer = await readAll(url);
  for (let tries = 0; answer.status === 503 && tries < 200; ++tries) {
    await new Promise((resolve) => setTimeout(resolve, 10));
    answer = await readAll(url);
  }
  return answer;
}

const server = startServer(site);
const clients = [];
let failed = false;
try {
  const url = await server.url;
  const port = Number(new URL(url).port);
  // Clients gone before their file is open take no place for good.
  for (let i = 0; i < 200; ++i) hangUp(port, "/big.wasm");
  assert.equal((await servedAgain(`${url}/`)).status, 200, "served after clients that hung up at once");
  const before = memory(server.child.pid, "VmHWM");
  for (let i = 0; i < TRANSFERS + BEYOND; ++i) clients.push(await slowClient(port, "/big.wasm"));
  const grown = memory(server.child.pid, "VmHWM") - before;
  assert.ok(grown * 1024 < FILE_BYTES,
    `${clients.length} waiting clients cost ${grown} KiB at the peak, less than the file's ${FILE_BYTES >> 10} KiB`);
  const heads = clients.map((client) => client.head.split("\r\n")[0]);
  assert.deepEqual(heads, [...Array(TRANSFERS).fill("HTTP/1.1 200 OK"), ...Array(BEYOND).fill("HTTP/1.1 503 Service Unavailable")],
    "the clients within the bound are being sent the file, the others are told the server is busy");

  for (const client of clients) client.socket.destroy();
  const again = await servedAgain(`${url}/big.wasm`);
  assert.equal(again.status, 200, "served again once the slow clients are gone");
  assert.equal(again.body.length, FILE_BYTES);
  assert.equal(String(again.body.subarray(FILE_BYTES - TAIL.length)), TAIL, "to its last byte");
  console.log(`serve slow-clients test: passed (${clients.length} waiting clients: ${grown} KiB)`);
} catch (error) {
  failed = true;
  console.error(`serve slow-clients test: FAILED\n${error.stack}`);
} finally {
  for (const client of clients) client.socket.destroy();
  server.child.kill();
  rmSync(work, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
