// What the browser test and the browser benchmark share: the web build's
// folder served on 127.0.0.1, Debian's Chromium headless with a fresh
// profile, and the page's own exports read from the outside.
import { createServer } from 'node:http';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const webDir = process.env.VANTOREL_WEB_DIR ?? path.join(here, '..', '..', 'build-web');
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

// The build folder's files over HTTP on a free port of 127.0.0.1, nothing outside it.
function serve() {
  return new Promise((resolve) => {
    const s = createServer(async (req, res) => {
      const name = path.basename(new URL(req.url, 'http://127.0.0.1').pathname);
      try {
        const body = await readFile(path.join(webDir, name));
        res.writeHead(200, { 'Content-Type': types[path.extname(name)] ?? 'application/octet-stream' });
        res.end(body);
      } catch {
        res.writeHead(404).end();
      }
    });
    s.listen(0, '127.0.0.1', () => resolve(s));
  });
}

// The server and the browser; close() ends both and removes the profile.
export async function startBrowser() {
  const server = await serve();
  const profile = await mkdtemp(path.join(tmpdir(), 'vantorel-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run'],
  });
  return {
    browser,
    url: (query = '') => `http://127.0.0.1:${server.address().port}/vantorel.html${query}`,
    async close() {
      await browser.close();
      server.close();
      await rm(profile, { recursive: true, force: true });
    },
  };
}

// Loads the page and waits for its first frame; page errors are collected
// in the array returned. A page that never draws fails with its console.
export async function openGame(page, url) {
  const errors = [], lines = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => lines.push(m.text()));
  await page.goto(url);
  try {
    await firstFrame(page);
  } catch (e) {
    throw new Error(`${e.message}; page errors: ${JSON.stringify(errors)}; console: ${JSON.stringify(lines)}`);
  }
  return errors;
}

export const firstFrame = (page) =>
  page.waitForFunction(() => typeof Module !== 'undefined' && Module.vantorelStarted && Module._vantorel_frames() > 0,
    { timeout: 60000 });

// The game's state: the same JSON as the headless --state-out.
export const gameState = (page) => page.evaluate(() => JSON.parse(UTF8ToString(Module._vantorel_state())));
