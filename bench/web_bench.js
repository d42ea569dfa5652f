// The web page's figures in headless chromium, for the bench report: a
// page turn's main-thread time, the main thread's share idle on a page
// (with music) and on a hidden page, the page's start to the logo's first
// frame, and a volume step's way to the ear.
//   node web_bench.js URL PROFILE_DIR     prints one JSON object
'use strict';
const puppeteer = require('puppeteer-core');

const [url, profile] = process.argv.slice(2);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function taskSeconds(cdp) {
  const {metrics} = await cdp.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'TaskDuration').value;
}
async function share(cdp, ms) {
  const b0 = await taskSeconds(cdp), t0 = Date.now();
  await sleep(ms);
  return 100 * (await taskSeconds(cdp) - b0) / ((Date.now() - t0) / 1000);
}

(async () => {
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--autoplay-policy=no-user-gesture-required', `--user-data-dir=${profile}`, '--window-size=1280,960'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true, args, defaultViewport: {width: 1280, height: 960}});
  const fig = {};
  try {
    const page = await browser.newPage();
    await page.goto(url + '?NOANIM');
    await page.waitForFunction(() => window.Module && window.Module.calledRun, {timeout: 60000});
    await sleep(1500);
    await page.keyboard.press('Enter');  // the sound set-up
    await sleep(14000);
    await page.keyboard.press('Enter');  // the first link of the main menu: an article
    await sleep(1500);
    const cdp = await page.target().createCDPSession();
    await cdp.send('Performance.enable');
    fig.idle_percent = await share(cdp, 10000);
    const idle = fig.idle_percent;
    const turns = 20, b0 = await taskSeconds(cdp), t0 = Date.now();
    for (let i = 0; i < turns; ++i) {
      await page.keyboard.press(i % 2 ? 'PageUp' : 'PageDown');
      await sleep(400);
    }
    const seconds = (Date.now() - t0) / 1000;
    fig.page_turn_ms = (1000 * (await taskSeconds(cdp) - b0) - 10 * idle * seconds) / turns;
    const steps = [];
    for (const key of ['-', '-', '+', '+']) {
      await page.evaluate(() => {
        window.vk14KeyAt = 0;
        window.vk14Applied = 0;
        window.addEventListener('keydown', () => { window.vk14KeyAt = performance.now(); }, {capture: true, once: true});
        window.Module.vk14Audio.onVolumeApplied = () => { window.vk14Applied = performance.now(); };
      });
      await page.keyboard.press(key);
      await page.waitForFunction(() => window.vk14Applied > 0, {timeout: 5000}).catch(() => {});
      steps.push(await page.evaluate(() => {
        const a = window.Module.vk14Audio;
        return window.vk14Applied ? window.vk14Applied - window.vk14KeyAt +
          1000 * ((a.ctx.baseLatency || 0) + (a.ctx.outputLatency || 0) + 128 / a.ctx.sampleRate) : NaN;
      }));
      await sleep(300);
    }
    fig.volume_ms = Math.max(...steps);
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await sleep(1000);
    fig.hidden_percent = await share(cdp, 6000);
    await cdp.detach();
    await page.goto('about:blank');
    await page.goto(url + '?NOANIM');
    await page.waitForFunction(() => window.Module && window.Module.vk14LogoMs, {timeout: 60000});
    fig.first_frame_ms = await page.evaluate(() => window.Module.vk14LogoMs);
  } finally {
    await browser.close();
  }
  console.log(JSON.stringify(fig));
})().catch((e) => {
  console.error('web_bench: ' + (e && e.stack || e));
  process.exit(1);
});
