// Serves the built web site on this machine only, on both loopback
// addresses (127.0.0.1 and ::1, so `localhost` works whichever one it
// resolves to), with the headers a real server should send for it (see the
// README) and the right MIME types. Files are streamed, never read whole;
// a bounded number are sent at once, and a client that takes nothing for a
// while is let go.
//   node tools/web-serve.mjs SITE_FOLDER [PORT]
// With PORT 0 a free port is chosen; the address is printed on one line.
import { constants } from "node:fs";
import { open, realpath } from "node:fs/promises";
import { createServer } from "node:http";
import { extname, join, resolve, sep } from "node:path";
import { pipeline } from "node:stream";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
  ".bin": "application/octet-stream",
};
// The page's own policy, and frame-ancestors, which only a header can carry.
const POLICY = "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self'; " +
  "connect-src 'self'; manifest-src 'self'; worker-src 'self'; base-uri 'none'; form-action 'none'; " +
  "frame-ancestors 'none'";
const HEADERS = { "Content-Security-Policy": POLICY, "X-Content-Type-Options": "nosniff", "Cache-Control": "no-cache" };
// The service worker may control the site's folder and nothing above it.
const WORKER_HEADERS = { "Service-Worker-Allowed": "/" };
// Files sent at the same time: a browser opens about six connections to a
// site, whatever its tabs, so this is room for several browsers; more are
// told to come back.
const MOST_TRANSFERS = 32;
// A connection on which nothing moves for this long is closed.
const IDLE_MS = 30000;
// Tried when PORT is 0 and the port chosen for 127.0.0.1 is taken on ::1.
const PORT_ATTEMPTS = 20;
// The errors of a machine without an IPv6 loopback.
const NO_IPV6 = new Set(["EADDRNOTAVAIL", "EAFNOSUPPORT"]);

const [folder, portText = "8080"] = process.argv.slice(2);
const port = Number(portText);
if (!folder || !/^\d+$/.test(portText) || port > 65535) {
  process.stderr.write("usage: node tools/web-serve.mjs SITE_FOLDER [PORT]\n");
  process.exit(2);
}
let root;
try {
  root = await realpath(resolve(folder));
} catch (error) {
  process.stderr.write(`web-serve: cannot serve ${folder}: ${error.message}\n`);
  process.exit(2);
}

// The path a request names inside the site, or null: no hidden files, only
// the types the site is made of.
function pathOf(url) {
  let path;
  try {
    path = decodeURIComponent(new URL(url, "http://localhost").pathname);
  } catch {
    return null;
  }
  if (path.includes("\0") || path.split("/").some((part) => part.startsWith("."))) return null;
  if (path.endsWith("/")) path += "index.html";
  return TYPES[extname(path)] ? join(root, path) : null;
}

// The open file to send for a path, with its size and type, or null: only
// a regular file whose real path, links followed, lies inside the site
// folder. Size and bytes come from the one opened file; opening does not
// wait (for a pipe's writer, say) before the file is known to be regular.
async function fileOf(path) {
  if (!path) return null;
  let handle;
  try {
    const file = await realpath(path);
    if (!file.startsWith(root + sep) || !TYPES[extname(file)]) return null;
    handle = await open(file, constants.O_RDONLY | constants.O_NOFOLLOW | constants.O_NONBLOCK);
    const info = await handle.stat();
    if (info.isFile()) return { handle, size: info.size, type: TYPES[extname(file)] };
  } catch {
    // Answered as not found, like any other file that is not there.
  }
  await handle?.close();
  return null;
}

let transfers = 0;

async function answer(request, response) {
  if (request.method !== "GET" && request.method !== "HEAD") {
    response.writeHead(405, { ...HEADERS, Allow: "GET, HEAD" }).end();
    return;
  }
  if (request.method === "GET") {
    if (transfers >= MOST_TRANSFERS) {
      response.writeHead(503, { ...HEADERS, "Content-Type": "text/plain; charset=utf-8", "Retry-After": "1" })
        .end("Busy: too many files are being sent at once\n");
      return;
    }
    // Counted from the request on: the client may be gone before its file
    // is open, and "close" comes once either way.
    ++transfers;
    response.once("close", () => --transfers);
  }
  const path = pathOf(request.url);
  const file = await fileOf(path);
  if (!file) {
    response.writeHead(404, { ...HEADERS, "Content-Type": "text/plain; charset=utf-8" }).end("Not found\n");
    return;
  }
  const worker = path === join(root, "sw.js") ? WORKER_HEADERS : {};
  response.writeHead(200, { ...HEADERS, ...worker, "Content-Type": file.type, "Content-Length": file.size });
  if (request.method === "HEAD") {
    await file.handle.close();
    response.end();
    return;
  }
  // The stream reads only as fast as the client takes; it closes the file
  // when done, and the pipeline ends both sides when either fails.
  pipeline(file.handle.createReadStream(), response, () => {});
}

function serve(request, response) {
  answer(request, response).catch(() => response.destroy());
}

function listen(server, on, host) {
  return new Promise((done, fail) => {
    server.once("error", fail);
    server.listen(on, host, () => {
      server.off("error", fail);
      done(server.address().port);
    });
  });
}

// Listens on 127.0.0.1 and, where the machine has it, on ::1, on the same
// port; returns it and whether ::1 is served too.
async function listenOnLoopback(v4, v6) {
  for (let attempt = 1; ; ++attempt) {
    const chosen = await listen(v4, port, "127.0.0.1");
    try {
      await listen(v6, chosen, "::1");
      return { chosen, both: true };
    } catch (error) {
      if (NO_IPV6.has(error.code)) return { chosen, both: false };
      if (error.code !== "EADDRINUSE" || port !== 0 || attempt === PORT_ATTEMPTS) throw error;
      await new Promise((done) => v4.close(done));
    }
  }
}

function refusal(error) {
  const choose = "choose another with ./web.sh PORT (or node tools/web-serve.mjs SITE_FOLDER PORT)";
  if (error.code === "EADDRINUSE") return `port ${port} is taken by another program; ${choose}`;
  if (error.code === "EACCES") return `port ${port} may not be used by this user (below 1024 needs root); ${choose}`;
  return `cannot serve on port ${port}: ${error.message}`;
}

const servers = [createServer(serve), createServer(serve)];
for (const server of servers) server.setTimeout(IDLE_MS);
try {
  const { chosen, both } = await listenOnLoopback(...servers);
  const where = both ? `http://localhost:${chosen}/ (127.0.0.1 and ::1)` : `http://127.0.0.1:${chosen}/`;
  process.stdout.write(`Serving ${root} on ${where}\n`);
} catch (error) {
  process.stderr.write(`web-serve: ${refusal(error)}\n`);
  process.exit(1);
}
