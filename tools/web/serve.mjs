// A static file server for the browser build, on 127.0.0.1 only.
//
//   node tools/web/serve.mjs SITE [PORT]     (PORT 0 or absent: any free port)
//
// Serves SITE's files with the types browsers want (application/wasm lets
// them compile while downloading), the page, scripts and WebAssembly gzipped
// when the browser accepts it (the packed content is pictures and sounds
// that are compressed already), a 304 for a file the browser holds
// unchanged, and nothing outside SITE.
import { createServer } from "node:http";
import { createReadStream, promises as fs } from "node:fs";
import { createGzip } from "node:zlib";
import path from "node:path";
import { pathToFileURL } from "node:url";

const COMPRESSED = new Set([".html", ".js", ".mjs", ".wasm", ".json"]);

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".json": "application/json",
  ".png": "image/png",
};

// Resolves a request path inside root; null for anything that leaves it.
export function resolveInside(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath.split("?")[0]);
  } catch {
    return null;
  }
  if (decoded.includes("\0")) return null;
  const full = path.resolve(root, "." + path.posix.normalize("/" + decoded));
  const rel = path.relative(root, full);
  if (rel.startsWith("..") || path.isAbsolute(rel)) return null;
  return full;
}

export function serve(site, port = 0) {
  const root = path.resolve(site);
  const server = createServer(async (req, res) => {
    if (req.method !== "GET" && req.method !== "HEAD") {
      res.writeHead(405).end();
      return;
    }
    let file = resolveInside(root, req.url || "/");
    if (!file) {
      res.writeHead(403).end();
      return;
    }
    try {
      let st = await fs.stat(file);
      if (st.isDirectory()) {
        file = path.join(file, "index.html");
        st = await fs.stat(file);
      }
      const type = TYPES[path.extname(file)] || "application/octet-stream";
      const modified = new Date(Math.floor(st.mtimeMs / 1000) * 1000);
      const since = Date.parse(req.headers["if-modified-since"] || "");
      const headers = { "Content-Type": type, "Cache-Control": "no-cache", "Last-Modified": modified.toUTCString() };
      if (!Number.isNaN(since) && modified.getTime() <= since) {
        res.writeHead(304, headers).end();
        return;
      }
      const gzip = COMPRESSED.has(path.extname(file)) && /\bgzip\b/.test(req.headers["accept-encoding"] || "");
      if (gzip) headers["Content-Encoding"] = "gzip";
      else headers["Content-Length"] = st.size;
      res.writeHead(200, headers);
      if (req.method === "HEAD") return res.end();
      const stream = createReadStream(file);
      (gzip ? stream.pipe(createGzip({ level: 6 })) : stream).pipe(res);
    } catch {
      res.writeHead(404).end();
    }
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => resolve(server));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1] || "").href) {
  const site = process.argv[2];
  if (!site) {
    console.error("usage: node serve.mjs SITE [PORT]");
    process.exit(2);
  }
  const server = await serve(site, Number(process.argv[3] || 0));
  console.log(`Hollowstrike: http://127.0.0.1:${server.address().port}/  (Ctrl+C stops)`);
}
