// node web/serve.js DIR [--host ADDR] [--port N]: serves the web build on ADDR:N (default
// 127.0.0.1:8080), gzipped where the browser takes it, with no caching of its own (the
// service worker keeps the offline copy). Used by scripts/web and the browser tests.
'use strict';
const http = require('http'), fs = require('fs'), path = require('path'), zlib = require('zlib');

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json',
                '.png': 'image/png', '.txt': 'text/plain' };

const served = /^(index\.html|page\.js|sw\.js|tavrune\.(js|wasm|data)|manifest\.webmanifest|icon-\d+\.png|version\.txt)$/;

// Returns a server for DIR; `gate(request)` may answer instead (the tests cut the network so).
function serve(dir, gate) {
  const root = path.resolve(dir);
  const zipped = new Map();  // file -> [mtime, gzip bytes]
  return http.createServer((req, res) => {
    if (gate && gate(req, res)) return;
    let name;
    try { name = decodeURIComponent(new URL(req.url, 'http://x').pathname); } catch (e) { name = ''; }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(root, path.normalize(name));
    // Only the page's own files, none of the build system's beside them.
    if (path.dirname(file) !== root || !served.test(path.basename(file))) {
      res.writeHead(404); res.end(); return;
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) { res.writeHead(404); res.end(); return; }
      const headers = { 'Content-Type': types[path.extname(file)], 'Cache-Control': 'no-cache' };
      fs.readFile(file, (err2, body) => {
        if (err2) { res.writeHead(500); res.end(); return; }
        if (/\bgzip\b/.test(req.headers['accept-encoding'] || '') && path.extname(file) !== '.png') {
          let z = zipped.get(file);
          if (!z || z[0] !== st.mtimeMs) zipped.set(file, z = [st.mtimeMs, zlib.gzipSync(body, { level: 9 })]);
          headers['Content-Encoding'] = 'gzip';
          body = z[1];
        }
        headers['Content-Length'] = body.length;
        res.writeHead(200, headers);
        res.end(req.method === 'HEAD' ? undefined : body);
      });
    });
  });
}
module.exports = { serve };

if (require.main === module) {
  const args = process.argv.slice(2);
  const opt = (name, def) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : def; };
  const dir = args[0], host = opt('--host', '127.0.0.1'), port = Number(opt('--port', 8080));
  if (!dir || !fs.existsSync(path.join(dir, 'index.html'))) {
    console.error('serve: no web build in ' + dir + ' (scripts/web builds one)');
    process.exit(2);
  }
  serve(dir).listen(port, host, () => {
    const shown = host.includes(':') ? `[${host}]` : host;
    console.log(`web: Tavrune is at http://${shown}:${port}/ (Ctrl-C stops)`);
  });
}
