// Starts tools/web-serve.mjs as its own process, for the tests.
import { spawn } from "node:child_process";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const SERVER = join(dirname(fileURLToPath(import.meta.url)), "../../tools/web-serve.mjs");

// The server's process; `exited` gives its exit code and what it wrote on
// standard error, `url` the address it printed (rejected when it ends
// without printing one).
export function startServer(site, port = 0) {
  const child = spawn(process.execPath, [SERVER, site, String(port)], { stdio: ["ignore", "pipe", "pipe"] });
  let errors = "";
  child.stderr.on("data", (text) => {
    errors += text;
  });
  const exited = new Promise((done) => child.on("close", (code) => done({ code, errors })));
  const url = new Promise((done, fail) => {
    child.on("error", fail);
    child.stdout.once("data", (line) => {
      const found = /http:\/\/\S+/.exec(String(line));
      if (found) done(found[0].replace(/\/$/, ""));
      else fail(new Error(`the server said: ${line}`));
    });
    exited.then(({ code }) => fail(new Error(`the server ended (${code}): ${errors}`)));
  });
  url.catch(() => {});  // a server expected to refuse is awaited by its exit
  return { child, url, exited };
}
