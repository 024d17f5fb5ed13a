// The web build in a real browser: headless Chromium (Debian's) driven over
// the DevTools protocol. A phone-sized page loads, a finger launches the
// waiting piece, the game's state is read from the page, hiding the page
// stores the settings, and a reload resumes the saved game from IndexedDB;
// the texts follow the browser's language unless the address names one.
// Needs build-web (scripts/web.sh --build-only); VANTOREL_WEB_DIR points elsewhere.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { startBrowser, openGame, firstFrame, gameState as state, webDir } from './page.mjs';

const columnX = [-1.24, -0.62, 0, 0.62, 1.24];
let run;

before(async () => {
  run = await startBrowser();
});

after(async () => {
  await run?.close();
});

const pagePoint = (page, x, y) => page.evaluate((x, y) => JSON.parse(UTF8ToString(Module._vantorel_page_point(x, y))), x, y);

async function until(page, what, check, timeout = 30000) {
  const end = Date.now() + timeout;
  let last;
  while (Date.now() < end) {
    last = await state(page);
    if (check(last)) return last;
    await new Promise((r) => setTimeout(r, 100));
  }
  assert.fail(`${what} did not happen within ${timeout} ms; last state: ${JSON.stringify(last)}`);
}

// The game refuses a launch while the waiting piece is still appearing, so
// on a fast machine the first touch can come too early: lift and touch again,
// as a player would, until the piece leaves.
async function launch(page, at, ready) {
  for (let attempt = 0; attempt < 20; ++attempt) {
    await page.touchscreen.touchStart(at[0], at[1]);
    await new Promise((r) => setTimeout(r, 150));
    await page.touchscreen.touchEnd();
    const end = Date.now() + 500;
    while (Date.now() < end) {
      const s = await state(page);
      if (s.estado !== 'Jogando' || s.pecas.length > ready.pecas.length) return;
      await new Promise((r) => setTimeout(r, 50));
    }
  }
  assert.fail('the waiting piece was never launched');
}

// The pause screen's title, opened by a tap on the pause button once the first turn waits.
async function pauseTitle(page) {
  await until(page, 'the first turn', (s) => s.estado === 'Jogando' && s.novoLosango !== null);
  const [x, y] = await pagePoint(page, -2.5, -4.7);
  const paused = async () => (await state(page)).estado === 'Pausado';
  for (let attempt = 0; attempt < 20 && !(await paused()); ++attempt) {
    await page.touchscreen.tap(x, y);
    await new Promise((r) => setTimeout(r, 200));
  }
  const s = await until(page, 'the pause screen', (s) => s.estado === 'Pausado');
  return s.texts.find((t) => t.object === 'pauseTela/Conjunto/Titulo')?.text;
}

test('a phone-sized page: touch launch, state, reload resumes from IndexedDB', { timeout: 240000 }, async () => {
  const page = await run.browser.newPage();
  await page.emulate({
    viewport: { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
    userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile',
  });
  const errors = await openGame(page, run.url('?seed=3'));

  // The canvas is the viewport at the device pixel ratio.
  const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  assert.deepEqual(canvas, [780, 1688]);

  const ready = await until(page, 'the first turn', (s) => s.estado === 'Jogando' && s.novoLosango !== null);
  assert.equal(ready.liberado, false, 'a page cannot reach a time server: offers stay off');

  const storedBefore = await page.evaluate(() => Module.vantorelSaves.stored);
  // A finger down in the field over the middle column, held, lifted.
  const at = await pagePoint(page, columnX[2], 0);
  await launch(page, at, ready);

  const landed = await until(page, 'the launched piece landing',
    (s) => s.estado === 'Jogando' && s.pecas.length === ready.pecas.length + 1 && s.prefs.text.JogoSalvo);
  const piece = landed.pecas.find((p) => Math.abs(p.x - columnX[2]) < 0.1 && p.valor === ready.novoLosango);
  assert.ok(piece, `no piece of value ${ready.novoLosango} in the middle column: ${JSON.stringify(landed.pecas)}`);
  assert.ok(piece.y < -1.5, `the piece stands at y ${piece.y}, not on the floor`);
  assert.equal(landed.displays.score, String(landed.pontuacao));

  // The turn's save reaches IndexedDB before the page goes.
  await page.waitForFunction((n) => {
    const s = Module.vantorelSaves;
    return s.stored > n && !s.running && !s.again;
  }, { timeout: 20000 }, storedBefore);
  await page.screenshot({ path: path.join(webDir, 'browser-test.png') });

  // Hiding the page runs the quit handler, whose save of the settings is copied to IndexedDB too.
  const storedBeforeHide = await page.evaluate(() => Module.vantorelSaves.stored);
  await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pagehide')));
  await page.waitForFunction((n) => Module.vantorelSaves.stored > n && !Module.vantorelSaves.running,
    { timeout: 20000 }, storedBeforeHide);

  await page.reload();
  await firstFrame(page);
  const resumed = await until(page, 'the saved game coming back', (s) => s.estado === 'Jogando' && s.pecas.length > 0);
  assert.equal(resumed.prefs.text.JogoSalvo, landed.prefs.text.JogoSalvo);
  assert.equal(resumed.pontuacao, landed.pontuacao);
  assert.deepEqual(resumed.pecas.map((p) => p.valor).sort(), landed.pecas.map((p) => p.valor).sort());
  for (const p of landed.pecas)
    assert.ok(resumed.pecas.some((q) => q.valor === p.valor && Math.hypot(q.x - p.x, q.y - p.y) < 0.1),
      `piece ${JSON.stringify(p)} is not where it was`);
  assert.deepEqual(errors, []);
  await page.close();
});

test('the page speaks the browser\'s language, and lang= in its address overrides it', { timeout: 240000 }, async () => {
  const cases = [{ query: '?seed=5', title: 'PAUSA' }, { query: '?seed=5&lang=en', title: 'PAUSE' }];
  for (const c of cases) {
    const page = await run.browser.newPage();
    await page.emulate({
      viewport: { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
      userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile',
    });
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(navigator, 'languages', { get: () => ['pt-BR', 'pt'] });
      Object.defineProperty(navigator, 'language', { get: () => 'pt-BR' });
    });
    const errors = await openGame(page, run.url(c.query));
    assert.equal(await pauseTitle(page), c.title, c.query);
    assert.deepEqual(errors, []);
    await page.close();
  }
});
