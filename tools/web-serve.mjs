// Serves the built web site on this machine only (127.0.0.1), with the
// headers a real server should send for it (see the README) and the right
// MIME types.
//   node tools/web-serve.mjs SITE_FOLDER [PORT]
// With PORT 0 a free port is chosen; the address is printed on one line.
import { createServer } from "node:http";
import { readFile, realpath, stat } from "node:fs/promises";
import { extname, join, resolve, sep } from "node:path";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
};
// The page's own policy, and frame-ancestors, which only a header can carry.
const POLICY = "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self'; " +
  "connect-src 'self'; manifest-src 'self'; worker-src 'self'; base-uri 'none'; form-action 'none'; " +
  "frame-ancestors 'none'";
const HEADERS = { "Content-Security-Policy": POLICY, "X-Content-Type-Options": "nosniff", "Cache-Control": "no-cache" };
// The service worker may control the site's folder and nothing above it.
const WORKER_HEADERS = { "Service-Worker-Allowed": "/" };

const [folder, portText = "8080"] = process.argv.slice(2);
const port = Number(portText);
if (!folder || !Number.isInteger(port) || port < 0 || port > 65535) {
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

// The file to send for a path, or null: only a regular file whose real
// path, links followed, lies inside the site folder.
async function fileOf(path) {
  if (!path) return null;
  try {
    const file = await realpath(path);
    return file.startsWith(root + sep) && TYPES[extname(file)] && (await stat(file)).isFile() ? file : null;
  } catch {
    return null;
  }
}

const server = createServer(async (request, response) => {
  if (request.method !== "GET" && request.method !== "HEAD") {
    response.writeHead(405, { ...HEADERS, Allow: "GET, HEAD" }).end();
    return;
  }
  const path = pathOf(request.url);
  const file = await fileOf(path);
  let body;
  try {
    body = file && (await readFile(file));
  } catch {
    body = null;
  }
  if (!body) {
    response.writeHead(404, { ...HEADERS, "Content-Type": "text/plain; charset=utf-8" }).end("Not found\n");
    return;
  }
  const worker = path === join(root, "sw.js") ? WORKER_HEADERS : {};
  response.writeHead(200, { ...HEADERS, ...worker, "Content-Type": TYPES[extname(file)],
    "Content-Length": body.length });
  response.end(request.method === "HEAD" ? undefined : body);
});

server.listen(port, "127.0.0.1", () => {
  process.stdout.write(`Serving ${root} on http://localhost:${server.address().port}/\n`);
});
