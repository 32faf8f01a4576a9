// Headless Chromium and a static server for the site, shared by the browser
// tests (run.mjs) and the browser benchmarks (bench/web).
import {execFileSync, spawn} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import path from 'node:path';
import readline from 'node:readline';
import puppeteer from 'puppeteer-core';

// DevTools' emulated links, for the benchmarks, which reach puppeteer-core
// through this file.
export {PredefinedNetworkConditions} from 'puppeteer-core';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.css': 'text/css', '.js': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Serves folder as any static server does, on a free port of 127.0.0.1,
// compressing nothing. While its offline is true, every connection is cut.
export function serve(folder) {
  const sockets = new Set();
  let offline = false;
  const server = http.createServer((request, response) => {
    if (offline) {
      request.socket.destroy();
      return;
    }
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(folder, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(folder) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream'});
    fs.createReadStream(file).pipe(response);
  });
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve({
      url: `http://127.0.0.1:${server.address().port}/`,
      set offline(value) {
        offline = value;
        if (value) for (const socket of sockets) socket.destroy();
      },
      close: () => {
        for (const socket of sockets) socket.destroy();
        server.close();
      },
    }));
  });
}

// scripts/web's own server (scripts/site-server), serving folder on a free
// port of 127.0.0.1.
export async function serveCompressed(folder) {
  const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
  const server = spawn('python3', [path.join(root, 'scripts/site-server'), '--quiet', '--port', '0',
                                   folder], {stdio: ['ignore', 'pipe', 'inherit']});
  const [line] = await readline.createInterface({input: server.stdout})[Symbol.asyncIterator]().next()
    .then(({value}) => [value]);
  const url = /http:\/\/\S+\//.exec(line ?? '')?.[0];
  if (!url) {
    server.kill();
    throw new Error(`scripts/site-server said "${line}"`);
  }
  return {url, close: () => server.kill()};
}

// Passes every connection on to the server at url, counting the bytes that
// come back: what the browser is sent, headers and all.
export function countBytes(url) {
  const {hostname, port} = new URL(url);
  const sockets = new Set();
  let received = 0;
  const proxy = net.createServer((client) => {
    const upstream = net.connect(Number(port), hostname);
    upstream.on('data', (chunk) => {
      received += chunk.length;
    });
    client.pipe(upstream).pipe(client);
    for (const socket of [client, upstream]) {
      sockets.add(socket);
      socket.on('error', () => {});
      socket.on('close', () => {
        sockets.delete(socket);
        client.destroy();
        upstream.destroy();
      });
    }
  });
  return new Promise((resolve) => {
    proxy.listen(0, '127.0.0.1', () => resolve({
      url: `http://127.0.0.1:${proxy.address().port}/`,
      bytes: () => received,
      close: () => {
        for (const socket of sockets) socket.destroy();
        proxy.close();
      },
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
