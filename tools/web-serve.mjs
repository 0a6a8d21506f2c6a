// Serves the built web site on this machine only (127.0.0.1), with the
// same Content-Security-Policy as the page's own and the right MIME types.
//   node tools/web-serve.mjs SITE_FOLDER [PORT]
// With PORT 0 a free port is chosen; the address is printed on one line.
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, resolve, sep } from "node:path";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
};
const POLICY = "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self'; " +
  "connect-src 'self'; manifest-src 'self'; worker-src 'self'; base-uri 'none'; form-action 'none'; " +
  "frame-ancestors 'none'";

const [folder, portText = "8080"] = process.argv.slice(2);
const port = Number(portText);
if (!folder || !Number.isInteger(port) || port < 0 || port > 65535) {
  process.stderr.write("usage: node tools/web-serve.mjs SITE_FOLDER [PORT]\n");
  process.exit(2);
}
const root = resolve(folder);

// The file a request names inside the site, or null: no way out of the
// folder, no hidden files, only the types the site is made of.
function fileOf(url) {
  let path;
  try {
    path = decodeURIComponent(new URL(url, "http://localhost").pathname);
  } catch {
    return null;
  }
  if (path.includes("\0") || path.split("/").some((part) => part.startsWith("."))) return null;
  if (path.endsWith("/")) path += "index.html";
  const file = resolve(join(root, path));
  return file.startsWith(root + sep) && TYPES[extname(file)] ? file : null;
}

const server = createServer(async (request, response) => {
  const headers = { "Content-Security-Policy": POLICY, "X-Content-Type-Options": "nosniff",
    "Cache-Control": "no-cache" };
  if (request.method !== "GET" && request.method !== "HEAD") {
    response.writeHead(405, { ...headers, Allow: "GET, HEAD" }).end();
    return;
  }
  const file = fileOf(request.url);
  try {
    if (!file || !(await stat(file)).isFile()) throw new Error("not found");
    const body = await readFile(file);
    response.writeHead(200, { ...headers, "Content-Type": TYPES[extname(file)], "Content-Length": body.length });
    response.end(request.method === "HEAD" ? undefined : body);
  } catch {
    response.writeHead(404, { ...headers, "Content-Type": "text/plain; charset=utf-8" }).end("Not found\n");
  }
});

server.listen(port, "127.0.0.1", () => {
  process.stdout.write(`Serving ${root} on http://localhost:${server.address().port}/\n`);
});
