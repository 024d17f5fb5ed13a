// The web build's frame time in headless Chromium over the benchmark's
// scripted minute: the page plays 60 s of 60 Hz frames with the built-in
// player from seed 1 (?bench=60) and keeps the wall time of each frame.
// Prints the median in microseconds on stdout.
import { startBrowser, openGame } from './page.mjs';

const seconds = Number(process.env.VANTOREL_BENCH_SECONDS ?? 60);
const run = await startBrowser();
try {
  const page = await run.browser.newPage();
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2 });
  await openGame(page, run.url(`?bench=${seconds}`));
  const handle = await page.waitForFunction(() => {
    const t = JSON.parse(UTF8ToString(Module._vantorel_frame_times()));
    return t.length > 0 && t;
  }, { timeout: (seconds * 3 + 60) * 1000, polling: 1000 });
  const times = (await handle.jsonValue()).sort((a, b) => a - b);
  const median = times[Math.floor(times.length / 2)];
  process.stderr.write(`web frames: ${times.length}, median ${(median * 1000).toFixed(0)} us, ` +
    `p99 ${(times[Math.floor(times.length * 0.99)] * 1000).toFixed(0)} us\n`);
  process.stdout.write(`${(median * 1000).toFixed(1)}\n`);
} finally {
  await run.close();
}
