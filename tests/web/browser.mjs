// Headless Chromium and a static server for the site, shared by the browser
// tests (run.mjs) and the browser benchmarks (bench/web).
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.css': 'text/css', '.js': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream',
};

// Serves folder as any static server does, on a free port of 127.0.0.1.
export function serve(folder) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(folder, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(folder) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream'});
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve({
      url: `http://127.0.0.1:${server.address().port}/`,
      close: () => server.close(),
    }));
  });
}

// Chromium from PATH, or the one TARVOLIN_CHROMIUM names.
function findChromium() {
  if (process.env.TARVOLIN_CHROMIUM) return process.env.TARVOLIN_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], {encoding: 'utf8'}).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no Chromium on PATH; name one with TARVOLIN_CHROMIUM');
}

// Headless Chromium, quiet: no first-run pages, no updates, sync or other
// traffic of its own. Its profile is the given folder, or a new, empty one
// in work.
export function launchChromium(work, profile = fs.mkdtempSync(path.join(work, 'profile-'))) {
  const args = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0) args.push('--no-sandbox');  // root has no sandbox to drop into
  return puppeteer.launch({executablePath: findChromium(), headless: true, args,
                           ignoreDefaultArgs: ['--headless'], protocolTimeout: 60000});
}
