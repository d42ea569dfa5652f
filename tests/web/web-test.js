// The reader's web page in headless chromium, driven like a user: the same
// steps as the headless replay scripts beside it (steps-1.vks, steps-2.vks),
// and every screen must equal the headless run's screenshot pixel for pixel
// (the canvas at twice the size: each screen pixel a 2x2 block).
//   node web-test.js URL EXPECTED_DIR OUT_DIR PROFILE_DIR
// Writes OUT_DIR/<shot>.png (the canvas), OUT_DIR/downloads/, console-N.txt,
// result.json (exit code, shots that differ, downloads, figures).
'use strict';
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [url, expectedDir, outDir, profileDir] = process.argv.slice(2);
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const downloads = path.join(outDir, 'downloads');
fs.mkdirSync(downloads, {recursive: true});
const result = {differing: {}, downloads: [], figures: {}};
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Counts the canvas pixels that differ from the expected 640x480 screenshot
// scaled 2x nearest-neighbour (-1 when the canvas has another size).
async function differingPixels(page, pngFile) {
  const expected = 'data:image/png;base64,' + fs.readFileSync(pngFile).toString('base64');
  return page.evaluate(async (src) => {
    const screen = document.getElementById('screen');
    const image = new Image();
    image.src = src;
    await image.decode();
    if (screen.width !== image.width * 2 || screen.height !== image.height * 2) return -1;
    const scratch = document.createElement('canvas');
    scratch.width = screen.width;
    scratch.height = screen.height;
    const sctx = scratch.getContext('2d');
    sctx.imageSmoothingEnabled = false;
    sctx.drawImage(image, 0, 0, scratch.width, scratch.height);
    const want = sctx.getImageData(0, 0, scratch.width, scratch.height).data;
    const have = screen.getContext('2d').getImageData(0, 0, screen.width, screen.height).data;
    let differing = 0;
    for (let i = 0; i < want.length; i += 4) {
      if (want[i] !== have[i] || want[i + 1] !== have[i + 1] || want[i + 2] !== have[i + 2]) ++differing;
    }
    return differing;
  }, expected);
}

// Waits until the canvas shows the expected screen (or the time is up),
// then keeps the canvas as OUT_DIR/<name>.png.
async function shot(page, name, timeoutMs = 8000) {
  const end = Date.now() + timeoutMs;
  let differing = -1;
  for (;;) {
    differing = await differingPixels(page, path.join(expectedDir, name + '.png'));
    if (differing === 0 || Date.now() > end) break;
    await sleep(150);
  }
  const data = await page.evaluate(() => document.getElementById('screen').toDataURL('image/png'));
  fs.writeFileSync(path.join(outDir, name + '.png'), Buffer.from(data.split(',')[1], 'base64'));
  if (differing !== 0) result.differing[name] = differing;
  console.log(`web-test: ${name}: ${differing === 0 ? 'equal' : differing + ' pixels differ'}`);
}

async function started(page) {
  await page.waitForFunction(() => window.Module && window.Module.calledRun, {timeout: 60000});
}

// A screen pixel's centre in page coordinates.
async function pagePoint(page, x, y) {
  const box = await page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return {left: r.left, top: r.top, width: r.width, height: r.height};
  });
  return [box.left + (x + 0.5) * box.width / 640, box.top + (y + 0.5) * box.height / 480];
}

async function clickScreen(page, x, y) {
  const [px, py] = await pagePoint(page, x, y);
  await page.mouse.move(px, py);
  await sleep(300);
  await page.mouse.click(px, py);
}

// Types text as a keyboard with these letters does: a key event carrying
// each character (ő and ű are keys of a Hungarian keyboard).
async function typeText(page, text) {
  const cdp = await page.target().createCDPSession();
  for (const ch of text) {
    await cdp.send('Input.dispatchKeyEvent', {type: 'keyDown', key: ch, text: ch, unmodifiedText: ch});
    await cdp.send('Input.dispatchKeyEvent', {type: 'keyUp', key: ch});
    await sleep(30);
  }
  await cdp.detach();
}

async function tapScreen(page, x, y) {
  const [px, py] = await pagePoint(page, x, y);
  await page.touchscreen.tap(px, py);
}

async function consoleText(page) {
  return page.evaluate(() => document.getElementById('console').textContent);
}

async function ended(page, timeout = 20000) {
  await page.waitForFunction(() => window.Module && window.Module.vk14ExitCode !== undefined, {timeout});
  return page.evaluate(() => window.Module.vk14ExitCode);
}

async function mainThreadSeconds(cdp) {
  const {metrics} = await cdp.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'TaskDuration').value;
}

(async () => {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profileDir}`, '--window-size=1280,1000'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: chromium, headless: true, args,
    defaultViewport: {width: 1280, height: 1000, hasTouch: true}});
  try {
    const page = await browser.newPage();
    page.on('pageerror', (e) => console.log('web-test: page error:', e.message));
    const session = await browser.target().createCDPSession();
    await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: path.resolve(downloads)});

    // 1. A first visit: the sound set-up, the logo key, a link on the main
    // menu, the right page edge, Backspace, a search typed in Hungarian, a
    // bookmark on an article and its export.
    await page.goto(url + '?NOANIM');
    await started(page);
    await page.keyboard.press('Enter');
    await sleep(2000);
    await page.keyboard.press('Space');
    await shot(page, 'menu', 20000);
    await clickScreen(page, 50, 348);
    await shot(page, 'article');
    await clickScreen(page, 620, 250);
    await shot(page, 'page2');
    await page.keyboard.press('Backspace');
    await shot(page, 'back');
    await page.keyboard.press('k');
    await sleep(500);
    await typeText(page, 'szerkesztőség');
    await shot(page, 'typed');
    await page.keyboard.press('Enter');
    await shot(page, 'search');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    await shot(page, 'hit');
    await page.keyboard.down('Alt');
    await page.keyboard.press('Digit3');
    await page.keyboard.up('Alt');
    await sleep(500);
    await page.keyboard.press('F2');
    await shot(page, 'marked');
    await page.waitForFunction(() => window.Module.vk14Downloads.length > 0, {timeout: 10000}).catch(() => {});
    await sleep(1000);  // the download lands on disk
    result.downloads = await page.evaluate(() => window.Module.vk14Downloads);
    fs.writeFileSync(path.join(outDir, 'console-1.txt'), await consoleText(page));

    // 2. A reload: the settings come back from the browser's storage, the
    // bookmark's digit returns to the page, a tap turns it, the exit
    // question ends the run.
    await page.reload();
    await started(page);
    await sleep(2000);
    await page.keyboard.press('Space');
    await shot(page, 'menu2', 20000);
    await page.keyboard.press('3');
    await shot(page, 'recalled');
    await tapScreen(page, 620, 250);
    await shot(page, 'tapped');

    // Idle on a page: the tab's main-thread time over ten quiet seconds.
    const cdp = await page.target().createCDPSession();
    await cdp.send('Performance.enable');
    await sleep(1000);
    const busy0 = await mainThreadSeconds(cdp);
    const t0 = Date.now();
    await sleep(10000);
    const busy1 = await mainThreadSeconds(cdp);
    result.figures.idle_main_thread_percent = +(100 * (busy1 - busy0) / ((Date.now() - t0) / 1000)).toFixed(2);

    await page.keyboard.press('Escape');
    await shot(page, 'exitq');
    await page.keyboard.press('i');
    result.exit_code = await ended(page);
    fs.writeFileSync(path.join(outDir, 'console-2.txt'), await consoleText(page));

    // 3. KIMENT: the whole issue exported, offered as one archive.
    await page.goto(url + '?KIMENT');
    result.kiment_exit_code = await ended(page, 60000);
    await sleep(1000);
    result.kiment_downloads = await page.evaluate(() => window.Module.vk14Downloads);

    // 4. The time from the page's start to the logo's first frame (a
    // visit with the settings kept, so no set-up question waits).
    await page.goto('about:blank');
    await page.goto(url + '?NOANIM');
    await page.waitForFunction(() => window.Module && window.Module.vk14LogoMs, {timeout: 60000});
    result.figures.logo_first_frame_ms = Math.round(await page.evaluate(() => window.Module.vk14LogoMs));
  } finally {
    await browser.close();
  }
  fs.writeFileSync(path.join(outDir, 'result.json'), JSON.stringify(result, null, 2));
})().catch((e) => {
  console.log('web-test: ' + (e && e.stack || e));
  process.exit(1);
});
